#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zarp::dialogs {

/// The report library's small modal pick list: one single-selection list
/// with OK and Cancel. The caller fills it (FillKatalog), shows it (Show),
/// and reads the position chosen: m_iResult, or in mode 1 the library's
/// working mode.
///
/// The list itself is headless; Show hands it to the dialog layer (the Qt
/// window of the library, or a test's fake), which ends it with choose() or
/// cancel().
class frmKatalog {
public:
    /// Shows the list modally and returns when it ended.
    using Shower = std::function<void(frmKatalog&)>;
    /// Installs the dialog layer (an empty function removes it).
    static void setShower(Shower shower);
    /// The library's label kinds ("^"-list, entries "name$..."), listed by mode 2.
    static void setLabelKindSource(std::function<QString()> source);

    /// Position of the entry chosen (from 0); -1 for Cancel. Not written in mode 1.
    int16_t m_iResult = 0;
    /// Caption instead of the standard one when not empty.
    QString m_strFormCaption;

    /// Fills the list: 1 the working modes, 2 the label kinds, 3 the entries
    /// of the "^"-list strValue, 4 the five data-origin names.
    void FillKatalog(int16_t nMode, const QString& strValue);
    /// Shows the list modally; without a dialog layer it ends as cancelled.
    void Show();

    // --- the list as the dialog layer works it ---
    QString caption() const;
    const QStringList& entries() const { return m_entries; }
    bool okEnabled() const { return m_bOkEnabled; }
    /// The selected position, -1 for none.
    int16_t selected() const { return m_nSelected; }
    void select(int16_t nPos);
    /// OK, a double click or Enter: the selected position is the choice.
    void choose();
    /// Cancel or Escape.
    void cancel();

private:
    void store(int16_t nChoice);

    int16_t m_nMode = 0;
    QStringList m_entries;
    int16_t m_nSelected = -1;
    bool m_bOkEnabled = true;
};

}  // namespace zarp::dialogs
