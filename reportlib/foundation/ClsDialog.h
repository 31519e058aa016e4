#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zarp::platform {
class Prompter;
}

namespace zarp::foundation {

/// The library's file open and save dialog object: set the properties, call
/// ShowOpen or ShowSave, read the chosen file back. The dialog is asked
/// through the installed prompter, so tests script it.
class ClsDialog {
public:
    /// prompter: what the file dialogs are shown through.
    explicit ClsDialog(platform::Prompter& prompter) : m_prompter(&prompter) {}

    /// Open dialog. Never proposes FileName; with AllowMultiSelect a choice
    /// of several files comes back as "folder;name1;name2".
    void ShowOpen();
    /// Save dialog proposing FileName.
    void ShowSave();
    /// 0 after a confirmation, and after a cancel unless CancelError is set.
    int32_t LastError() const { return m_lastError; }

    /// The owner window by its window handle; 0 is no owner of its own
    /// (the dialog then belongs to the active window).
    void setOwnerform(int32_t v) { m_ownerform = v; }
    /// Description and pattern pairs separated by "|" ("Reports (*.bfr)|*.bfr|").
    void setFilter(const QString& v) { m_filter = v; }
    void setFiletitle(const QString& v) { m_filetitle = v; }
    /// 1-based filter pair to preselect; receives the pair chosen last.
    void setFilterIndex(int32_t v) { m_filterIndex = v; }
    /// The chosen file; for ShowSave also the proposed name.
    void setFileName(const QString& v) { m_fileName = v; }
    /// Extension added to a name typed without one.
    void setDefaultExt(const QString& v) { m_defaultExt = v; }
    /// ShowSave asks before replacing an existing file.
    void setOverwritePrompt(bool v) { m_overwritePrompt = v; }
    /// ShowOpen lets the user pick several files.
    void setAllowMultiSelect(bool v) { m_allowMultiSelect = v; }
    /// The folder the dialog starts in.
    void setInitDir(const QString& v) { m_initDir = v; }
    /// The dialog window's title.
    void setDialogTitle(const QString& v) { m_dialogTitle = v; }
    /// Open-file-name flags: 2 ask before overwriting, 4 hide the read-only
    /// box, 0x200 several files, 0x1000 only existing files.
    void setFlags(int32_t v) { m_flags = v; }
    /// Raise error 32755 to the caller when the dialog is cancelled.
    void setCancelError(bool v) { m_cancelError = v; }

    int32_t Ownerform() const { return m_ownerform; }
    const QString& Filter() const { return m_filter; }
    const QString& Filetitle() const { return m_filetitle; }
    int32_t FilterIndex() const { return m_filterIndex; }
    const QString& FileName() const { return m_fileName; }
    const QString& DefaultExt() const { return m_defaultExt; }
    bool OverwritePrompt() const { return m_overwritePrompt; }
    bool AllowMultiSelect() const { return m_allowMultiSelect; }
    const QString& InitDir() const { return m_initDir; }
    const QString& DialogTitle() const { return m_dialogTitle; }
    int32_t Flags() const { return m_flags; }
    bool CancelError() const { return m_cancelError; }

private:
    friend struct DialogAccess;
    void finish(int32_t code);

    platform::Prompter* m_prompter;

    int32_t m_ownerform = 0;
    QString m_filter;
    QString m_filetitle;
    int32_t m_filterIndex = 0;
    QString m_fileName;
    QString m_defaultExt;
    bool m_overwritePrompt = false;
    bool m_allowMultiSelect = false;
    QString m_initDir;
    QString m_dialogTitle;
    int32_t m_flags = 0;
    bool m_cancelError = false;
    int32_t m_lastError = 0;
};

namespace modDialog {

inline constexpr int32_t OFN_OVERWRITEPROMPT = 0x2;
inline constexpr int32_t OFN_ALLOWMULTISELECT = 0x200;
inline constexpr int32_t OFN_FILEMUSTEXIST = 0x1000;
/// Result code of a cancelled dialog when CancelError is set.
inline constexpr int32_t kCancelled = 32755;

/// Runs the open dialog for dlg and stores the choice; returns the result code.
int32_t ShowOpenFileDialog(ClsDialog& dlg);
/// Runs the save dialog for dlg and stores the choice; returns the result code.
int32_t ShowSaveFileDialog(ClsDialog& dlg);
/// The text up to its first NUL character (all of it when there is none).
QString TrimNull(const QString& s);

/// The "|"-separated description/pattern pairs as Qt name filters, one per
/// pair: "Reports (*.bfr)|*.bfr;*.BAK|" gives "Reports (*.bfr) (*.[bB][fF][rR] *.[bB][aA][kK])".
/// Patterns match letters in either case, as the Windows dialogs do, and
/// "*.*" matches every file; a trailing "|" and an unpaired last
/// description are ignored.
QStringList NameFilters(const QString& filter);
/// The chosen files as one text: one file as its path; several as the
/// folder of the first followed by ";" and each name (a file from another
/// folder keeps its whole path).
QString JoinSelection(const QStringList& files);

}  // namespace modDialog

}  // namespace zarp::foundation
