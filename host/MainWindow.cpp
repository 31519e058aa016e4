/*
 * Runs the desktop window around three controls that are created by program id and driven by
 * member name: the report mask, the report explorer and the settings panel. Menu entries and
 * toolbar buttons end in the same handlers, which set up the report control, load or save through
 * it and keep m_nDocState (0 no report, 1 new, 2 opened from a file), m_bDocOpen and m_sFile in
 * step. A report leaves through releaseReport: the control is sent ESC_event and agrees by raising
 * winappquit, which leads to closeDocument. Removing a control can happen inside one of its own
 * events, so removed objects may wait in m_retired until that event is over.
 */
#include "host/MainWindow.h"

#include "host/CatalogDialogs.h"
#include "host/HeaderExport.h"
#include "host/WindowPlacement.h"
#include "platform/com/ClassFactory.h"
#include "reportlib/dialogs/ui/frmAboutNew.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/DocumentOpener.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"
#include "common/csvSep.h"
#include "common/modTextFile.h"
#include "host/HostRegistry.h"
#include "reportlib/model/ReportFileFormat.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>
#include <utility>

#include <pwd.h>
#include <unistd.h>

namespace zarp::host {

using com::Args;
using com::ComError;
using com::MemberKind;
using platform::Prompter;
using vb::Variant;

namespace {

constexpr MemberKind Method = MemberKind::Method;
constexpr MemberKind Get = MemberKind::PropertyGet;
constexpr MemberKind Let = MemberKind::PropertyLet;

// text numbers: begin
constexpr int kTextTitle = 2057;
constexpr int kTextHelpText = 2000;
constexpr int kTextQuitForm = 2001;
constexpr int kTextRegistryError = 2035;
constexpr int kTextOpenError = 2036;
constexpr int kTextFileNotFound = 2017;
constexpr int kTextWrongType = 2016;
constexpr int kTextBadFormat = 2022;
constexpr int kTextNoPrinter = 2023;
constexpr int kTextQuitDocument = 2034;
constexpr int kTextExtension = 2008;
constexpr int kTextCreateTitle = 2013;
constexpr int kTextTypeFilter = 2004;
constexpr int kTextOpenTitle = 2011;
constexpr int kTextOpenFilter = 2012;
constexpr int kTextSaveTitle = 2006;
constexpr int kTextSaveFilter = 2043;
constexpr int kTextNotFound = 2058;
constexpr int kTextNoAccess = 2059;
constexpr int kTextAccessDenied = 2218;
constexpr int kTextNotSaved = 2060;
constexpr int kTextNoControl = 2062;
// The about box: caption, version prefix and the maker's lines (name,
// tagline, web, e-mail, then four lines of each of two offices).
constexpr int kTextAboutCaption = 2044;
constexpr int kTextVersion = 2033;
constexpr int kTextAboutName[] = {2045, 2047};
constexpr int kTextAboutWeb[] = {2046, 2048};
constexpr int kTextAboutOffices[] = {2049, 2050, 2051, 2052, 2053, 2054, 2055, 2056};
// text numbers: end

// The fixed set-up of the two controls.
const QString kHostVersion = QStringLiteral("4.30e");
const QString kReportSettings = QStringLiteral("^^^^^^^^^^^^^^^^ja^-1^");
const QString kSettingsSettings = QStringLiteral("^^^^^^^^^^^^^^^^ja^2^");
const QString kFormularData = QStringLiteral("1:7:9:10:12:16:^2:9:^3:12:9:^4:7:9:12:^");
// Each entry ends in a caret, the last one too, and the 15 symbols pair with the 15 labels below
// by position alone. A symbol added here needs its label at the same place. CreateSettingsControl
// also passes this list with $ in place of ^, so no symbol may contain either character.
const QString kExplorerSymbols =
    QStringLiteral("f_typ^l_b_nr^a_b_nr^l_name1^l_ben^l_sach_nr^l_zch^l_name^faellig^a_name1^a_name2^best_nr^best_dat^ls_nr^ls_dat^");
// The labels of kExplorerSymbols, in the same order; the settings control
// shows them as they are.
const QString kExplorerLabels = QStringLiteral(
    "Formulartyp^Berichtsnummer (Lieferant)^Berichtsnummer (Abnehmer)^Lieferantenname (1)^Bennenung (Lieferant)^Sachnummer (Lieferant)^"
    "Zeichen (Lieferant)^Lieferantenname^Fälligkeitsdatum^Abnehmer (1)^Abnehmer (2)^Bestellnummer^Bestelldatum^Lieferscheinnummer^"
    "Lieferscheindatum^");
// The value "Path" below this key is the installation folder, under which "daten" and "vorlagen"
// are looked up.
const QString kInstallKey = QStringLiteral("Software\\Tarvenwerk\\ZARP Varir-Edition\\Install");

/// The characteristic column list handed to the report control: the
/// QS-9000 list for those types, the standard list for every other.
QString columnListFor(const QString& type) { return model::ReportFileFormat::HostSpalten(type); }

/// The user string: the login name with both lock rights, or nothing when
/// the system names no user. A name that fills the whole name buffer of
/// 255 characters is taken as it fits, without the rights.
std::optional<QString> userString()
{
    QString name;
    // Takes the effective user, so a process running under another effective id reports that
    // account. A missing entry leaves the name empty, and the caller then skips the User call
    // altogether.
    if (const passwd* pw = getpwuid(geteuid()))
        name = QString::fromLocal8Bit(pw->pw_name);
    if (name.isEmpty())
        return std::nullopt;
    constexpr qsizetype kBuffer = 255;
    // The length counts UTF-16 units after decoding, not bytes. A login "anna" becomes "anna^1^1";
    // from 255 units on, the cut name ends in a bare caret with no rights fields after it.
    if (name.size() >= kBuffer)
        return name.left(kBuffer) + u'^';
    return name + QStringLiteral("^1^1");
}

// The window's background without a report (&HC7AB8F) and with one.
const QColor kNoReportColour(0x8F, 0xAB, 0xC7);

/// Pixels of the screen for a length in twips, and back; rounded, so that
/// a placement stored and read again does not creep.
int toPixels(int twips, const QWidget& w) { return qRound(platform::Twips::toPixels(twips, w.logicalDpiX())); }
// A twip is 1/1440 inch, so 96 dpi gives 15 twips to the pixel. 7300 twips are 486.67 pixels,
// rounded to 487; these go back as 7305 twips, which give 487 pixels again, so the value settles
// after one round trip.
int toTwips(int pixels, const QWidget& w) { return qRound(platform::Twips::fromPixels(pixels, w.logicalDpiX())); }

}  // namespace

// Builds the empty shell: client area, menus, toolbar, title and background. No control is created
// and no setting is read here; Form_Load does the part that needs settings and the command line.
// m_client has to exist before setNoReportLook, which works on its palette, and buildMenus has to
// run before anything looks an entry up with item().
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    // A child widget without this shows its parent's background, and the colours of
    // setNoReportLook would not appear.
    m_client->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_client);
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_client);
    buildMenus();
    buildToolbar();
    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    setWindowTitle(text(kTextTitle));
    setNoReportLook(true);
    setMinimumSize(toPixels(WindowPlacement::kMinWidth, *this), toPixels(m_nMinHeight, *this));
}

// RemoveReportControl may park the control in m_retired and leave its release to a timer bound to
// this window. That timer no longer fires once the window is gone, so the parked controls are
// dropped here.
MainWindow::~MainWindow()
{
    RemoveExplorerControl();
    if (m_ctlZarp)
        RemoveReportControl();
    m_retired.clear();
}

// A number without a string gives the number itself as text: a missing title reads "2057" instead
// of ending the caller with an exception.
QString MainWindow::text(int n) const
{
    try {
        return platform::ResourceModule::ResText(n);
    } catch (const vb::VbError&) {
        return QString::number(n);
    }
}

// Finds a menu entry or toolbar button by the object name under which it was registered, null for
// an unknown name. Several callers use the result without a test, so a name renamed in buildMenus
// must be renamed at each use as well.
QAction* MainWindow::item(const QString& name) const
{
    const auto it = m_items.find(name);
    return it == m_items.end() ? nullptr : it->second;
}

// Creates a menu entry and registers it by name for item(). A null slot leaves the entry without a
// handler, as for the edit entries, or lets the caller connect it itself. The lambda drops the
// checked flag that the signal carries, so plain methods without parameters can serve as handlers.
void MainWindow::addItem(QMenu* menu, const QString& name, int textNumber, const QKeySequence& shortcut, void (MainWindow::*slot)())
{
    QAction* a = menu->addAction(text(textNumber));
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    if (slot)
        connect(a, &QAction::triggered, this, [this, slot] { std::invoke(slot, this); });
    m_items[name] = a;
}

// Creates the entries once and in their visible order. SetMenuState and SetToolbarMode address
// them later by the names given here, so these must match. A top-level menu is registered by its
// menuAction, which makes hiding "mnuEdit" hide the whole menu.
void MainWindow::buildMenus()
{
    // Menus with their initial states; the document commands change them.
    QMenu* file = menuBar()->addMenu(text(1000));
    m_fileMenu = file;
    m_items[QStringLiteral("mnuFile")] = file->menuAction();
    addItem(file, QStringLiteral("mnuFileNew"), 1001, QKeySequence(QStringLiteral("Ctrl+N")), &MainWindow::mnuFileNew_Click);
    addItem(file, QStringLiteral("mnuFileOpen"), 1002, QKeySequence(QStringLiteral("Ctrl+O")), &MainWindow::mnuFileOpen_Click);
    addItem(file, QStringLiteral("mnuFileOpenExplorer"), 1060, {}, &MainWindow::mnuFileOpenExplorer_Click);
    item(QStringLiteral("mnuFileOpenExplorer"))->setVisible(false);
    item(QStringLiteral("mnuFileOpenExplorer"))->setEnabled(false);
    addItem(file, QStringLiteral("mnuFileClose"), 1003, {}, &MainWindow::mnuFileClose_Click);
    item(QStringLiteral("mnuFileClose"))->setEnabled(false);
    file->addSeparator();
    addItem(file, QStringLiteral("mnuFileSave"), 1004, QKeySequence(QStringLiteral("Ctrl+S")), &MainWindow::mnuFileSave_Click);
    item(QStringLiteral("mnuFileSave"))->setEnabled(false);
    addItem(file, QStringLiteral("mnuFileSaveAs"), 1005, {}, nullptr);
    // Connected by hand because this handler returns whether the report was saved, and a method
    // returning bool does not fit the void slot type of addItem.
    connect(item(QStringLiteral("mnuFileSaveAs")), &QAction::triggered, this, [this] { mnuFileSaveAs_Click(); });
    item(QStringLiteral("mnuFileSaveAs"))->setEnabled(false);
    addItem(file, QStringLiteral("mnuFileProperties"), 1006, {}, &MainWindow::mnuFileProperties_Click);
    file->addSeparator();
    addItem(file, QStringLiteral("mnuFilePageSetup"), 2037, {}, &MainWindow::mnuFilePageSetup_Click);
    addItem(file, QStringLiteral("mnuFilePrint"), 1008, QKeySequence(QStringLiteral("Ctrl+P")), &MainWindow::mnuFilePrint_Click);
    item(QStringLiteral("mnuFilePrint"))->setEnabled(false);
    m_recentBar = file->addSeparator();
    m_recentBar->setObjectName(QStringLiteral("mnuFileBar7"));
    m_recentBar->setVisible(false);
    // The recent-file entries are fixed places, created once and hidden; refreshRecentMenu fills
    // and shows them. The handler counts from 1 like the object names: index 0 is "zuletztdatei1"
    // and calls zuletztdatei_Click(1).
    for (int i = 0; i < RecentFiles::kMaxEntries; ++i) {
        QAction* a = file->addAction(QString());
        a->setObjectName(QStringLiteral("zuletztdatei%1").arg(i + 1));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, i] { zuletztdatei_Click(i + 1); });
        m_recentItems[i] = a;
        m_items[a->objectName()] = a;
    }
    file->addSeparator();
    addItem(file, QStringLiteral("mnuFileExit"), 1009, {}, &MainWindow::mnuFileExit_Click);

    // The edit menu has no function and is never shown.
    QMenu* edit = menuBar()->addMenu(text(1010));
    m_items[QStringLiteral("mnuEdit")] = edit->menuAction();
    edit->menuAction()->setVisible(false);
    edit->menuAction()->setEnabled(false);
    addItem(edit, QStringLiteral("mnuEditUndo"), 1011, QKeySequence(QStringLiteral("Ctrl+Z")), nullptr);
    addItem(edit, QStringLiteral("mnuEditCut"), 1012, QKeySequence(QStringLiteral("Ctrl+X")), nullptr);
    addItem(edit, QStringLiteral("mnuEditCopy"), 1013, QKeySequence(QStringLiteral("Ctrl+C")), nullptr);
    addItem(edit, QStringLiteral("mnuEditPaste"), 1014, QKeySequence(QStringLiteral("Ctrl+V")), nullptr);

    QMenu* view = menuBar()->addMenu(text(1020));
    m_items[QStringLiteral("mnuView")] = view->menuAction();
    addItem(view, QStringLiteral("mnuViewWork"), 1021, {}, nullptr);
    item(QStringLiteral("mnuViewWork"))->setCheckable(true);
    item(QStringLiteral("mnuViewWork"))->setChecked(true);
    item(QStringLiteral("mnuViewWork"))->setVisible(false);
    addItem(view, QStringLiteral("mnuViewVoll"), 1022, {}, &MainWindow::mnuViewVoll_Click);
    addItem(view, QStringLiteral("mnuViewBild"), 1023, {}, &MainWindow::mnuViewBild_Click);
    item(QStringLiteral("mnuViewBild"))->setCheckable(true);
    item(QStringLiteral("mnuViewBild"))->setChecked(true);

    QMenu* tools = menuBar()->addMenu(text(2038));
    m_items[QStringLiteral("mnuExtras")] = tools->menuAction();
    tools->menuAction()->setVisible(false);
    addItem(tools, QStringLiteral("mnuOptions"), 2039, {}, &MainWindow::mnuOptions_Click);
    item(QStringLiteral("mnuOptions"))->setEnabled(false);

    QMenu* help = menuBar()->addMenu(text(1030));
    m_items[QStringLiteral("mnuHelp")] = help->menuAction();
    addItem(help, QStringLiteral("mnuHelpContents"), 1031, {}, &MainWindow::mnuHelpContents_Click);
    addItem(help, QStringLiteral("mnuHelpSearch"), 1032, {}, &MainWindow::mnuHelpSearch_Click);
    item(QStringLiteral("mnuHelpSearch"))->setVisible(false);
    item(QStringLiteral("mnuHelpSearch"))->setEnabled(false);
    help->addSeparator();
    addItem(help, QStringLiteral("mnuHelpAbout"), 1033, {}, &MainWindow::mnuHelpAbout_Click);
}

// Builds the buttons in table order. m_buttons takes the separators as well, so a row's place in
// the table is the 1-based position that SetToolbarMode uses: Print is 26 and QUIT is 29. A row
// inserted in the middle shifts those numbers, and the ranges there must follow.
void MainWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A row with a text number takes its caption from the string table, else from fixedTip. A row
    // with an empty key gets no handler and no entry in m_items; it can be reached by position
    // only.
    struct Button {
        const char* key;
        int tip;  // text number, 0: fixed text or none
        const char* fixedTip;
        bool separator;
    };
    // text numbers: begin
    static const Button buttons[] = {
        {"New", 1001, nullptr, false},     {"Open", 1002, nullptr, false},    {"Explorer", 1060, nullptr, false}, {"Save", 1004, nullptr, false},
        {"", 0, nullptr, true},            {"M1", 1034, nullptr, false},      {"M2", 1035, nullptr, false},       {"M3", 1036, nullptr, false},
        {"M4", 1037, nullptr, false},      {"", 0, nullptr, true},            {"Find", 1038, nullptr, false},     {"CANCEL", 1039, nullptr, false},
        {"feld", 1054, nullptr, false},    {"ERA", 1041, nullptr, false},     {"", 0, nullptr, true},             {"NoFeld", 1042, nullptr, false},
        {"", 0, "Maskeninhalt bearbeiten.", false},
        {"letzte", 1053, nullptr, false},  {"", 0, nullptr, true},            {"PROPERTY", 2026, nullptr, false}, {"QDE", 1047, nullptr, false},
        {"RUD", 1048, nullptr, false},     {"MAIL", 0, "Import/Export Assistent", false},
        {"SECURITY", 2028, nullptr, false}, {"", 0, nullptr, true},           {"Print", 1049, nullptr, false},    {"COPY", 2029, nullptr, false},
        {"SAVE1", 1050, nullptr, false},   {"QUIT", 1051, nullptr, false},    {"", 0, nullptr, true},             {"katalog", 1055, nullptr, false},
        {"block", 1052, nullptr, false},
    };
    // text numbers: end
    for (const Button& b : buttons) {
        QAction* a = nullptr;
        const QString key = QString::fromLatin1(b.key);
        if (b.separator) {
            a = m_toolbar->addSeparator();
        } else {
            const QString tip = b.tip ? text(b.tip) : QString::fromUtf8(b.fixedTip);
            // Some of these texts are menu captions too (1001 serves mnuFileNew and New), and
            // their & marks the menu's access key, which has no place on a button or in a tip.
            a = m_toolbar->addAction(QString(tip).remove(u'&'));
            a->setToolTip(QString(tip).remove(u'&'));
            if (!key.isEmpty()) {
                a->setObjectName(QStringLiteral("tb:") + key);
                m_items[a->objectName()] = a;
                connect(a, &QAction::triggered, this, [this, key] { Toolbar_ButtonClick(key); });
            }
        }
        // Added before the test below, so the size is already this button's 1-based position: 1
        // for New, 2 for Open.
        m_buttons.emplace_back(key, a);
        // Only New and Open show.
        const bool shown = m_buttons.size() <= 2;
        a->setVisible(shown);
        a->setEnabled(shown);
    }
}

// Switches the client area between the colour of the empty window and the application's button
// colour. The latter is read at each call, so a changed application palette is taken up the next
// time a report opens.
void MainWindow::setNoReportLook(bool noReport)
{
    QPalette p = m_client->palette();
    p.setColor(QPalette::Window, noReport ? kNoReportColour : QApplication::palette().color(QPalette::Button));
    m_client->setPalette(p);
}

// Creates a control by program id, or tells the user why it could not and returns null, so a
// caller only has to stop. Exceptions other than ComError pass through to the caller.
std::shared_ptr<com::ComObject> MainWindow::createControl(const QString& progId, Prompter::Icon icon)
{
    try {
        return com::ClassFactory::instance().create(progId);
    } catch (const ComError& e) {
        m_prompter.inform(text(kTextNoControl) + u'\n' + e.description(), text(kTextTitle), icon);
        return {};
    }
}

QString MainWindow::registeredInstallPath()
{
    return Registry::QueryValue(Registry::HKEY_LOCAL_MACHINE, kInstallKey, QStringLiteral("Path")).toString();
}

// Read again before each file dialog is offered, so a path registered while the program runs is
// used without a restart.
void MainWindow::readInstallPath() { m_sInstallPath = registeredInstallPath(); }

// --- load, layout, unload ---------------------------------------------------------

void MainWindow::Form_Load(const QString& commandLine)
{
    // In twips, about 487 pixels at 96 dpi. It comes before restorePlacement, which uses it as the
    // lower limit of the height.
    m_nMinHeight = 7300;
    try {
        readInstallPath();
        m_recent.restore();
        refreshRecentMenu();
        restorePlacement();
        QString line = commandLine;
        // Quotation marks around a path with blanks would otherwise be taken as part of the file
        // name.
        line.remove(u'"');
        if (line.toLower().contains(QLatin1String(".bfr"))) {
            // The whole line is one path. Its case stays: on this system the
            // case names another file.
            m_bFromCommandLine = true;
            // mnuFileOpen_Click has no parameters; it takes its path from m_sOpenPath and the flag
            // that says where the path comes from. Both are reset afterwards, so that the next
            // File > Open shows the dialog again.
            m_sOpenPath = line;
            mnuFileOpen_Click();
            m_sOpenPath.clear();
            m_bFromCommandLine = false;
            // Going on to SetMenuState(0) would switch off Save, Print and Close for the report
            // just opened.
            return;
        }
        SetMenuState(0);
    } catch (const std::exception&) {
        m_prompter.inform(text(kTextRegistryError), text(kTextTitle), Prompter::Icon::Critical);
        mnuFileExit_Click();
    }
}

// Applies the stored placement, raising a width or height below the minimum to it. A stored height
// of 5000 twips becomes 7300; left and top are taken as stored.
void MainWindow::restorePlacement()
{
    const WindowPlacement p = WindowPlacement::read(platform::UserSettings());
    setGeometry(toPixels(p.left, *this), toPixels(p.top, *this), toPixels(std::max(p.width, int(WindowPlacement::kMinWidth)), *this),
                toPixels(std::max(p.height, m_nMinHeight), *this));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

// The settings container is not part of the client's layout, so nothing else resizes it with the
// window. The filter only watches and hands the event on, so the client still handles its own
// resize.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize && m_zarpInstTmp)
        m_zarpInstTmp->setGeometry(m_client->rect());
    return QMainWindow::eventFilter(watched, event);
}

// The limit of 9350 twips means a window of up to 623 pixels at 96 dpi (9345 twips); 624 pixels
// give 9360 and leave the control alone. It runs at each resize and also after a control is set
// up, since creating one does not resize the window.
void MainWindow::Form_Resize()
{
    // The hosted control fills the client area (layout); a low window makes
    // the control shrink its form view.
    if (m_ctlZarp && toTwips(height(), *this) < 9350)
        call(QStringLiteral("formminhoehe"), Let, {Variant(int32_t(5000))});
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The open report leaves through the control's quit handshake, so that
    // unsaved work is not dropped without a word.
    if (m_ctlZarp && m_nDocState != 0) {
        // m_bQuit tells OnReportQuit that the program is ending. If the report stays, the earlier
        // value comes back; otherwise quitting only the report from its mask later would close the
        // whole window.
        const bool quitBefore = m_bQuit;
        m_bQuit = true;
        if (!releaseReport()) {
            m_bQuit = quitBefore;
            event->ignore();
            return;
        }
    }
    Form_Unload();
    event->accept();
}

// Closes the other visible windows of the program and stores the placement. A minimised window
// stores nothing, so the last placement it had as a normal window stays in the settings.
void MainWindow::Form_Unload()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    if (!isMinimized()) {
        WindowPlacement p;
        // geometry() leaves out the window frame and so matches setGeometry() in restorePlacement.
        // With the frame's position instead, the window would move by the frame's size at each
        // start.
        const QRect g = geometry();
        p.left = toTwips(g.x(), *this);
        p.top = toTwips(g.y(), *this);
        p.width = toTwips(g.width(), *this);
        p.height = toTwips(g.height(), *this);
        platform::UserSettings settings;
        p.write(settings);
    }
    m_bUnloaded = true;
}

// --- calls into the control -------------------------------------------------------

Variant MainWindow::callOrThrow(const QString& name, MemberKind kind, Args args)
{
    // A call without a control becomes a ComError like that of a failing member, so call() handles
    // both alike and its callers need no test of their own.
    if (!m_ctlZarp)
        throw ComError(com::hr::E_FAIL, QStringLiteral("No report control."));
    return m_ctlZarp->invoke(name, kind, args);
}

// For calls whose failure can be borne: the result is then an empty variant and the reason stays
// in m_lastError. A successful call does not clear m_lastError, so code that wants to show it must
// clear it first, as SelectReportType does. Where the next step depends on the outcome,
// callOrThrow is the one to use.
Variant MainWindow::call(const QString& name, MemberKind kind, Args args)
{
    try {
        return callOrThrow(name, kind, std::move(args));
    } catch (const ComError& e) {
        m_lastError = e.description();
    } catch (const std::exception& e) {
        m_lastError = QString::fromLocal8Bit(e.what());
    }
    // The program goes on without the call's effect; the log says which.
    qWarning("report control: %s failed: %s", qUtf8Printable(name), qUtf8Printable(m_lastError));
    return {};
}

// --- hosting ----------------------------------------------------------------------

QWidget* MainWindow::hostContainer(com::ComObject& control, const QString& name)
{
    // The container is a child of m_client, but placing it is left to the caller: those of the
    // report and the explorer join the client's layout, that of the settings lies over it. A
    // control without a surface gives an empty container.
    auto* container = new QWidget(m_client);
    container->setObjectName(name + QStringLiteral("_tmp"));
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    if (QWidget* surface = control.surfaceWidget(container)) {
        surface->setObjectName(name);
        layout->addWidget(surface);
    }
    return container;
}

// Creates the control on first use and runs the set-up calls each time, also for a control that
// already exists. It ends with the container hidden and the menus in state 0, so a caller raises
// the menu state itself and lets SelectReportType show the mask. False only means that the control
// could not be created, which the user has then been told.
bool MainWindow::CreateReportControl()
{
    if (!m_ctlZarp) {
        m_ctlZarp = createControl(QStringLiteral("HxZarp.ZarpMess"), Prompter::Icon::Critical);
        if (!m_ctlZarp)
            return false;
        // Direct, so the handler runs inside the call that raised the event. releaseReport reads
        // m_bReleased as soon as ESC_event returns; a queued event would arrive after that and the
        // report would seem to have stayed.
        m_eventConnection = connect(m_ctlZarp.get(), &com::ComObject::eventRaised, this,
                                    [this](int, const QString& name, Args& args) { onControlEvent(name, args); }, Qt::DirectConnection);
        m_ctlZarpTmp = hostContainer(*m_ctlZarp, QStringLiteral("CtlZarp"));
        m_client->layout()->addWidget(m_ctlZarpTmp);
    }
    call(QStringLiteral("zarpwinapp"), Let, {Variant(true)});
    call(QStringLiteral("ServerVersionValue_Event"), Method, {Variant(kHostVersion)});
    call(QStringLiteral("SetLanguage"), Method, {Variant(int32_t(platform::ownStringTable().LangNr))});
    call(QStringLiteral("OLE_Event"), Method);
    call(QStringLiteral("IQS_event"), Method);
    if (const std::optional<QString> user = userString())
        call(QStringLiteral("User"), Let, {Variant(*user)});
    call(QStringLiteral("adoaccess"), Let, {Variant(false)});
    m_ctlZarpTmp->hide();
    SetMenuState(0);
    call(QStringLiteral("AddInst"), Method, {Variant(kReportSettings)});
    // A new control has not seen the window's last resize, so a low window is reported to it here.
    Form_Resize();
    return true;
}

// Ends the control, cuts its event connection and takes its container away; without a control it
// does nothing. The report's path, document state and menus are not touched, so closing a document
// goes through closeDocument, which resets them too.
void MainWindow::RemoveReportControl()
{
    if (!m_ctlZarp)
        return;
    call(QStringLiteral("Clear"), Method);
    call(QStringLiteral("UserControl_Terminate"), Method);
    // The flag belongs to one loaded file. Left set, it would make SelectReportType skip the type
    // of the next new report.
    m_bTypeFromFile = false;
    disconnect(m_eventConnection);
    if (m_ctlZarpTmp) {
        m_ctlZarpTmp->hide();
        // deleteLater waits for the event loop. Without a parent the container leaves the client's
        // layout at once, so a control created in the meantime does not share the space with it.
        m_ctlZarpTmp->setParent(nullptr);
        m_ctlZarpTmp->deleteLater();
    }
    m_ctlZarpTmp = nullptr;
    // Removed from within one of its own events: it goes when the event is over.
    if (m_eventDepth > 0) {
        // With m_eventDepth above 0 a member of this object may still be running further up the
        // call stack; destroying it now would let that call return into freed memory.
        m_retired.push_back(std::move(m_ctlZarp));
        QTimer::singleShot(0, this, [this] {
            // A message box opened by a handler runs its own event loop and can fire this timer
            // while the event is still being handled. The release is then skipped and left to a
            // later removal or to the destructor.
            if (m_eventDepth == 0)
                m_retired.clear();
        });
    }
    m_ctlZarp.reset();
}

// Clears the mask, shows it and sets the report type, unless m_bTypeFromFile says that the file's
// own line will do so. An InitState above 0 counts as a refusal: the mask is hidden, the menus go
// back to state 0 and the reason is shown.
bool MainWindow::SelectReportType(const QString& type)
{
    // The refusal message below shows m_lastError, which must not hold the error of some earlier
    // call.
    m_lastError.clear();
    call(QStringLiteral("Clear"), Method);
    m_ctlZarpTmp->show();
    if (!m_bTypeFromFile)
        call(QStringLiteral("berichtstyp"), Let, {Variant(type)});
    if (call(QStringLiteral("InitState"), Get).toLong() > 0) {
        item(QStringLiteral("mnuFileSave"))->setEnabled(false);
        item(QStringLiteral("mnuFilePrint"))->setEnabled(false);
        item(QStringLiteral("mnuFileSaveAs"))->setEnabled(false);
        m_ctlZarpTmp->hide();
        SetMenuState(0);
        m_prompter.inform(m_lastError, text(kTextTitle), Prompter::Icon::None);
        return false;
    }
    return true;
}

// Passes the control's events on by name, in any case of letters; unknown names and events with
// too few arguments are ignored. m_eventDepth has to come back to its old value on each way out,
// since RemoveReportControl decides by it whether the control may be destroyed. This is why the
// catch lets nothing through.
void MainWindow::onControlEvent(const QString& name, Args& args)
{
    ++m_eventDepth;
    const QString n = name.toLower();
    try {
        if (n == u"winappquit")
            OnReportQuit();
        else if (n == u"varcommand" && args.size() >= 2)
            OnReportVarCommand(args[0].toInteger(), args[1].toString());
        else if (n == u"formularsicht" && !args.empty())
            SetFormViewChecked(args[0].toBool());
    } catch (...) {
        // A failing handler ends only its own event.
    }
    --m_eventDepth;
}

void MainWindow::OnReportQuit()
{
    // The mask agreed to leave; a save it asked for and that did not happen
    // must not lose the report without the user's say.
    if (m_bSaveFailed) {
        // On No the report stays: m_bReleased is not set, so releaseReport returns false, and
        // m_bQuit is taken back so that the window stays as well.
        if (m_prompter.message(text(kTextNotSaved), text(kTextTitle), Prompter::Buttons::YesNo, Prompter::Icon::Question) != Prompter::Yes) {
            m_bQuit = false;
            return;
        }
        m_bSaveFailed = false;
    }
    closeDocument();
    m_bReleased = true;
    // closeDocument has set m_nDocState to 0, so closeEvent does not start the handshake again.
    // During releaseReport the window is left alone, because the caller there decides whether to
    // close it.
    if (m_bQuit && !m_bReleasing)
        close();
}

// Command 2 asks the program to save, command 500 asks for the lines of the sample report; other
// numbers are ignored.
void MainWindow::OnReportVarCommand(int16_t nr, const QString&)
{
    if (nr == 2) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        bool saved = false;
        // A report that has a file is written there without a question. A new one has none, so
        // mnuFileSaveAs_Click asks for a name.
        if (!m_sFile.isEmpty()) {
            m_bSaveDirect = true;
            saved = mnuFileSaveAs_Click();
            m_bSaveDirect = false;
        } else {
            saved = mnuFileSaveAs_Click();
        }
        // A cancelled file dialog counts as not saved too, so OnReportQuit will ask before it
        // drops the report.
        m_bSaveFailed = !saved;
        QApplication::restoreOverrideCursor();
    } else if (nr == 500) {
        const QString path = m_sInstallPath + QStringLiteral("/daten/Beispiel2.bfr");
        try {
            auto f = common::modTextFile::OpenTextFileForReading(path);
            if (!f)
                throw std::runtime_error("cannot read the copy master");
            // The file is read to its end before the first line goes to the control, so a read
            // error leaves no half copy in the report.
            QStringList lines;
            while (!f->AtEndOfStream())
                lines << f->ReadLine();
            f->Close();
            for (const QString& line : lines)
                call(QStringLiteral("TransDataKopie"), Method, {Variant(line)});
            call(QStringLiteral("TransDataKopie"), Method, {Variant(QString())});
        } catch (const std::exception&) {
            m_prompter.inform(text(kTextOpenError) + u'\n' + path, text(kTextTitle), Prompter::Icon::Critical);
        }
    }
}

void MainWindow::SetFormViewChecked(bool checked)
{
    item(QStringLiteral("mnuViewBild"))->setChecked(checked);
}

// Lets the open report leave and returns true when none is left. The control answers ESC_event by
// raising winappquit within the same call if the user agrees, and OnReportQuit then closes the
// document and sets m_bReleased. If the user stays, that event does not come and the result is
// false. A control without a document is removed without a question.
bool MainWindow::releaseReport()
{
    if (!m_ctlZarp || m_nDocState == 0) {
        if (m_ctlZarp)
            RemoveReportControl();
        return true;
    }
    // A save that failed before stays remembered until one succeeds.
    m_bReleasing = true;
    // Reset for each attempt, else the consent to an earlier release would count for this one.
    m_bReleased = false;
    try {
        callOrThrow(QStringLiteral("ESC_event"), Method);
    } catch (const std::exception&) {
        // Without the control's handshake the program asks itself.
        if (m_prompter.message(text(kTextQuitDocument), text(kTextTitle), Prompter::Buttons::YesNo, Prompter::Icon::Question) == Prompter::Yes)
            OnReportQuit();
    }
    m_bReleasing = false;
    return m_bReleased;
}

// Brings the window back to its empty state without asking; whoever calls it has settled that
// already. It also cleans up after an open that failed halfway, so it copes with a missing
// container or control.
void MainWindow::closeDocument()
{
    m_bDocOpen = false;
    m_bSaveFailed = false;
    SetMenuState(0);
    if (m_ctlZarpTmp)
        m_ctlZarpTmp->hide();
    m_sFile.clear();
    m_nDocState = 0;
    m_toolbar->show();
    setNoReportLook(true);
    RemoveReportControl();
}

// --- documents --------------------------------------------------------------------

void MainWindow::mnuFileNew_Click()
{
    // The control is set up before the file dialog appears, so the cancelled dialog below has to
    // take it down again.
    if (!CreateReportControl())
        return;
    call(QStringLiteral("DoWork"), Method);
    m_toolbar->hide();
    SetMenuState(2);
    readInstallPath();
    const QStringList chosen = m_prompter.openFiles(text(kTextCreateTitle), m_sInstallPath + QStringLiteral("/daten"),
                                                    text(kTextTypeFilter) + QStringLiteral(" (*.zrp)"), false);
    const QString file = chosen.value(0);
    // An answer that is only the filter pattern names no file and counts as cancelled.
    if (file.isEmpty() || file == u"*.zrp") {
        item(QStringLiteral("mnuFileOpen"))->setEnabled(true);
        SetMenuState(0);
        m_toolbar->show();
        setNoReportLook(true);
        RemoveReportControl();
        return;
    }
    setNoReportLook(false);
    QString type = QFileInfo(file).fileName();
    // The type is the file name up to ".zrp": "vda.zrp" gives "vda". The search heeds case, and a
    // name without the extension is kept whole.
    const int cut = type.indexOf(QLatin1String(".zrp"));
    if (cut >= 0)
        type = type.left(cut);
    call(QStringLiteral("SetMerkSym"), Let, {Variant(columnListFor(type))});
    call(QStringLiteral("ClientInstallPath"), Let, {Variant(m_sInstallPath + u'\\')});
    SetMenuState(1);
    // State 1 is a new report that has no file yet. closeEvent and mnuFileOpen_Click test the
    // state, so the report leaves through the handshake instead of being dropped.
    m_nDocState = 1;
    SelectReportType(type);
    // Comes after SelectReportType because that clears the control first; defaults set earlier
    // would go in ahead of the clearing.
    LoadFieldDefaults(m_sInstallPath + QStringLiteral("/vorlagen/vda.emf"));
    call(QStringLiteral("SetFlag_Event"), Method, {Variant(QString()), Variant(int16_t(12))});
    call(QStringLiteral("DoPruef"), Method);
}

// Opens a report from a recent entry, the command line or the file dialog, whichever the flags
// name. It lets an open report leave, sets up the control, finds the path, checks the extension,
// looks up the type and loads. m_bDocOpen, m_nDocState and m_sFile are set only after the load has
// succeeded; a failure on the way brings the window back to its empty state.
void MainWindow::mnuFileOpen_Click()
{
    // A new report would be dropped without a word: it leaves through the
    // control's quit handshake, where the mask offers to save it.
    if (m_nDocState == 1 && !m_bDocOpen && !releaseReport())
        return;
    // An opened report is asked about before the control is set up again:
    // No leaves it as it was, keys included (a second set-up brings back
    // keys the stand-alone mode hides). Yes lets it leave through the same
    // handshake, so that changes not saved are offered for saving.
    if (m_bDocOpen) {
        if (m_prompter.message(text(kTextQuitDocument), text(kTextTitle), Prompter::Buttons::YesNo, Prompter::Icon::Question) != Prompter::Yes) {
            if (m_ctlZarpTmp)
                m_ctlZarpTmp->show();
            return;
        }
        if (!releaseReport())
            return;
    }
    // Explorer and report mask share the client's layout, so the explorer goes before the mask is
    // shown.
    RemoveExplorerControl();
    m_toolbar->hide();
    if (!CreateReportControl()) {
        m_toolbar->show();
        return;
    }
    call(QStringLiteral("DoWork"), Method);
    SetMenuState(2);
    item(QStringLiteral("mnuFileSave"))->setEnabled(true);

    QString path;
    QString nameToTest;
    if (m_bFromRecent) {
        // A recent entry is a caption, which pathOf turns into the path. The extension is tested
        // on the last four characters of the caption, so "a.bfr" passes and "a.bfr.txt" gives
        // ".txt" and is refused.
        path = RecentFiles::pathOf(m_sOpenPath);
        nameToTest = m_sOpenPath.right(4);
    } else if (m_bFromCommandLine) {
        path = m_sOpenPath;
        // The command line's extension is taken in any case.
        nameToTest = m_sOpenPath.right(4).toLower();
    } else {
        readInstallPath();
        const QString chosen =
            m_prompter.openFiles(text(kTextOpenTitle), m_sInstallPath + QStringLiteral("/daten"), text(kTextOpenFilter), false).value(0);
        if (chosen.isEmpty() || chosen == u"*.bfr") {
            item(QStringLiteral("mnuFileOpen"))->setEnabled(true);
            m_bDocOpen = false;
            SetMenuState(0);
            m_toolbar->show();
            RemoveReportControl();
            m_nDocState = 0;
            return;
        }
        path = chosen;
        nameToTest = QFileInfo(chosen).fileName();
    }
    setNoReportLook(false);
    try {
        if (!nameToTest.contains(QLatin1String(".bfr"))) {
            closeDocument();
            m_prompter.inform(text(kTextWrongType), text(kTextTitle), Prompter::Icon::Information);
            return;
        }
        // Qt stacks override cursors, so from here on each way out has to restore the cursor once;
        // a missed one would leave the wait cursor on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QString type;
        {
            // The scope ends before LoadMessWerte is called, so this reader no longer holds the
            // file when the control is given the same path.
            auto f = common::modTextFile::OpenTextFileForReading(path);
            if (!f)
                throw std::runtime_error("cannot read the report file");
            while (!f->AtEndOfStream()) {
                const QString line = f->ReadLine();
                if (line.contains(QLatin1String("TYP="))) {
                    // Drops the first four characters, so the mark has to start the line:
                    // "TYP=VDA" gives "vda". The first line with the mark decides and the rest is
                    // not read here.
                    type = line.mid(4).toLower();
                    break;
                }
            }
            f->Close();
        }
        if (type.isEmpty()) {
            closeDocument();
            QApplication::restoreOverrideCursor();
            m_prompter.inform(text(kTextBadFormat), text(kTextTitle), Prompter::Icon::Critical);
            return;
        }
        call(QStringLiteral("SetMerkSym"), Let, {Variant(columnListFor(type))});
        call(QStringLiteral("ClientInstallPath"), Let, {Variant(m_sInstallPath + u'\\')});
        // The control takes the type from the file while loading, so SelectReportType must not set
        // one before. The flag holds until RemoveReportControl.
        m_bTypeFromFile = true;
        SelectReportType(type);
        // Throws rather than going on: a failing call ends in the open error below. A plain false
        // closes the document without a message from here.
        const bool loaded = callOrThrow(QStringLiteral("LoadMessWerte"), Method, {Variant(path)}).toBool();
        if (!loaded) {
            closeDocument();
            QApplication::restoreOverrideCursor();
            return;
        }
        LoadFieldDefaults(m_sInstallPath + QStringLiteral("/vorlagen/vda.emf"));
        call(QStringLiteral("DoPruef"), Method);
        call(QStringLiteral("piczeichnen"), Method);
        m_bDocOpen = true;
        m_nDocState = 2;
        try {
            // Has its own handler so that a list that cannot be stored gives the registry message,
            // not the open error. The report is closed again in that case.
            m_recent.UpdateRecentFiles(path);
            refreshRecentMenu();
        } catch (const std::exception&) {
            QApplication::restoreOverrideCursor();
            m_prompter.inform(text(kTextRegistryError), text(kTextTitle), Prompter::Icon::Critical);
            closeDocument();
            return;
        }
        QApplication::restoreOverrideCursor();
        m_sFile = path;
    } catch (const std::exception&) {
        // The exception may come before the wait cursor was set or after it, so there may be
        // nothing to restore.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        closeDocument();
        m_prompter.inform(text(kTextOpenError), text(kTextTitle), Prompter::Icon::Critical);
    }
}

void MainWindow::mnuFileOpenExplorer_Click()
{
    // Asks only while the mask is in sight. On Yes the report is hidden, not closed: its control
    // and document state live on behind the explorer.
    if (m_ctlZarpTmp && m_ctlZarpTmp->isVisible()
        && m_prompter.message(text(kTextQuitForm), text(kTextTitle), Prompter::Buttons::YesNo, Prompter::Icon::Question) != Prompter::Yes)
        return;
    if (m_ctlZarpTmp)
        m_ctlZarpTmp->hide();
    if (m_zarpInstTmp)
        m_zarpInstTmp->hide();
    if (!m_explorer) {
        m_explorer = createControl(QStringLiteral("HxZarp.ZarpWahl"), Prompter::Icon::Critical);
        if (!m_explorer)
            return;
        m_explorerTmp = hostContainer(*m_explorer, QStringLiteral("ZarpWahl"));
        m_client->layout()->addWidget(m_explorerTmp);
    }
    // Each call is caught by itself, so a member that fails costs only its own effect and the
    // explorer still opens.
    const auto set = [this](const char* name, com::MemberKind kind, Args args = {}) {
        try {
            m_explorer->invoke(QString::fromLatin1(name), kind, args);
        } catch (const std::exception& e) {
            qWarning("report explorer: %s failed: %s", name, e.what());
        }
    };
    set("sbstatusbar_Visible", Let, {Variant(false)});
    set("m_lngZarps", Let, {Variant(int32_t(0))});
    m_explorerTmp->show();
    set("ZarpSym", Let, {Variant(m_sWahlSyms)});
    // The labels are the settings control's; without one there are none to give.
    if (m_zarpInst) {
        // The control in the settings panel knows the labels of the chosen symbols. If it fails,
        // the explorer goes on without labels.
        try {
            Args list{Variant(m_sWahlSyms)};
            const QString labels = m_zarpInst->invoke(QStringLiteral("userzuordnung"), Method, list).toString();
            set("ZarpLbl", Let, {Variant(labels)});
        } catch (const std::exception& e) {
            qWarning("settings control: userzuordnung failed: %s", e.what());
        }
    }
    set("Lineal", Let, {Variant(m_sWahlSyms)});
    // Both tree orders get the same three levels: form type, the supplier's report number, the
    // customer's report number.
    for (const int16_t order : {int16_t(1), int16_t(2)})
        set("AddTreeReihe", Method, {Variant(order), Variant(QStringLiteral("f_typ^l_b_nr^a_b_nr^"))});
    set("AddIdentSym", Method, {Variant(QStringLiteral("a_b_nr"))});
    set("listview_tag", Let, {Variant(QString())});
    set("DoWork", Method);
    // While the explorer is shown, File > Close is the way out: mnuFileClose_Click removes the
    // explorer and, without a report control, sets the menus back.
    item(QStringLiteral("mnuFileOpen"))->setEnabled(false);
    item(QStringLiteral("mnuFileClose"))->setEnabled(true);
}

void MainWindow::OpenReportById(const QString& id)
{
    QString file;
    {
        // Own scope, so the connection is closed before the report is loaded. A failed connection
        // leaves the file name empty and ends in the same message as an unknown identifier.
        clsData db;
        if (HeaderExport::ConnectTessaro(db))
            file = HeaderExport::FileNameById(db, id);
        db.Disconnect();
    }
    if (m_explorerTmp)
        m_explorerTmp->hide();
    if (file.isEmpty()) {
        m_prompter.inform(text(kTextFileNotFound), text(kTextTitle), Prompter::Icon::Information);
        return;
    }
    if (!file.contains(QLatin1String(".bfr"))) {
        m_prompter.inform(text(kTextBadFormat), text(kTextTitle), Prompter::Icon::Critical);
        return;
    }
    // The open report goes first, through the control's handshake.
    if (!releaseReport())
        return;
    try {
        // The type the explorer shows; without one the file's own TYP= line
        // sets it while it loads.
        QString type;
        if (m_explorer) {
            type = m_explorer->invoke(QStringLiteral("berichtstyp"), Get, {}).toString();
            // Takes out the first dot only and keeps what follows, so ".VDA" becomes "vda" after
            // lowering.
            const qsizetype dot = type.indexOf(u'.');
            if (dot >= 0)
                type.remove(dot, 1);
            type = type.toLower();
        }
        if (!CreateReportControl())
            return;
        call(QStringLiteral("DoWork"), Method);
        callOrThrow(QStringLiteral("ClientInstallPath"), Let, {Variant(m_sInstallPath + u'\\')});
        // The file's lines follow the desktop's column list, as after File > Open.
        call(QStringLiteral("SetMerkSym"), Let, {Variant(columnListFor(type))});
        m_bTypeFromFile = type.isEmpty();
        SelectReportType(type);
        if (!callOrThrow(QStringLiteral("LoadMessWerte"), Method, {Variant(file)}).toBool()) {
            // The control has said why.
            closeDocument();
            return;
        }
        // Open as after File > Open, so that Save and Close know the report.
        m_toolbar->hide();
        setNoReportLook(false);
        // CreateReportControl has put the menus into state 0. State 2 comes only now that the file
        // is loaded, so a load that failed does not offer Save.
        SetMenuState(2);
        call(QStringLiteral("DoPruef"), Method);
        call(QStringLiteral("piczeichnen"), Method);
        m_bDocOpen = true;
        m_nDocState = 2;
        m_sFile = file;
    } catch (const std::exception&) {
        closeDocument();
        m_prompter.inform(text(kTextBadFormat), text(kTextTitle), Prompter::Icon::Critical);
    }
}

// Ends the explorer and takes its container away. An error while it terminates is ignored, since
// the object goes in any case. This window connects no handler to the explorer's events, so the
// object is released at once instead of waiting in m_retired.
void MainWindow::RemoveExplorerControl()
{
    if (!m_explorer)
        return;
    try {
        m_explorer->invoke(QStringLiteral("UserControl_Terminate"), Method, {});
    } catch (const std::exception&) {
    }
    if (m_explorerTmp) {
        m_explorerTmp->hide();
        m_explorerTmp->setParent(nullptr);
        m_explorerTmp->deleteLater();
    }
    m_explorerTmp = nullptr;
    m_explorer.reset();
}

// Presets fields from lines of the form name=value. "l_name=Muster" sets the field and makes it
// read-only, "l_name=" makes it read-only and leaves its value, and a line without "=" or with two
// of them is skipped. A missing or unreadable file means no defaults and gives no message.
void MainWindow::LoadFieldDefaults(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QStringList lines;
    try {
        auto f = common::modTextFile::OpenTextFileForReading(path);
        if (!f)
            return;
        while (!f->AtEndOfStream())
            lines << f->ReadLine();
        f->Close();
    } catch (const std::exception&) {
        return;
    }
    for (const QString& line : lines) {
        const QStringList parts = line.split(u'=');
        if (parts.size() != 2)
            continue;
        if (!parts[1].isEmpty())
            call(QStringLiteral("SetFeldValue"), Method, {Variant(parts[0]), Variant(parts[1])});
        call(QStringLiteral("setReadOnly"), Method, {Variant(parts[0]), Variant(true)});
    }
}

// Without a report control at most the explorer was open, so the window is reset by hand. With
// one, releaseReport leads to closeDocument, or changes nothing if the user stays.
void MainWindow::mnuFileClose_Click()
{
    RemoveExplorerControl();
    if (!m_ctlZarp) {
        SetMenuState(0);
        m_toolbar->show();
        setNoReportLook(true);
        return;
    }
    releaseReport();
}

// Runs Save As without its question. A new report has no file, so it is still asked for a name.
void MainWindow::mnuFileSave_Click()
{
    m_bSaveDirect = true;
    mnuFileSaveAs_Click();
    m_bSaveDirect = false;
}

// Finds the target file, hands over the text being typed, lets the control write and judges the
// outcome by the file itself. True means written; OnReportVarCommand relies on this. m_sFile
// changes only on success, so a failed Save As leaves the report tied to its old file.
bool MainWindow::mnuFileSaveAs_Click()
{
    if (!m_ctlZarp)
        return false;
    QString file;
    try {
        readInstallPath();
        file = m_sFile;
        bool ask = !m_bSaveDirect;
        QString proposed = m_sFile;
        if (m_sFile.isEmpty()) {
            // A new report is offered under its supplier report number, and the dialog comes even
            // for a direct save because there is no file to write to.
            proposed = callOrThrow(QStringLiteral("ZarpSymValue"), Get, {Variant(QStringLiteral("l_b_nr"))}).toString();
            ask = true;
        }
        if (ask) {
            Prompter::FileRequest request;
            request.save = true;
            request.title = text(kTextSaveTitle);
            request.folder = m_sInstallPath + QStringLiteral("/daten");
            request.filters = {text(kTextSaveFilter)};
            request.proposedName = proposed;
            const std::optional<Prompter::FileResult> chosen = m_prompter.fileDialog(request);
            if (!chosen || chosen->files.isEmpty())
                return false;
            file = chosen->files.first();
        }
        // Only report files are written.
        if (!file.contains(QLatin1String(".bfr")))
            return false;
    } catch (const std::exception&) {
        m_prompter.inform(text(kTextExtension), text(kTextTitle), Prompter::Icon::None);
        return false;
    }
    // Kept to compare after writing. A file that does not exist yet has an invalid time, and then
    // its mere existence afterwards counts as saved.
    const QDateTime before = QFileInfo(file).lastModified();
    // A header field hands its text to the report when it loses the focus,
    // a grid its current row when it gets the focus; a menu or a shortcut
    // moves no focus. The text being typed goes over first, so that the save
    // takes it along: the field or cell editor loses the focus to the box or
    // grid that holds it.
    QPointer<QWidget> editing = QApplication::focusWidget();
    // These are QPointers because a grid may delete its cell editor when the focus leaves it. The
    // pointer then becomes null and giveFocusBack leaves it alone.
    QPointer<QWidget> holder;
    if (editing && m_ctlZarpTmp && m_ctlZarpTmp->isAncestorOf(editing)) {
        // Climbs from the editor to the nearest visible parent that takes the focus, stopping
        // short of the container. None is found for a field that stands by itself.
        for (QWidget* w = editing->parentWidget(); w && w != m_ctlZarpTmp; w = w->parentWidget())
            if (w->focusPolicy() != Qt::NoFocus && w->isVisible()) {
                holder = w;
                break;
            }
        editing->clearFocus();
        if (holder)
            holder->setFocus(Qt::OtherFocusReason);
    } else {
        // The focus is outside the report mask, so there is no typed text to hand over and no
        // focus to give back.
        editing = nullptr;
    }
    // Gives the focus back only where no box or grid took it over; a holder keeps it.
    const auto giveFocusBack = [&] {
        if (editing && !holder && editing->isVisible())
            editing->setFocus(Qt::OtherFocusReason);
    };
    try {
        callOrThrow(QStringLiteral("SendMessWerte"), Method, {Variant(file)});
    } catch (const std::exception&) {
        giveFocusBack();
        m_prompter.inform(text(kTextExtension), text(kTextTitle), Prompter::Icon::None);
        return false;
    }
    giveFocusBack();
    // The control reports a file it could not write itself; the program
    // only has to know that the report is not saved.
    const QFileInfo after(file);
    // If the file showed 10:00 before and still shows 10:00, nothing was written and the result is
    // false.
    if (!after.exists() || (before.isValid() && after.lastModified() == before))
        return false;
    m_sFile = file;
    m_bSaveFailed = false;
    return true;
}

bool MainWindow::printerInstalled() const
{
    // The report control's "PDF file" printer is this platform's
    // print-to-file printer: with the control there is always one.
    return m_ctlZarp || !QPrinterInfo::availablePrinterNames().isEmpty();
}

void MainWindow::mnuFilePrint_Click()
{
    if (!printerInstalled()) {
        m_prompter.inform(text(kTextNoPrinter), text(kTextTitle), Prompter::Icon::Information);
        return;
    }
    call(QStringLiteral("DoCommand"), Method, {Variant(QStringLiteral("PRINT"))});
}

void MainWindow::mnuFilePageSetup_Click()
{
    if (!printerInstalled()) {
        m_prompter.inform(text(kTextNoPrinter), text(kTextTitle), Prompter::Icon::None);
        return;
    }
    m_prompter.choosePrinter(QPrinterInfo::defaultPrinterName());
}

void MainWindow::mnuFileProperties_Click()
{
    // A second Properties while the settings are shown brings them to the front.
    if (!m_zarpInst)
        CreateSettingsControl();
    if (!m_zarpInstTmp)
        return;
    // The first size comes from here, since eventFilter only reacts to later resizes of the
    // client. Raising the container puts it in front of a report mask that may be open.
    m_zarpInstTmp->setGeometry(m_client->rect());
    m_zarpInstTmp->raise();
    m_zarpInstTmp->show();
}

// Creates the settings control, lays it over the client area and gives it the built-in lists. On
// failure m_zarpInst and its container stay null, which mnuFileProperties_Click tests. The
// container ends hidden; showing it is left to that method.
void MainWindow::CreateSettingsControl()
{
    m_zarpInst = createControl(QStringLiteral("HxZarp.Zarpinst"), Prompter::Icon::Information);
    if (!m_zarpInst)
        return;
    m_settingsConnection = connect(m_zarpInst.get(), &com::ComObject::eventRaised, this,
                                   [this](int, const QString& name, Args& args) { onSettingsEvent(name, args); }, Qt::DirectConnection);
    // The container lies over the client area, in front of the report
    // control, and follows the client area's size.
    m_zarpInstTmp = hostContainer(*m_zarpInst, QStringLiteral("ZarpInst1"));
    // Runs again for each new settings control. Qt keeps a filter object only once per watched
    // object, so the calls do not multiply.
    m_client->installEventFilter(this);
    m_zarpInstTmp->setAutoFillBackground(true);
    const auto set = [this](const char* name, com::MemberKind kind, Args args = {}) {
        try {
            m_zarpInst->invoke(QString::fromLatin1(name), kind, args);
        } catch (const std::exception& e) {
            qWarning("settings control: %s failed: %s", name, e.what());
        }
    };
    set("zarpwinapp", Let, {Variant(true)});
    set("SetLanguage", Method, {Variant(int32_t(platform::ownStringTable().LangNr))});
    m_zarpInstTmp->hide();
    // A new settings control starts from the built-in symbols, so a choice stored by
    // TakeExplorerSymbols lasts until the next one is created.
    m_sWahlSyms = kExplorerSymbols;
    set("m_sWahlVaris", Let, {Variant(QString(kExplorerSymbols).replace(u'^', u'$'))});
    set("AddSymData", Method, {Variant(kExplorerLabels), Variant(int16_t(2))});
    set("AddSymData", Method, {Variant(kExplorerSymbols), Variant(int16_t(3))});
    set("AddSymData", Method, {Variant(kExplorerLabels), Variant(int16_t(4))});
    set("SetAktFormularData", Method, {Variant(kFormularData)});
    set("AddInst", Method, {Variant(kSettingsSettings)});
    set("DoWork", Method);
    Form_Resize();
}

// "senddata" brings the chosen symbols and "ende" closes the panel; other events are ignored.
// Closing without senddata leaves m_sWahlSyms as it is.
void MainWindow::onSettingsEvent(const QString& name, Args& args)
{
    const QString event = name.toLower();
    if (event == u"ende")
        CloseSettingsControl();
    else if (event == u"senddata" && !args.empty())
        TakeExplorerSymbols(args[0].toString());
}

void MainWindow::TakeExplorerSymbols(const QString& sStr)
{
    common::csvSep items;
    items.setQuellstring(sStr);
    // The symbols arrive joined by $, which lets the whole list travel as one item of a larger
    // string. "f_typ$l_b_nr$" becomes "f_typ^l_b_nr^", the form the explorer is given.
    m_sWahlSyms = items.varis(5).replace(u'$', u'^');
}

void MainWindow::CloseSettingsControl()
{
    if (m_zarpInstTmp)
        m_zarpInstTmp->hide();
    RemoveSettingsControl();
}

// Cuts the event connection first, so nothing more reaches this window from a control on its way
// out. The settings events do not raise m_eventDepth, so this method cannot tell whether it runs
// inside one and parks the control each time.
void MainWindow::RemoveSettingsControl()
{
    if (!m_zarpInst)
        return;
    disconnect(m_settingsConnection);
    if (m_zarpInstTmp) {
        m_zarpInstTmp->setParent(nullptr);
        m_zarpInstTmp->deleteLater();
    }
    m_zarpInstTmp = nullptr;
    // Removed from within its own event (Save, Cancel): it goes when the event is over.
    m_retired.push_back(std::move(m_zarpInst));
    QTimer::singleShot(0, this, [this] {
        if (m_eventDepth == 0)
            m_retired.clear();
    });
    m_zarpInst.reset();
}

void MainWindow::mnuOptions_Click()
{
    if (!m_ctlZarp)
        return;
    // The dialog starts with the control's present flag. Its checkboxflag is written back whatever
    // exec() returned, so after a cancel it is that field which decides.
    frmOptionen dialog(call(QStringLiteral("m_bAlleFormen"), Get).toBool(), this);
    dialog.exec();
    call(QStringLiteral("m_bAlleFormen"), Let, {Variant(dialog.checkboxflag)});
}

// Without an open document the control goes and the window closes. Otherwise the handshake comes
// first; after it m_nDocState is 0, so closeEvent does not ask a second time.
void MainWindow::mnuFileExit_Click()
{
    if (!m_ctlZarp || m_nDocState == 0) {
        if (m_ctlZarp)
            RemoveReportControl();
        close();
        return;
    }
    m_bQuit = true;
    if (releaseReport())
        close();
}

// Counts from 1: entry 3 opens captions()[2], and numbers outside the list are ignored. The
// caption is copied to m_sOpenPath because opening updates the recent list while the path is still
// in use.
void MainWindow::zuletztdatei_Click(int n)
{
    if (n < 1 || n > int(m_recent.captions().size()))
        return;
    m_bFromRecent = true;
    m_sOpenPath = m_recent.captions()[n - 1];
    mnuFileOpen_Click();
    m_sOpenPath.clear();
    m_bFromRecent = false;
}

// Fills the fixed places from the list and hides the rest, together with the separator when the
// list is empty. A single & would mark an access key in a menu, so "A&B.bfr" is written
// "A&&B.bfr"; the entry's data keeps the caption as it is.
void MainWindow::refreshRecentMenu()
{
    const QStringList& captions = m_recent.captions();
    m_recentBar->setVisible(!captions.isEmpty());
    for (int i = 0; i < RecentFiles::kMaxEntries; ++i) {
        QAction* a = m_recentItems[i];
        if (i < captions.size()) {
            a->setText(QString(captions[i]).replace(u'&', QStringLiteral("&&")));
            a->setData(captions[i]);
            a->setVisible(true);
        } else {
            a->setText(QString());
            a->setData(QString());
            a->setVisible(false);
        }
    }
}

// --- view and help --------------------------------------------------------------

void MainWindow::mnuViewVoll_Click() { call(QStringLiteral("DisplayVollbild"), Method); }

// Hides or shows the mask's form picture. Showing it also stores FormClose as "0", the setting
// from which SetToolbarMode ticks this entry, and calls the control's resize last, after the new
// values are set. The tick is set after the control's calls, since the control can change it
// through its formularsicht event.
void MainWindow::mnuViewBild_Click()
{
    QAction* a = item(QStringLiteral("mnuViewBild"));
    const bool shown = !a->isChecked();  // the click has toggled it already
    if (shown) {
        call(QStringLiteral("btnClose_Click"), Method);
        a->setChecked(false);
    } else {
        platform::UserSettings().save(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("FormClose"), QStringLiteral("0"));
        call(QStringLiteral("formhoehe"), Let, {Variant(true)});
        call(QStringLiteral("m_bFormClose"), Let, {Variant(false)});
        a->setChecked(true);
        call(QStringLiteral("UserControl_Resize"), Method);
    }
}

QString MainWindow::helpDocument() { return QCoreApplication::applicationDirPath() + QStringLiteral("/zarporvanhlp.pdf"); }

void MainWindow::mnuHelpContents_Click() { ShowDocument(helpDocument()); }

void MainWindow::ShowDocument(const QString& path)
{
    if (platform::DocumentOpener::open(path))
        return;
    // The opener does not say why; a look at the file tells a missing or
    // locked one apart from a file no program on the desktop shows (whose
    // message then has no text).
    QFile probe(path);
    if (!probe.exists()) {
        m_prompter.inform(text(kTextNotFound).replace(QLatin1String("%s"), path), text(kTextTitle), Prompter::Icon::Warning);
        return;
    }
    if (!probe.open(QIODevice::ReadOnly)) {
        m_prompter.inform(text(kTextNoAccess).replace(QLatin1String("%s"), path) + QStringLiteral("\n\n") + text(kTextAccessDenied),
                          text(kTextTitle), Prompter::Icon::Critical);
        return;
    }
    probe.close();
    m_prompter.inform(QString(), text(kTextTitle), Prompter::Icon::Critical);
}

void MainWindow::mnuHelpSearch_Click()
{
    // The program names no help file.
    m_prompter.inform(text(kTextHelpText), windowTitle(), Prompter::Icon::Information);
}

void MainWindow::mnuHelpAbout_Click()
{
    dialogs::frmAboutNew::Texts texts;
    texts.caption = text(kTextAboutCaption);
    texts.versionPrefix = text(kTextVersion);
    // The dialog's own arrays set the length of these loops, so the tables of text numbers must be
    // at least as long; a line added to the dialog needs its number there.
    for (size_t i = 0; i < texts.hxName.size(); ++i)
        texts.hxName[i] = text(kTextAboutName[i]);
    for (size_t i = 0; i < texts.web.size(); ++i)
        texts.web[i] = text(kTextAboutWeb[i]);
    for (size_t i = 0; i < texts.offices.size(); ++i)
        texts.offices[i] = text(kTextAboutOffices[i]);
    dialogs::frmAboutNew about(texts, this);
    about.exec();
}

// --- menu and toolbar states -------------------------------------------------------

void MainWindow::SetMenuState(int state)
{
    // State 0 is the empty window, 1 a new report, 2 an opened one or a set-up in progress. Other
    // values change nothing.
    if (state < 0 || state > 2)
        return;
    struct Row {
        const char* name;
        int on[3];  // 1 on, 0 off, -1 unchanged
    };
    // The three columns belong to states 0, 1 and 2. Save is on in state 2 only, Save As in 1 and
    // 2. A -1 keeps the entry as it was: mnuFileOpenExplorer is switched off in state 0 and this
    // table does not switch it on. Only enabling is changed, not visibility.
    static const Row rows[] = {
        {"mnuFileNew", {1, 0, 0}},   {"mnuFileOpen", {1, 1, 0}},   {"mnuFileOpenExplorer", {0, -1, -1}}, {"mnuFileClose", {0, 0, 1}},
        {"mnuFileSave", {0, 0, 1}},  {"mnuFileSaveAs", {0, 1, 1}}, {"mnuFilePrint", {0, 1, 1}},          {"mnuViewWork", {0, 1, 1}},
        {"mnuViewVoll", {0, 1, 1}},  {"mnuViewBild", {0, 1, 1}},
    };
    for (const Row& r : rows)
        if (r.on[state] >= 0)
            if (QAction* a = item(QString::fromLatin1(r.name)))
                a->setEnabled(r.on[state] == 1);
}

// Mode 1 ticks the working view and enables both entries; mode 2 ticks the full view and disables
// both. Other modes change nothing. The full-view entry is made checkable here because buildMenus
// creates it without a tick.
void MainWindow::SetViewMenuState(int16_t mode)
{
    QAction* voll = item(QStringLiteral("mnuViewVoll"));
    QAction* work = item(QStringLiteral("mnuViewWork"));
    if (mode == 1) {
        voll->setCheckable(true);
        voll->setChecked(false);
        voll->setEnabled(true);
        work->setEnabled(true);
        work->setChecked(true);
    } else if (mode == 2) {
        voll->setCheckable(true);
        voll->setChecked(true);
        voll->setEnabled(false);
        work->setEnabled(false);
        work->setChecked(false);
    }
}

// Shows and enables buttons by their 1-based place in the table of buildToolbar, separators
// counted: 1 to 4 are New to Save, 5 to 12 the first separator to CANCEL, 13 to 29 feld to QUIT.
// Places from 30 on are not touched here. An unknown mode changes nothing.
void MainWindow::SetToolbarMode(int16_t mode)
{
    const auto button = [&](int index) { return m_buttons[size_t(index - 1)].second; };
    const auto show = [&](int from, int to, bool on) {
        for (int i = from; i <= to; ++i) {
            button(i)->setVisible(on);
            button(i)->setEnabled(on);
        }
    };
    const auto menu = [&](const char* name, bool on) {
        if (QAction* a = item(QString::fromLatin1(name)))
            a->setEnabled(on);
    };
    switch (mode) {
    case 1:
        show(1, 12, false);
        show(13, 29, true);
        // Takes QDE and RUD out of the range just shown, so it must come after it.
        show(21, 22, false);
        break;
    case 2:
        show(1, 3, true);
        show(5, 29, false);
        break;
    case 3:
        button(3)->setEnabled(false);
        show(5, 12, true);
        show(13, 29, false);
        break;
    case 4:
        show(1, 29, false);
        // Comes after the whole range was hidden, so that Open is the one button left of it.
        show(2, 2, true);
        item(QStringLiteral("mnuEdit"))->setEnabled(false);
        item(QStringLiteral("mnuEdit"))->setVisible(false);
        for (const char* n : {"mnuFileNew", "mnuFileOpenExplorer", "mnuFileProperties", "mnuFilePrint", "mnuViewVoll", "mnuViewBild", "mnuViewWork",
                              "mnuHelpSearch", "mnuOptions"})
            menu(n, false);
        item(QStringLiteral("mnuFileClose"))->setEnabled(false);
        item(QStringLiteral("mnuFileClose"))->setVisible(false);
        menu("mnuFileOpen", true);
        break;
    case 5: {
        show(1, 12, false);
        // These buttons are visible but disabled, without QDE and RUD; the two lines after the
        // loop then enable Print (26) and QUIT (29).
        for (int i = 13; i <= 29; ++i)
            if (i != 21 && i != 22) {
                button(i)->setVisible(true);
                button(i)->setEnabled(false);
            }
        button(26)->setEnabled(true);
        button(29)->setEnabled(true);
        for (const char* n : {"mnuFileSave", "mnuFileSaveAs", "mnuHelpSearch"})
            menu(n, false);
        for (const char* n : {"mnuFileClose", "mnuEdit"}) {
            menu(n, false);
            item(QString::fromLatin1(n))->setVisible(false);
        }
        for (const char* n : {"mnuFileOpen", "mnuViewVoll", "mnuViewBild", "mnuOptions", "mnuFilePrint"})
            menu(n, true);
        const QString formClose = platform::UserSettings().get(QStringLiteral("ZARP"), QStringLiteral("Settings"), QStringLiteral("FormClose"),
                                                               QStringLiteral("0"));
        // The setting is text read as a number: "0" ticks the entry, "1" clears it. Text that is
        // no number converts to 0 and ticks it too.
        item(QStringLiteral("mnuViewBild"))->setChecked(formClose.trimmed().toDouble() == 0.0);
        break;
    }
    default:
        break;
    }
}

// Runs the command of a button by its key from buildToolbar. The order of the branches matters:
// keys handled before the test of m_ctlZarp work without a report, those after it need one. A key
// without a branch does nothing.
void MainWindow::Toolbar_ButtonClick(const QString& key)
{
    if (key == u"New")
        mnuFileNew_Click();
    else if (key == u"Open")
        mnuFileOpen_Click();
    else if (key == u"Explorer")
        mnuFileOpenExplorer_Click();
    else if (key == u"Save")
        mnuFileSave_Click();
    else if (key == u"Print")
        mnuFilePrint_Click();
    else if (key == u"M1" || key == u"M2" || key == u"M3" || key == u"M4" || key == u"Find") {
        // These keys belong to the explorer alone; without one they do nothing and are not passed
        // on to the report control.
        if (m_explorer) {
            try {
                Args button{Variant(key)};
                m_explorer->invoke(QStringLiteral("ButtonClick"), Method, button);
            } catch (const std::exception& e) {
                qWarning("report explorer: ButtonClick failed: %s", e.what());
            }
        }
    } else if (key == u"CANCEL")
        SetMenuState(0);
    else if (!m_ctlZarp)
        return;  // the other keys act on the report control
    else if (key == u"ERA") {
        call(QStringLiteral("vmsDialog_SendData"), Method, {Variant(QStringLiteral("ERA"))});
        call(QStringLiteral("vmsDialog_VarCommand"), Method, {Variant(int16_t(1))});
    } else if (key == u"NoFeld")
        call(QStringLiteral("vmsdialog_toolbar"), Let, {Variant(QStringLiteral("NOFELD"))});
    else if (key == u"SAVE1")
        call(QStringLiteral("vmsdialog_toolbar"), Let, {Variant(QStringLiteral("SAVE"))});
    else if (key == u"QUIT")
        call(QStringLiteral("vmsdialog_toolbar"), Let, {Variant(QStringLiteral("QUIT"))});
    else if (key == u"letzte")
        call(QStringLiteral("vmsdialog_Funktionstaste"), Let, {Variant(int16_t(113))});
    else if (key == u"feld")
        call(QStringLiteral("vmsdialog_Funktionstaste"), Let, {Variant(int16_t(114))});
    else if (key == u"katalog")
        call(QStringLiteral("vmsdialog_Funktionstaste"), Let, {Variant(int16_t(118))});
    else if (key == u"block")
        call(QStringLiteral("vmsdialog_Funktionstaste"), Let, {Variant(int16_t(119))});
    else if (key == u"PROPERTY")
        call(QStringLiteral("DisplayPropertys"), Method);
}

}  // namespace zarp::host
