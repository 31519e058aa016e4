#pragma once

#include "host/RecentFiles.h"
#include "platform/com/ComObject.h"
#include "platform/ui/Prompter.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>

class QAction;
class QMenu;
class QToolBar;

namespace zarp::host {

/// The program's main window: menus, toolbar and status bar around the
/// client area that hosts the report control (created by its ProgID
/// "HxZarp.ZarpMess" and called by name) for one report at a time.
///
/// Unsaved work is never dropped without the user's say: closing a report,
/// opening another one over it and closing the window go through the
/// control's quit handshake (the mask asks whether to save).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The window's load: installation folder, recent files, placement and
    /// the report named on the command line (the whole text is one path;
    /// quotes are removed).
    void Form_Load(const QString& commandLine = {});
    /// True once the window has unloaded (a failed load ends the program
    /// before the window is shown).
    bool unloaded() const { return m_bUnloaded; }

    // --- commands of the File menu ---
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    /// File > Report Explorer (hidden: nothing shows the item).
    void mnuFileOpenExplorer_Click();
    /// Closes the open report after the control's quit handshake.
    void mnuFileClose_Click();
    void mnuFileSave_Click();
    /// True when the report was written.
    bool mnuFileSaveAs_Click();
    void mnuFilePrint_Click();
    void mnuFilePageSetup_Click();
    void mnuFileProperties_Click();
    void mnuFileExit_Click();
    /// Tools > Options (the menu is never shown).
    void mnuOptions_Click();
    /// Opens recent-file entry n (1-based).
    void zuletztdatei_Click(int n);

    // --- View, Help ---
    void mnuViewVoll_Click();
    void mnuViewBild_Click();
    void mnuHelpContents_Click();
    /// Help > Context sensitive help (hidden: the program has no help file).
    void mnuHelpSearch_Click();
    void mnuHelpAbout_Click();
    /// Opens one file in the program the desktop has for its type.
    void ShowDocument(const QString& path);
    /// The help document: the user guide beside the program.
    static QString helpDocument();

    // --- menu and toolbar states ---
    void SetMenuState(int state);
    void SetViewMenuState(int16_t mode);
    void SetToolbarMode(int16_t mode);
    void Toolbar_ButtonClick(const QString& key);

    /// Opens the report file that the supplier database registers under an
    /// identifier (nothing in the program calls it).
    void OpenReportById(const QString& id);

    /// Applies the field defaults file (key=value lines: value set, field read-only).
    void LoadFieldDefaults(const QString& path);

    // --- state, for the program's tests ---
    com::ComObject* reportControl() const { return m_ctlZarp.get(); }
    QWidget* reportContainer() const { return m_ctlZarpTmp; }
    /// The settings control of File > Properties while it is shown.
    com::ComObject* settingsControl() const { return m_zarpInst.get(); }
    QWidget* settingsContainer() const { return m_zarpInstTmp; }
    /// The report explorer control while it is shown.
    com::ComObject* explorerControl() const { return m_explorer.get(); }
    /// The explorer's symbol list ("^" list), as the settings control last saved it.
    const QString& explorerSymbols() const { return m_sWahlSyms; }
    QString fileName() const { return m_sFile; }
    bool docOpen() const { return m_bDocOpen; }
    QString installPath() const { return m_sInstallPath; }
    /// The installation folder as the installation key holds it (the value
    /// "Path"), read now; empty when it is missing.
    static QString registeredInstallPath();
    const RecentFiles& recentFiles() const { return m_recent; }
    /// A menu item or toolbar button by its name ("mnuFileSave", "tb:New").
    QAction* item(const QString& name) const;
    QToolBar* toolbar() const { return m_toolbar; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hosting (the report control's life).
    /// A container in the client area holding the surface of a control
    /// (surface `name`, container `name` + "_tmp").
    QWidget* hostContainer(com::ComObject& control, const QString& name);
    bool CreateReportControl();
    void RemoveReportControl();
    /// False when the control could not set up the type (the user was told).
    bool SelectReportType(const QString& type);
    void onControlEvent(const QString& name, com::Args& args);
    void OnReportQuit();
    void OnReportVarCommand(int16_t nr, const QString& text);
    void SetFormViewChecked(bool checked);
    /// The quit handshake: true when the open report is gone.
    bool releaseReport();
    /// Closes the report without asking.
    void closeDocument();
    /// A system printer, or the report control's "PDF file" printer.
    bool printerInstalled() const;
    /// Late-bound call; a failure is recorded (lastError), logged as a
    /// warning and gives Empty.
    vb::Variant call(const QString& name, com::MemberKind kind, com::Args args = {});
    /// The same, raising the failure to the caller.
    vb::Variant callOrThrow(const QString& name, com::MemberKind kind, com::Args args = {});

    void buildMenus();
    void buildToolbar();
    void refreshRecentMenu();
    void setNoReportLook(bool noReport);
    /// A control by its ProgID; a failure is told to the user and gives none.
    std::shared_ptr<com::ComObject> createControl(const QString& progId, platform::Prompter::Icon icon);
    void readInstallPath();
    /// Reads the stored placement; a stored value that is no number throws.
    void restorePlacement();
    void Form_Resize();
    void Form_Unload();
    QString text(int n) const;
    void addItem(QMenu* menu, const QString& name, int textNumber, const QKeySequence& shortcut, void (MainWindow::*slot)());

    /// What the program asks the user through: the window is where the
    /// prompter is chosen.
    platform::Prompter& m_prompter = platform::Prompter::installed();
    // State fields of the window.
    QString m_sInstallPath;
    QString m_sFile;
    bool m_bDocOpen = false;
    bool m_bFromRecent = false;
    bool m_bFromCommandLine = false;
    QString m_sOpenPath;
    bool m_bTypeFromFile = false;
    bool m_bSaveDirect = false;
    bool m_bQuit = false;
    int m_nMinHeight = 7300;
    QString m_sWahlSyms;
    int m_nDocState = 0;
    bool m_bUnloaded = false;

    std::shared_ptr<com::ComObject> m_ctlZarp;
    QPointer<QWidget> m_ctlZarpTmp;
    QMetaObject::Connection m_eventConnection;
    std::vector<std::shared_ptr<com::ComObject>> m_retired;  // removed inside their own event
    // The settings control of File > Properties: at most one, in front of the report control.
    void CreateSettingsControl();
    void RemoveSettingsControl();
    void CloseSettingsControl();
    void TakeExplorerSymbols(const QString& sStr);
    void onSettingsEvent(const QString& name, com::Args& args);
    std::shared_ptr<com::ComObject> m_zarpInst;
    QPointer<QWidget> m_zarpInstTmp;
    QMetaObject::Connection m_settingsConnection;
    // The report explorer of File > Report Explorer, in place of the report control.
    void RemoveExplorerControl();
    std::shared_ptr<com::ComObject> m_explorer;
    QPointer<QWidget> m_explorerTmp;
    int m_eventDepth = 0;
    QString m_lastError;

    // The quit handshake in progress.
    bool m_bReleasing = false;
    bool m_bReleased = false;
    bool m_bSaveFailed = false;

    RecentFiles m_recent;
    std::map<QString, QAction*> m_items;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentBar = nullptr;
    QAction* m_recentItems[RecentFiles::kMaxEntries] = {};
    QToolBar* m_toolbar = nullptr;
    std::vector<std::pair<QString, QAction*>> m_buttons;  // by index, key
    QWidget* m_client = nullptr;
};

}  // namespace zarp::host
