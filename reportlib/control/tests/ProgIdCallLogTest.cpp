/*
 * Drives the controls HxZarp.ZarpMess and HxMenue.Menue through the class factory and a mask
 * adapter, calling members by name as a host would. One test replays a full host session and
 * compares the call log with a stored file once the text that varies between runs is replaced.
 * Another calls mask members in sequence and fails only on dispatch errors. The last loads a
 * sample report into a visible window and answers the dialogs behind grid buttons. The sessions
 * with HxZarp.ZarpMess follow a fixed order: set-up, DoWork, SetMerkSym, ClientInstallPath, Clear,
 * and only then a report type or report file.
 */
#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/registry/Installation.h"
#include "reportlib/control/MaskAdapter.h"
#include "reportlib/control/tests/HostedLibrary.h"
#include "reportlib/model/ReportFileFormat.h"

#include "reportlib/control/tests/EvaluationButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>
#include <QRegularExpression>

using zarp::com::Args;
using zarp::com::ClassFactory;
using zarp::com::ComError;
using zarp::com::ComObject;
using zarp::com::DispId;
using zarp::com::EventSink;
using zarp::com::MemberKind;
using zarp::vb::Variant;
using zarp::control::testenv::HxZarpLibrary;
using zarp::control::testenv::setUpLikeTheDesktop;

namespace {

// Passed to invoke beside the member name, so each call states whether it runs a method, reads a
// property or assigns one. A Let call here carries the new value as its sole argument.
constexpr MemberKind Method = MemberKind::Method;
constexpr MemberKind Get = MemberKind::PropertyGet;
constexpr MemberKind Let = MemberKind::PropertyLet;

/// The characteristic column list the desktop program gives for VDA types.
QString columnList() { return zarp::model::ReportFileFormat::HostSpalten(QStringLiteral("vda25")); }

}  // namespace

// The sequence of invoke calls is itself the test input: adding, dropping or reordering one can
// change the log, and data/desktop_calllog.txt must then change with it. The log is read only
// after the inner block has released the control, so that lines written during teardown are
// compared too.
TEST_F(HxZarpLibrary, DesktopCallOrderWritesTheExpectedCallLog)
{
    // Needed twice: as the value for ClientInstallPath, and after the release as the text to
    // replace in the log.
    const QString install = zarp::platform::Installation::root();
    const QString report = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr");
    // Declared outside the block because the sink captures it by reference and may still be called
    // while the control is being torn down.
    QStringList events;
    {
        // Created by the name without a version; the class info must answer with the versioned
        // one, ending in ".1".
        auto c = ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->classInfo().progId, QStringLiteral("HxZarp.ZarpMess.1"));
        auto* point = c->findConnectionPoint(c->classInfo().eventsIid);
        ASSERT_NE(point, nullptr);
        // Each event becomes one string: the name alone, or the name, a space and the first
        // argument. An event VarCommand whose first argument is 704 is kept as "VarCommand 704";
        // further arguments are dropped. The checks at the end of the test compare whole strings,
        // so "ende" counts only events that came without arguments.
        point->advise(EventSink::fromFunction([&](DispId, const QString& name, Args& args) {
            events << name + (args.empty() ? QString() : u' ' + args[0].toString());
        }));

        // File > New.
        setUpLikeTheDesktop(*c);
        c->invoke(u"DoWork", Method);
        c->invoke(u"SetMerkSym", Let, {Variant(columnList())});
        // The separators in the root stay as they are, because the later replacement searches the
        // log for exactly this spelling. Only the closing backslash is added, and it is not part
        // of the text replaced.
        c->invoke(u"ClientInstallPath", Let, {Variant(install + u'\\')});
        c->invoke(u"Clear", Method);
        c->invoke(u"berichtstyp", Let, {Variant(QStringLiteral("vda25"))});
        EXPECT_EQ(c->invoke(u"InitState", Get).toInteger(), 0);
        c->invoke(u"DoPruef", Method);

        // File > Open in the same control.
        setUpLikeTheDesktop(*c);
        c->invoke(u"DoWork", Method);
        c->invoke(u"SetMerkSym", Let, {Variant(columnList())});
        c->invoke(u"ClientInstallPath", Let, {Variant(install + u'\\')});
        c->invoke(u"Clear", Method);
        EXPECT_EQ(c->invoke(u"InitState", Get).toInteger(), 0);
        // A failed load is recorded but does not end the test, so the remaining calls still run
        // and the log is still compared.
        EXPECT_TRUE(c->invoke(u"LoadMessWerte", Method, {Variant(report)}).toBool());
        c->invoke(u"DoPruef", Method);
        c->invoke(u"piczeichnen", Method);
        c->invoke(u"ZarpSymValue", Get, {Variant(QStringLiteral("l_b_nr"))});  // no line

        // Other members a host may call, with the quirks of their lines.
        c->invoke(u"AddInst", Method, {Variant(QString(600, u'x'))});
        // The cast gives Variant a 16-bit integer; a plain 8 would be an int and so a different
        // argument type.
        c->invoke(u"AddSymData", Method, {Variant(QStringLiteral("x")), Variant(int16_t(8))});
        c->invoke(u"UnixMode", Let, {Variant(false)});
        c->invoke(u"AddEtikettenArt", Method, {Variant(QStringLiteral("Klein"))});
        // The result of setReadOnly is always empty.
        EXPECT_TRUE(c->invoke(u"setReadOnly", Method, {Variant(QStringLiteral("l_b_nr")), Variant(true)}).isEmpty());
        c->invoke(u"SendeBericht", Method, {Variant(QStringLiteral("vda25"))});

        // File > Close.
        c->invoke(u"Clear", Method);
        // Called while the control is still held; the release at the closing brace follows it.
        c->invoke(u"UserControl_Terminate", Method);
    }  // released: the runtime's teardown

    QFile f(logFile);
    // Opened without the Text flag, so line ends stay as \r\n, which the pattern for the first
    // line and the byte comparison both rely on.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character and back, so toLatin1 below returns the same bytes
    // for whatever was not replaced.
    QString log = QString::fromLatin1(f.readAll());
    // The first line names version, date and time of this run.
    const QRegularExpression head(QStringLiteral("^HxZarp \\d+\\.\\d+\\.\\d+ - [^\r\n]*\r\n"));
    // Without a matching first line the test stops here and shows the start of the log, rather
    // than reporting one large mismatch.
    ASSERT_TRUE(head.match(log).hasMatch()) << log.left(80).toStdString();
    // The pattern has no multiline option, so ^ matches only at the start of the text and later
    // lines stay untouched.
    log.replace(head, QStringLiteral("HxZarp <version> - <date> <time>\r\n"));
    // Must run before the source directory is replaced: if the installation lies below that
    // directory, the other order would alter the start of the path and this search would no longer
    // find it.
    log.replace(install, QStringLiteral("<install>"));
    log.replace(QStringLiteral(ZARP_SOURCE_DIR), QStringLiteral("<source>"));

    QFile e(QStringLiteral(ZARP_SOURCE_DIR "/reportlib/control/tests/data/desktop_calllog.txt"));
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    const QByteArray expected = e.readAll();
    // The variable holds the name of the file to write, not a switch. The file is written only on
    // a mismatch and contains the log after the replacements, so it can be set directly against
    // the expected file.
    if (log.toLatin1() != expected && qEnvironmentVariableIsSet("ZARP_KEEP_CALLLOG")) {
        // The log of this run, to compare by eye.
        QFile actual(QString::fromLocal8Bit(qgetenv("ZARP_KEEP_CALLLOG")));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(log.toLatin1());
    }
    // Compared after the optional write, so the copy exists by the time the failure is reported.
    EXPECT_EQ(log.toLatin1(), expected);

    // The host heard of the version gate twice per set-up, of nothing else it
    // did not cause.
    EXPECT_EQ(events.count(QStringLiteral("ende")), 4);
    // Reads as an implication: if MessEnd was recorded, "VarCommand 704" must have been recorded
    // as well. With neither event the check passes, and their order is not tested.
    EXPECT_TRUE(events.contains(QStringLiteral("VarCommand 704")) || !events.contains(QStringLiteral("MessEnd")));
}

// Calls each listed member once on a single adapter and looks only at how a call fails. A ComError
// with any other code is accepted, while a different exception type leaves the loop and fails the
// test.
TEST_F(HxZarpLibrary, TheMaskAdapterReachesEveryMemberOfTheRealMaskControl)
{
    // Names, kinds and argument counts must match the mask control's table;
    // what a member then does with the test's values is its own affair
    // (members it does not carry yet are skipped by the adapter).
    auto adapter = zarp::control::MaskAdapter::create(QStringLiteral("HxMenue.Menue"));
    ASSERT_TRUE(adapter);
    // Two interface views of the same object, so state set through mask is seen by calls through
    // menue. Neither reference owns it; adapter must outlive the list of calls.
    zarp::model::IMaskControl& mask = *adapter;
    zarp::control::IMenueControl& menue = *adapter;
    const QString s = QStringLiteral("x");
    // The calls run in list order and build on each other: positions are added before CreateFields
    // and ArrangeFields, and Clear and ClearMask come last. The string is the label printed on
    // failure; it does not select the member.
    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"MaskenName", [&] { mask.setMaskenName(QStringLiteral("Pruefung")); }},
        {"FeldTabStop", [&] { mask.setFeldTabStop(100); }},
        {"SetPages", [&] { mask.SetPages(QStringLiteral("A^B^")); }},
        {"AddMaskPos",
         [&] {
             // The field l_b_nr is the one SetFeld and SetFeldFocus name further down, and the
             // grid added next is the one addressed by the index 1 in calls such as AddScroll,
             // GridEnable and ClearGrid.
             mask.AddMaskPos(QStringLiteral("1,l_b_nr,Bericht,10,10,100,1"));
             mask.AddMaskPos(QStringLiteral(",,-1,-1,-1,-1,15,1000,1,0,,,,,scroll,5"));  // grid 1
         }},
        {"CreateFields", [&] { mask.CreateFields(); }},
        {"ArrangeFields", [&] { mask.ArrangeFields(); }},
        {"AddScrollData", [&] { mask.AddScrollData(1, QStringLiteral("POSI=pos,Pos"), false); }},
        {"GridModeAlle", [&] { mask.setGridModeAlle(1); }},
        {"SymString", [&] { (void)mask.SymString(); }},
        {"ScrollSymString", [&] { (void)mask.ScrollSymString(1); }},
        {"m_sBerichtstyp", [&] { mask.set_m_sBerichtstyp(QStringLiteral("vda25")); }},
        {"m_sF2pfad", [&] { mask.set_m_sF2pfad(QString()); }},
        {"SetF2Feld", [&] { mask.SetF2Feld(); }},
        {"AddSecurityToolBar", [&] { mask.AddSecurityToolBar(s, QStringLiteral("1")); }},
        {"Toolmode", [&] { mask.setToolmode(4); }},
        {"AddData", [&] { mask.AddData(s); }},
        {"m_bBerichtOpen", [&] { mask.set_m_bBerichtOpen(true); }},
        {"SetID", [&] { mask.SetID(s); }},
        {"AddScroll", [&] { mask.AddScroll(1, s); }},
        {"SetScrollRow", [&] { menue.SetScrollRow(1, QStringLiteral("y^"), 1); }},
        {"CheckBlockFelder", [&] { (void)menue.CheckBlockFelder(QStringLiteral("1")); }},
        {"GridEnable", [&] { mask.GridEnable(1, true); }},
        {"ClearGrid", [&] { mask.ClearGrid(1); }},
        {"MakeDataString", [&] { (void)mask.MakeDataString(); }},
        {"ChangeMode", [&] { mask.setChangeMode(false); }},
        {"tabStrip_Click", [&] { mask.tabStrip_Click(); }},
        {"CheckOtherGridAutoValue", [&] { mask.CheckOtherGridAutoValue(s, s, 1, 1); }},
        {"m_bRightsFlag", [&] { (void)mask.m_bRightsFlag(); }},
        {"TeilSperrung", [&] { mask.TeilSperrung(1); }},
        {"SetToolbarSperr", [&] { mask.setToolbarSperr(false); }},
        {"ToolEnable", [&] { mask.ToolEnable(QStringLiteral("SECURITY"), true); }},
        {"Gesperrt", [&] { mask.setGesperrt(false); }},
        {"winstart", [&] { menue.setWinstart(true); }},
        {"SetLanguage", [&] { menue.SetLanguage(1033); }},
        {"Work", [&] { menue.Work(); }},
        {"Toolbar", [&] { menue.setToolbar(true); }},
        {"ToolVisible", [&] { menue.ToolVisible(QStringLiteral("COPY"), true); }},
        {"Control_Enabled", [&] { menue.setControlEnabled(true); }},
        {"m_bReadOnly", [&] { menue.setReadOnlyAll(false); }},
        {"m_bIQS", [&] { menue.setIQS(false); }},
        {"m_bRUF", [&] { menue.setRUF(false); }},
        {"m_bRightsFlag let", [&] { menue.set_m_bRightsFlag(false); }},
        {"CheckFieldRights", [&] { menue.CheckFieldRights(); }},
        {"SetStartBatchFile", [&] { menue.SetStartBatchFile(s); }},
        {"SetMandant", [&] { menue.setMandant(QStringLiteral("1")); }},
        {"SetMandantNull", [&] { menue.setMandantNull(QStringLiteral("0")); }},
        {"SetOKNOK", [&] { menue.setOKNOK(true); }},
        {"Toleranzen_Sichern", [&] { menue.Toleranzen_Sichern(s); }},
        {"GridMinColWidth", [&] { menue.setGridMinColWidth(100); }},
        {"changef7grid", [&] { (void)menue.changef7grid(); }},
        {"changecell", [&] { (void)menue.changecell(); }},
        {"grdScroll_KeyDown", [&] { menue.grdScroll_KeyDown(1, 113, 0); }},
        {"txtEingabe_KeyDown", [&] { menue.txtEingabe_KeyDown(0, 113, 0); }},
        {"DoNotFeldFocus", [&] { menue.setDoNotFeldFocus(false); }},
        {"SetFeld", [&] { menue.SetFeld(QStringLiteral("l_b_nr"), s); }},
        {"SetFeldFocus", [&] { menue.SetFeldFocus(QStringLiteral("l_b_nr")); }},
        {"TabClick", [&] { menue.TabClick(1); }},
        {"GetAktGrid", [&] { (void)menue.GetAktGrid(); }},
        {"MessWert_AutoVergleich", [&] { menue.MessWert_AutoVergleich(QStringLiteral("0.5")); }},
        {"Kommando", [&] { menue.Kommando(QStringLiteral("NOFELD")); }},
        {"Clear", [&] { menue.Clear(); }},
        {"ClearMask", [&] { (void)mask.ClearMask(); }},
    };
    // The codes by which a dispatch call reports that the name, the argument count or an argument
    // type did not fit, or that a parameter was missing. An error a member raises for its own
    // reasons, such as DISP_E_EXCEPTION, is not in the list and passes.
    const zarp::com::HResult adapterFaults[] = {zarp::com::hr::DISP_E_MEMBERNOTFOUND, zarp::com::hr::DISP_E_UNKNOWNNAME,
                                                zarp::com::hr::DISP_E_BADPARAMCOUNT, zarp::com::hr::DISP_E_TYPEMISMATCH,
                                                zarp::com::hr::DISP_E_PARAMNOTFOUND};
    for (const auto& [name, call] : calls) {
        try {
            call();
        } catch (const ComError& e) {
            // EXPECT rather than ASSERT keeps the outer loop going, so one run reports every
            // member that does not fit.
            for (const auto code : adapterFaults)
                EXPECT_NE(e.code(), code) << name << ": " << e.description().toStdString();
        }
    }
}

TEST_F(HxZarpLibrary, EvaluationButtonsOfAGridOpenTheLibrariesOwnDialogs)
{
    // The sample type's own grids: a verdict and a text column
    // behind evaluation buttons (in the desktop program's mode only the
    // columns ist1, ok and format show their button).
    const QString install = zarp::platform::Installation::root();

    // Declared before window, so on leaving the test the window is destroyed first, while the
    // control is still held.
    auto c = ClassFactory::instance().create(QStringLiteral("HxZarp.ZarpMess"));
    ASSERT_TRUE(c);
    QWidget window;
    window.resize(1200, 800);
    QWidget* surface = c->surfaceWidget(&window);
    ASSERT_NE(surface, nullptr);
    surface->resize(1200, 800);
    // The grid search below tests isVisible, which is false for any child of a window that has not
    // been shown.
    window.show();
    QApplication::setActiveWindow(&window);
    setUpLikeTheDesktop(*c);
    c->invoke(u"DoWork", Method);
    c->invoke(u"SetMerkSym", Let, {Variant(columnList())});
    // Converted to native separators here, unlike in the call log test, since no log text is
    // searched for this path.
    c->invoke(u"ClientInstallPath", Let, {Variant(QDir::toNativeSeparators(install) + u'\\')});
    c->invoke(u"Clear", Method);
    ASSERT_TRUE(c->invoke(u"LoadMessWerte", Method, {Variant(QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25eng_bearing_housing.bfr"))}).toBool());
    c->invoke(u"DoPruef", Method);
    // Lets pending events run before tabs and grids are looked up.
    QApplication::processEvents();

    // Selects a tab and returns the grid visible on it. The tab bar is recognised by having
    // exactly five tabs, so a change in the number of pages breaks the lookup. Returns null if
    // there is no such bar or no visible grid; callers must check.
    auto gridOfPage = [&](int page) -> QTableView* {
        QTabBar* tabs = nullptr;
        for (QTabBar* t : surface->findChildren<QTabBar*>())
            if (t->count() == 5)
                tabs = t;
        if (!tabs)
            return nullptr;
        // The index counts from zero, so page 3 is the fourth tab. The events processed next let
        // the page switch take effect before visibility is tested.
        tabs->setCurrentIndex(page);
        QApplication::processEvents();
        for (QTableView* v : surface->findChildren<QTableView*>())
            if (v->isVisible() && QLatin1String(v->metaObject()->className()) == QLatin1String("zarp::mask::MaskGridView"))
                return v;
        return nullptr;
    };

    // In the first row the typed text reaches the cell unchanged. In the second the answer "1" is
    // a choice in the catalogue, and the cell then holds the word "rej." instead of the number.
    const struct {
        int page;             ///< the tab: 2 dimensions, 3 functions
        const char* caption;
        QString dialog;  ///< the window that opens
        QString answer;  ///< what the user types or picks
        QString cell;    ///< what the cell holds afterwards
    } cases[] = {
        {3, "Ergebnis Lieferant", QStringLiteral("zarp::dialogs::ExtraCharInputDialog"), QStringLiteral("12.01 \u00b1"), QStringLiteral("12.01 \u00b1")},
        // The word of the program's language, the report read against the
        // German type.
        {2, "Bewertung", QStringLiteral("zarp::dialogs::KatalogDialog"), QStringLiteral("1"), QStringLiteral("rej.")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.caption);
        QTableView* grid = gridOfPage(k.page);
        // Ends the whole test, not just this case, because the grid is dereferenced below.
        ASSERT_NE(grid, nullptr);
        const int col = zarp::control::testenv::gridColumn(grid, QString::fromUtf8(k.caption));
        ASSERT_GE(col, 0);
        // Opens and answers the dialog in one call; the returned string is compared with the
        // expected dialog class name.
        const QString shown = zarp::control::testenv::answerEvaluationButton(grid, col, k.answer);
        EXPECT_EQ(shown, k.dialog);
        // Reads the first row from the model, so the check covers the stored value and not merely
        // what the editor showed.
        EXPECT_EQ(grid->model()->index(0, col).data().toString(), k.cell);
        // The dialog may have taken activation, so the window gets it back before the next case.
        QApplication::setActiveWindow(&window);
    }
    // Reached only if no ASSERT above failed, since a failing one returns from the test at once.
    c->invoke(u"Clear", Method);
    c->invoke(u"UserControl_Terminate", Method);
}
