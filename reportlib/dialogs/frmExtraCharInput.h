#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zarp::platform {
class Prompter;
}

namespace zarp::dialogs {

/// The special characters and text blocks dialog of the report library:
/// edits the text of a grid cell in one single-line box, inserts a special
/// character from its list, inserts a stored text block, saves the text as
/// one, or clears it. Text blocks are ".ztb" files in the folder "text" of
/// the data folder.
///
/// Calling order: set m_strText and m_nMaxLength (and m_bFormLage), Show,
/// then read m_bWasCancel and m_strText. Show loads the dialog and hands it
/// to the dialog layer (the library's Qt window, or a test's fake), which
/// works the edit box through the members below and ends with ok() or,
/// for Cancel and the close box, by just returning. Without a dialog layer
/// the dialog ends as cancelled.
class frmExtraCharInput {
public:
    /// prompter: what the file dialogs and questions are shown through.
    explicit frmExtraCharInput(platform::Prompter& prompter) : m_prompter(prompter) {}

    using Shower = std::function<void(frmExtraCharInput&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);

    // --- public fields ---
    QString m_strText;          ///< in: the cell's text; out: the text after OK (cut as loaded otherwise)
    int16_t m_nMaxLength = 0;   ///< in: the cell's maximum length, 0 = none
    bool m_bWasCancel = true;   ///< out: true from load until OK
    bool m_bFormLage = false;   ///< in: the text is written in the tolerance symbol font
    /// The window the file dialogs belong to (its handle); 0: the active window.
    int32_t m_ownerWindow = 0;

    /// One entry of the special-character list.
    struct Entry {
        QString shown;     ///< what the list shows (Unicode)
        QString inserted;  ///< what a double-click puts at the caret
    };

    /// Load: the texts fetched, m_bWasCancel set, the initial text cut to
    /// the maximum length (and kept in m_strText), the list filled. Show
    /// loads a dialog that was not loaded yet.
    void Load();
    void Show();

    const std::vector<Entry>& entries() const { return m_entries; }

    // --- the edit box as the window shows it ---
    const QString& text() const { return m_text; }
    int selStart() const { return m_selStart; }
    int selLength() const { return m_selLength; }
    /// The box as the user left it: text, caret and selection.
    void setBox(const QString& text, int selStart, int selLength);
    /// Typing one more character in place of the selection fits the maximum length.
    bool hasRoom() const;
    /// "^" separates the values of the mask's data strings: the box refuses it as a key.
    static bool refusesKey(QChar key) { return key == u'^'; }

    // --- buttons and the list ---
    /// Double-click on entry row: its first character at the caret in place
    /// of the selection; the maximum length is not checked here.
    void insertEntry(int row);
    /// Insert: a text block file chosen in the open dialog, its lines joined
    /// by CR LF behind the text (CR LF between them when the box holds text).
    void insertTextBlock();
    /// Save as: the box's text as one line of a text block file chosen in
    /// the save dialog; failures are not told.
    void saveTextBlock();
    /// Delete: after Yes to the question the box is empty.
    void deleteText();
    /// OK: the box's text becomes the result.
    void ok();

    /// Folder the file dialogs start in: "text" in the data folder.
    static QString textBlockFolder();
    /// The lines of a text block file (UTF-16 with FF FE, else ANSI);
    /// nothing when it cannot be read.
    static std::optional<QStringList> readTextBlock(const QString& path);
    /// Writes text and CR LF as a new file replacing any old one: UTF-16
    /// when the library writes Unicode files or the text needs it, else
    /// ANSI. False on a failure.
    static bool writeTextBlock(const QString& path, const QString& text);

private:
    /// text cut to the maximum length when there is one.
    QString cut(const QString& text) const;
    /// A new box text: the caret behind it, the cut text also the result.
    void setCutText(const QString& text);

    platform::Prompter& m_prompter;
    bool m_bLoaded = false;
    std::vector<Entry> m_entries;
    QString m_text;
    int m_selStart = 0;
    int m_selLength = 0;
    QString m_sImportFehler;  // 1625
    QString m_sLoeschen;      // 1626
    QString m_sFilter;        // 1627
    QString m_sTitel;         // 1628
};

}  // namespace zarp::dialogs
