#pragma once

#include "maskctl/mask/dialogs/EditBox.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zarp::platform {
class Prompter;
}

namespace zarp::mask {

/// The logic of the special characters and text blocks dialog
/// (frmExtraCharInput): its public fields, the special-character list, the
/// insertions into the edit box and the text-block files. The form shows it.
class ExtraCharInputModel {
public:
    // Public fields of the form: set by the caller before load, read after.
    QString m_strText;          ///< in: the field's text; out after OK: the edited text
    int16_t m_nMaxLength = 0;   ///< in: the field's maximum length, 0 = none
    bool m_bWasCancel = true;   ///< out: true from load until OK
    bool m_bFormLage = false;   ///< in: the mask uses the tolerance symbol font
    bool m_bMultiLine = false;  ///< in: memo field or grid cell

    /// One entry of the special-character list.
    struct Entry {
        QString shown;     ///< what the list shows (Unicode)
        QString inserted;  ///< what a double-click puts into the text
    };

    /// Load: texts fetched, m_bWasCancel set, the list filled for the mode.
    void load();

    const std::vector<Entry>& entries() const { return m_entries; }
    /// The tolerance button is offered in ordinary mode only.
    bool toleranceButtonVisible() const { return !m_bFormLage; }
    /// Caption of the length label: 1094 for the multi-line box, else 1197.
    QString maxLengthCaption() const;
    /// The edit box as the form starts it: the field's text and length.
    EditBox initialBox() const;

    /// Double-click or Space in the list: inserts entry row at the caret
    /// unless the box is full. False when nothing was inserted.
    bool insertEntry(int row, EditBox& box) const;
    /// The tolerance picker's callout at the caret (no room check of its own).
    static bool insertCallout(const QString& callout, EditBox& box) { return !callout.isEmpty() && box.insert(callout); }
    /// "^" separates the values of the mask's data strings: the box refuses it as a key.
    static bool refusesKey(QChar key) { return key == u'^'; }

    /// Buttons. Each asks through the prompter and changes box as the user chose.
    void insertTextBlock(EditBox& box, platform::Prompter& prompter) const;
    void saveTextBlock(const EditBox& box, platform::Prompter& prompter) const;
    void deleteText(EditBox& box, platform::Prompter& prompter) const;
    /// OK: the text becomes the result.
    void ok(const EditBox& box);

    /// Text-block files ("*.ttb"): appended line by line to the box; false
    /// on a failure (lines read before it stay).
    static bool readTextBlock(const QString& path, EditBox& box);
    /// UTF-16 LE with byte order mark, the text, CR LF; replaces the file
    /// atomically. False on a failure.
    static bool writeTextBlock(const QString& path, const QString& text);
    /// Folder the file dialogs start in: "<install>\tmp\text".
    static QString textBlockFolder();

private:
    std::vector<Entry> m_entries;
    QString m_sImportFehler;  // 1156
    QString m_sLoeschen;      // 1157
    QString m_sFilter;        // 1158
    QString m_sTitel;         // 1159
};

}  // namespace zarp::mask
