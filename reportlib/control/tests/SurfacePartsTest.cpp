// The control's surface without widgets: layout tables, splitter and close
// button with their settings, language texts, attachment menu, catalog and
// help routing with the synchronous-step guard, evaluation buttons.

#include "ControlTestEnv.h"

#include "platform/registry/UserSettings.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/StringTable.h"
#include "reportlib/control/AttachmentBar.h"
#include "reportlib/dialogs/frmExtraCharInput.h"
#include "reportlib/dialogs/frmFormat.h"
#include "reportlib/dialogs/frmKatalog.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "common/MessModuleDocuments.h"
#include "platform/ui/DocumentOpener.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/control/values/MeasuredValues.h"
#include "reportlib/control/maskdata/Sketch.h"
#include "reportlib/control/maskdata/CatalogRequests.h"
#include "reportlib/control/formview/SurfaceLayout.h"
#include "reportlib/control/formview/SurfaceLanguage.h"
#include "reportlib/control/formview/FormView.h"
#include "reportlib/control/attachments/Attachments.h"
#include "reportlib/control/SurfaceTexts.h"
#include "reportlib/control/ControlLayout.h"

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;

namespace {

class SurfaceParts : public ControlTest {
protected:
    // Reads the same store the control writes to, through a new UserSettings each time, so a check
    // sees what was really saved and not a value the control still holds.
    static QString setting(const QString& key) { return platform::UserSettings().get(QStringLiteral("ZARP"), QStringLiteral("Settings"), key); }
    static void saveSetting(const QString& key, const QString& v)
    {
        // Lets a test preset a value as if an earlier run had saved it. For the form height and
        // the closed flag this must happen before makeControl, because the constructor reads them.
        platform::UserSettings().save(QStringLiteral("ZARP"), QStringLiteral("Settings"), key, v);
    }
    /// A control with the strip and the form view shown.
    std::shared_ptr<ZarpMess> shownControl(int32_t w = 12000, int32_t h = 9000)
    {
        // A new control has no layout to compare until a size is given, so the resize here is the
        // first pass. The default of 12000 by 9000 is the size most expected rectangles are
        // calculated from.
        auto c = makeControl();
        c->surfaceLayout().resizeTwips(w, h);
        return c;
    }
    // Brings a control to the state after loading: start, DoWork, the example report, DoPruef, in
    // that order. Only events is emptied at the end, so tests may compare that list as a whole;
    // calls still holds what loading recorded and has to be filtered or searched.
    std::shared_ptr<ZarpMess> loadedControl()
    {
        auto c = makeControl();
        desktopStart(*c);
        c->DoWork();
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. If loading fails, the test reports it and still runs on with the
        // control.
        EXPECT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        c->DoPruef();
        events.clear();
        return c;
    }
};

// Returns a copy of the rectangle as the last layout pass left it, so a value kept across a resize
// or a drag is out of date and at must be called again.
TwipsRect at(const ZarpMess& c, const char* name) { return c.layout().rect(QString::fromLatin1(name)); }

}  // namespace

TEST_F(SurfaceParts, LayoutEnlargesAndStacksStripBarFormViewAndMask)
{
    auto c = makeControl();
    // Both sides are below the minimum: 3000 and 4000 are each raised to 5000, so later layout
    // steps never calculate with less room than that.
    c->surfaceLayout().resizeTwips(3000, 4000);
    EXPECT_EQ(c->layout().controlWidth(), 5000);
    EXPECT_EQ(c->layout().controlHeight(), 5000);

    c->surfaceLayout().resizeTwips(12000, 9000);
    // Strip 735, bar 615, form view 2500 (the default height), mask 100 below.
    struct Row {
        const char* name;
        TwipsRect r;
    };
    // The rows depend on each other. The form view starts at 735 + 615 = 1350 and ends at 1350 +
    // 2500 = 3850, where the 100 high splitter lies; the mask begins at 3950 and gets 9000 - 3950
    // = 5050. Children are relative to the form view: with a = 11980 the picture is a - 400 =
    // 11580 wide and the close button stands at a - 200 = 11780.
    const Row rows[] = {
        {"PaSpec", {0, 0, 12000, 735}},
        {"fraData", {0, 735, 12000, 615}},
        {"fraForm", {0, 1350, 12000, 2500}},
        {"vmsDialog", {0, 3950, 12000, 5050}},
        {"imgSplitter", {0, 3850, 12000, 100}},
        // Children of the form view: a = width - 20, h = height.
        {"picFormular", {100, 200, 11580, 2100}},
        {"btnClose", {11780, 110, 200, 200}},
        {"scrFormScroll", {11770, 310, 200, 2170}},
        {"scrFormHor", {0, 2300, 11780, 200}},
    };
    for (const Row& row : rows) {
        const TwipsRect r = at(*c, row.name);
        // Comparing the sides singly names the wrong one in the failure text, and leaves
        // visibility out of this check.
        EXPECT_EQ(r.left, row.r.left) << row.name;
        EXPECT_EQ(r.top, row.r.top) << row.name;
        EXPECT_EQ(r.width, row.r.width) << row.name;
        EXPECT_EQ(r.height, row.r.height) << row.name;
    }
    // A report type with graph narrows the form view by the graph frame,
    // which keeps its design top and height; the graph tabs stand at the
    // strip's right end, 3000 wide, and the designer level with them.
    c->setBerichtstyp(QStringLiteral("vda25"));
    // A pass places the tabs by the width the pass before gave them.
    c->surfaceLayout().resizeTwips(12000, 9000);
    c->surfaceLayout().resizeTwips(12000, 9000);
    // The right-hand parts all end at 12000: the graph frame starts at 9225, the tabs at 9000 and
    // the designer at 8865. The strip still has the full width, since only the form view gives way
    // to the graph.
    const Row graph[] = {
        {"fraForm", {0, 1350, 12000 - 2775, 2500}},
        {"fraGraf", {12000 - 2775, 1080, 2775, 2295}},
        {"TabGraf", {12000 - 3000, 240, 3000, 735}},
        {"PaSpec", {0, 0, 12000, 735}},
        {"frmDesigner", {12000 - 3135, 240, 3135, 3255}},
    };
    // The whole rectangle is compared here, so the measured visible flag is copied into the
    // expected value; position and size decide the result, visibility can't.
    for (const Row& row : graph)
        EXPECT_EQ(at(*c, row.name), (TwipsRect{row.r.left, row.r.top, row.r.width, row.r.height, at(*c, row.name).visible})) << row.name;
}

TEST_F(SurfaceParts, AttachmentLabelKeepsRightOfTheProgressBar)
{
    // Bar right edge 9720 + 1335 = 11055; + 300 = 11355.
    const struct {
        int32_t width;
        int32_t label;
    } rows[] = {{12000, 11355}, {13355, 11355}, {16000, 14000}};
    // The label stands 2000 from the right edge but never left of 11355. At 12000 that would be
    // 10000, so the bar's limit wins; at 13355 both rules give 11355; at 16000 the edge rule gives
    // 14000. The toolbar follows 700 to the left in each case.
    for (const auto& row : rows) {
        auto c = shownControl(row.width, 9000);
        EXPECT_EQ(at(*c, "lblAnhang").left, row.label) << row.width;
        EXPECT_EQ(at(*c, "toolbarAnhang").left, row.label - 700) << row.width;
    }
}

TEST_F(SurfaceParts, SplitterDragSetsTheFormHeightAndTheSettings)
{
    auto c = shownControl(12000, 9000);
    // The drag keeps 2000 twips from top and bottom.
    c->surfaceLayout().imgSplitter_MouseDown();
    // The move takes a position relative to the splitter, so its top is subtracted to aim at a
    // point of the control. Aiming at 500 stops at 2000, and aiming at 8800 stops at 9000 - 2000 =
    // 7000.
    c->surfaceLayout().imgSplitter_MouseMove(500 - at(*c, "imgSplitter").top);
    EXPECT_EQ(at(*c, "picSplitter").top, 2000);
    c->surfaceLayout().imgSplitter_MouseMove(8800 - at(*c, "imgSplitter").top);
    EXPECT_EQ(at(*c, "picSplitter").top, 7000);
    // Released at 3850: 3850 - 615 - 735 = 2500.
    c->surfaceLayout().imgSplitter_MouseMove(3850 - at(*c, "imgSplitter").top);
    c->surfaceLayout().imgSplitter_MouseUp();
    EXPECT_EQ(at(*c, "fraForm").height, 2500);
    EXPECT_EQ(setting(QStringLiteral("FormClose")), QStringLiteral("0"));
    EXPECT_EQ(setting(QStringLiteral("FormHeight")), QStringLiteral("2500"));
    // The bar picSplitter only shows the drag. It must vanish on release, when the form view
    // itself takes the new height.
    EXPECT_FALSE(at(*c, "picSplitter").visible);

    // formminhoehe is not held at the margins.
    c->surfaceLayout().setFormminhoehe(5000);
    EXPECT_EQ(at(*c, "fraForm").height, 5000 - 615 - 735);
    EXPECT_EQ(setting(QStringLiteral("FormHeight")), QStringLiteral("3650"));
    // 1350 or less closes the view; the height setting stays.
    c->surfaceLayout().setFormminhoehe(1350);
    EXPECT_TRUE(controlState().FormGeschlossen);
    EXPECT_EQ(at(*c, "fraForm").height, 0);
    EXPECT_EQ(setting(QStringLiteral("FormClose")), QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral("FormHeight")), QStringLiteral("3650"));
    // The splitter stays reachable right below the bar.
    EXPECT_EQ(at(*c, "imgSplitter").top, 1350);
    // Outside stand-alone mode no formularsicht is raised.
    EXPECT_FALSE(events.join(u' ').contains(u"formularsicht"));
}

TEST_F(SurfaceParts, FormminhoeheOnALowControlLeavesTheMaskWhatRemains)
{
    // 6000 twips high: the form view ends at 5000, the mask takes the
    // 900 twips below the splitter, and a larger control changes neither.
    auto c = shownControl(12000, 6000);
    // A drag would have stopped at 6000 - 2000 = 4000 here, but this call goes past that margin.
    // The mask is left with 6000 - 5000 - 100 = 900.
    c->surfaceLayout().setFormminhoehe(5000);
    EXPECT_EQ(at(*c, "fraForm").height, 5000 - 615 - 735);
    EXPECT_EQ(at(*c, "vmsDialog").height, 6000 - 5000 - 100);
    EXPECT_EQ(setting(QStringLiteral("FormHeight")), QStringLiteral("3650"));
    c->surfaceLayout().resizeTwips(12000, 12000);
    EXPECT_EQ(at(*c, "fraForm").height, 3650);
}

TEST_F(SurfaceParts, CloseButtonAndFormHeightInStandAloneMode)
{
    auto c = shownControl();
    // This mode must be on before the button is pressed, because formularsicht is raised in
    // stand-alone mode only.
    c->setZarpwinapp(true);
    c->surfaceLayout().btnClose_Click();
    EXPECT_TRUE(controlState().FormGeschlossen);
    EXPECT_EQ(setting(QStringLiteral("FormClose")), QStringLiteral("1"));
    EXPECT_EQ(events, QStringList{QStringLiteral("formularsicht(False)")});
    // formhoehe restores the height but the view stays closed.
    saveSetting(QStringLiteral("FormHeight"), QStringLiteral("3000"));
    c->surfaceLayout().setFormhoehe(true);
    c->surfaceLayout().UserControl_Resize();
    EXPECT_EQ(at(*c, "fraForm").height, 0);
    // A drag that closes the view still raises formularsicht(True).
    events.clear();
    // 1000 lies above the form view's top at 1350, so nothing is left to show and the view counts
    // as closed. The argument of formularsicht therefore doesn't tell open from closed: the button
    // closed the view with False, this call does it with True.
    c->surfaceLayout().setFormminhoehe(1000);
    EXPECT_EQ(events, QStringList{QStringLiteral("formularsicht(True)")});
    // A drag that opens it again.
    c->surfaceLayout().setFormminhoehe(4000);
    EXPECT_FALSE(controlState().FormGeschlossen);
    EXPECT_EQ(at(*c, "fraForm").height, 4000 - 1350);
}

TEST_F(SurfaceParts, FormHeightIsReadAtConstruction)
{
    // Both values have to be in the store before the control is built. The saved 3100 then
    // replaces the default 2500 and pushes the mask down to 1350 + 3100 + 100 = 4550.
    saveSetting(QStringLiteral("FormHeight"), QStringLiteral("3100"));
    saveSetting(QStringLiteral("FormClose"), QStringLiteral("0"));
    auto c = shownControl();
    EXPECT_EQ(at(*c, "fraForm").height, 3100);
    EXPECT_EQ(at(*c, "vmsDialog").top, 1350 + 3100 + 100);
}

TEST_F(SurfaceParts, SetLanguageTranslatesTheSurfaceOnce)
{
    auto c = makeControl();
    // Held by reference on purpose: the same text table is read before and after each SetLanguage,
    // so the checks see it change in place.
    const SurfaceTexts& t = c->surfaceLanguage().texts();
    EXPECT_EQ(t.caption(QStringLiteral("fraData")), QStringLiteral("1300"));
    c->surfaceLanguage().SetLanguage(1031);
    EXPECT_EQ(t.caption(QStringLiteral("fraData")), QStringLiteral("Teilbericht"));
    EXPECT_EQ(t.caption(QStringLiteral("mnuSicht(0)")), QStringLiteral("Normalansicht"));
    // The first language wins. This second call neither alters a caption nor reaches the mask,
    // which is why exactly one SetLanguage entry is expected in calls.
    c->surfaceLanguage().SetLanguage(1033);
    EXPECT_EQ(t.caption(QStringLiteral("fraData")), QStringLiteral("Teilbericht"));
    EXPECT_EQ(calls.calls.filter(QStringLiteral("SetLanguage=")), QStringList{QStringLiteral("SetLanguage=1031")});
}

TEST_F(SurfaceParts, SetLanguageEnglishOnAFreshControl)
{
    // English needs a control of its own, as one that has already been given a language would
    // ignore the call.
    auto c = makeControl();
    const SurfaceTexts& t = c->surfaceLanguage().texts();
    c->surfaceLanguage().SetLanguage(1033);
    EXPECT_EQ(t.caption(QStringLiteral("fraData")), QStringLiteral("Part Report"));
    EXPECT_EQ(t.caption(QStringLiteral("lblText1")), QStringLiteral("Positions:"));
    EXPECT_EQ(t.toolTip(QStringLiteral("lblText1")), QStringLiteral("Number of positions of a part report"));
    EXPECT_EQ(t.caption(QStringLiteral("mnuSicht(0)")), QStringLiteral("Normal view"));
    EXPECT_EQ(t.caption(QStringLiteral("TabGraf(3)")), QStringLiteral("Drafts"));
    EXPECT_EQ(t.toolTip(QStringLiteral("toolbarAnhang(1)")), QStringLiteral("Additional documents (Ctrl+D)"));
    EXPECT_EQ(c->surfaceLanguage().keptText(1633), QStringLiteral("Delete ZARP"));
    // The translation also fills names outside the control: this table belongs to the shared
    // report type settings, so other code that reads it sees the words of the chosen language.
    EXPECT_EQ(foundation::lib<foundation::ReportTypeSettings>().HerkunftNamen[1], QStringLiteral("SPC"));
    // The word for yes is not translated with the rest; it is still "ja" under 1033.
    EXPECT_EQ(c->surfaceLanguage().jaWort(), QStringLiteral("ja"));
}

TEST_F(SurfaceParts, UserBeforeSetLanguageFixesTheLanguage)
{
    auto c = makeControl();
    // Setting the user translates the surface with whatever language the string table holds at
    // that moment, so the number must be set first. The later 1033 then finds the language already
    // fixed.
    platform::ownStringTable().LangNr = 1031;
    c->setUser(QStringLiteral("kvogt^1^1^Karl Vogt^QS"));
    c->surfaceLanguage().SetLanguage(1033);
    EXPECT_EQ(c->surfaceLanguage().texts().caption(QStringLiteral("fraForm")), QStringLiteral("Formular"));
}

TEST_F(SurfaceParts, ModernDesignStaysOnceSet)
{
    auto c = makeControl();
    c->surfaceLanguage().setSetModernDesign(true);
    EXPECT_EQ(c->surfaceLanguage().texts().look(QStringLiteral("lblAnzmerk")).fore, 0x996633);
    EXPECT_TRUE(c->surfaceLanguage().texts().look(QStringLiteral("txtAnlagen")).noBorder);
    // Switching back clears the shared flag but leaves the colours as they were. The flag and the
    // visible look can differ after this, so the flag alone doesn't tell how the surface is
    // painted.
    c->surfaceLanguage().setSetModernDesign(false);
    EXPECT_FALSE(foundation::lib<foundation::FormSheetState>().g_bModernDesign);
    EXPECT_EQ(c->surfaceLanguage().texts().look(QStringLiteral("fraData")).back, 0xE2DACC);
}

// --- attachments ---------------------------------------------------------------------

TEST_F(SurfaceParts, DmsLinkIsCutTo100CharactersAndRemovedByTheFullUri)
{
    auto c = loadedControl();
    // The example report may bring attachments of its own, so the checks count from what is there
    // and not from zero.
    const int before = c->attachments().bar().count();
    const QString uri = QString(150, u'u');
    c->attachments().DMSReturn(QStringLiteral("init"), uri, QStringLiteral("1"));
    const QString text = QStringLiteral("(DMS) ") + QString(100, u'u');
    ASSERT_EQ(c->attachments().bar().count(), before + 1);
    // Entries of the bar are numbered from 1, so the one just added is at before + 1.
    const auto& added = c->attachments().bar().entry(before + 1);
    EXPECT_EQ(AttachmentBar::attachmentOf(added.key), text);
    EXPECT_TRUE(added.text.endsWith(QStringLiteral(") ") + text));
    EXPECT_EQ(c->bericht()->ole().OLEItem(c->bericht()->ole().Count()), text);
    // Answers that change nothing.
    c->attachments().DMSReturn(QStringLiteral("init"), QString(), QStringLiteral("1"));
    c->attachments().DMSReturn(QStringLiteral("init"), QStringLiteral("x"), QStringLiteral("0"));
    c->attachments().DMSReturn(QStringLiteral("disp"), QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_EQ(c->attachments().bar().count(), before + 1);
    // The removal is given all 150 characters although the entry keeps 100, so the link must be
    // shortened in the same way before it is looked up. Otherwise the entry would never be found.
    c->attachments().DMSReturn(QStringLiteral("del"), uri, QStringLiteral("1"));
    EXPECT_EQ(c->attachments().bar().count(), before);
    EXPECT_EQ(c->attachments().anzAnhang(), before);
}

TEST_F(SurfaceParts, HttpUploadsNumberTheirAliasesAndRemoveByDocumentId)
{
    auto c = loadedControl();
    c->attachments().mnuSicht_Click(0);  // nothing chosen yet: no preview
    // The answer is split at semicolons: field 1, counted from zero, is the document id and field
    // 2 the name shown. The same name three times gives a.pdf, a.pdf (2) and a.pdf (3), while the
    // ids keep the entries apart.
    for (const char* id : {"11", "12", "13"})
        c->attachments().FileUploadReturn(QStringLiteral("init"), QStringLiteral("2;%1;a.pdf;x;y").arg(QString::fromLatin1(id)), QStringLiteral("1"));
    const auto& bar = c->attachments().bar();
    const int n = bar.count();
    EXPECT_TRUE(bar.entry(n - 2).text.endsWith(QStringLiteral(") (HTTP) a.pdf")));
    EXPECT_TRUE(bar.entry(n - 1).text.endsWith(QStringLiteral(") (HTTP) a.pdf (2)")));
    EXPECT_TRUE(bar.entry(n).text.endsWith(QStringLiteral(") (HTTP) a.pdf (3)")));
    EXPECT_EQ(c->attachments().label(), QStringLiteral("Attachment: %1  Documents").arg(n));
    // Removal by field 1; the link leaves the list too.
    c->attachments().FileUploadReturn(QStringLiteral("del"), QStringLiteral("12"), QStringLiteral("1"));
    EXPECT_EQ(bar.count(), n - 1);
    bool listed = false;
    for (int i = 1; i <= c->bericht()->ole().Count(); ++i)
        listed = listed || c->bericht()->ole().OLEItem(i).contains(u";12;");
    EXPECT_FALSE(listed);
    // An id that no entry carries is ignored and the count stays.
    c->attachments().FileUploadReturn(QStringLiteral("del"), QStringLiteral("99"), QStringLiteral("1"));
    EXPECT_EQ(bar.count(), n - 1);
}

TEST_F(SurfaceParts, ANewEntryIsNumberedAboveTheHighestInUse)
{
    AttachmentBar bar;
    for (const char* f : {"a", "b", "c"})
        bar.add(QString::fromLatin1(f), QString::fromLatin1(f));
    // Leaves the numbers 1 and 3 in use. Numbering by count would hand out 3 a second time, so the
    // next entry takes the highest number plus one, 4.
    ASSERT_TRUE(bar.removeShown(QStringLiteral("b")));
    EXPECT_EQ(bar.add(QStringLiteral("d"), QStringLiteral("d")), 4);
    // Position and number part ways after a removal: the third entry carries the number 4 in both
    // key and text.
    EXPECT_EQ(bar.entry(3).key, QStringLiteral("OLELINK_4_d"));
    EXPECT_EQ(bar.entry(3).text, QStringLiteral("4) d"));
    // Only the prefix with its number is cut off, up to the second underscore. The underscore
    // within the file name has to survive.
    EXPECT_EQ(AttachmentBar::attachmentOf(QStringLiteral("OLELINK_12_c:\\x_y.pdf")), QStringLiteral("c:\\x_y.pdf"));
}

TEST_F(SurfaceParts, CountLabelFollowsTheCount)
{
    // The caption is built by a static function that has no control to ask, so the language comes
    // from the shared string table and must be set first.
    platform::ownStringTable().LangNr = 1033;
    EXPECT_EQ(AttachmentBar::labelCaption(1), QStringLiteral("Attachment: 1  Document"));
    EXPECT_EQ(AttachmentBar::labelCaption(3), QStringLiteral("Attachment: 3  Documents"));
}

TEST_F(SurfaceParts, ViewMenuOffersThePreviewForPicturesAndPdfAndOpensOthers)
{
    registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));  // the viewer, which the view menu needs
    auto c = loadedControl();
    QStringList popups;
    QObject::connect(c.get(), &ZarpMess::popupMenu, [&](const QString& m) { popups << m; });
    // The ending is compared without regard to case for PDF, so .PDF gets the menu. The preview
    // entries 0 and 1 show, and the link entries 4 and 5 stay hidden.
    c->attachments().toolbarAnhang_ButtonMenuClick(QStringLiteral("OLELINK_1_c:\\d\\b.PDF"), QStringLiteral("1) c:\\d\\b.PDF"));
    EXPECT_EQ(popups, QStringList{QStringLiteral("mnuAnsicht")});
    const auto& vm = c->attachments().viewMenu();
    EXPECT_TRUE(vm.visible[0] && vm.visible[1]);
    EXPECT_FALSE(vm.visible[4] || vm.visible[5]);
    // A link shows View and Delete only.
    c->attachments().toolbarAnhang_ButtonMenuClick(QStringLiteral("OLELINK_2_(DMS) abc"), QStringLiteral("2) (DMS) abc"));
    EXPECT_TRUE(c->attachments().viewMenu().visible[4] && c->attachments().viewMenu().visible[5]);
    EXPECT_FALSE(c->attachments().viewMenu().visible[0]);
    // Other files open at once; an upper-case .SMF is not a viewer kind.
    QStringList opened;
    // The opener is global: replace installs the recorder and hands back the one used before,
    // which is restored at the end so that later tests don't write into a list that is gone.
    auto previous = zarp::platform::DocumentOpener::replace([&](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
    popups.clear();
    // Three files that bypass the menu. Unlike PDF, the ending SMF is recognised only in its own
    // case, and a png goes straight to the opener too.
    for (const char* name : {"note.txt", "foto.png", "b.SMF"}) {
        const QString doc = path(QString::fromLatin1(name));
        writeBytes(doc, "x");
        c->attachments().toolbarAnhang_ButtonMenuClick(QStringLiteral("OLELINK_3_") + doc, QStringLiteral("3) ") + doc);
    }
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_EQ(opened, (QStringList{path(QStringLiteral("note.txt")), path(QStringLiteral("foto.png")), path(QStringLiteral("b.SMF"))}));
    zarp::platform::DocumentOpener::replace(previous);
}

TEST_F(SurfaceParts, AnAttachmentReadWithTheReportOpensAtOnce)
{
    auto c = loadedControl();
    const QString doc = path(QStringLiteral("received.txt"));
    writeBytes(doc, "x");
    // As the report-file reader adds an OLE= line.
    c->TransData(QStringLiteral("OLE=") + doc);
    const auto& bar = c->attachments().bar();
    // Fatal on purpose, because the next line reads the last entry and there must be one.
    ASSERT_GE(bar.count(), 1);
    const auto entry = bar.entry(bar.count());
    QStringList opened;
    auto previous = zarp::platform::DocumentOpener::replace([&](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
    // Has to exist before the click, so that a question asked on the way to opening the file would
    // be recorded.
    zarp::testing::TestPrompter prompter;
    c->attachments().toolbarAnhang_ButtonMenuClick(entry.key, entry.text);
    EXPECT_EQ(opened, QStringList{doc});
    EXPECT_TRUE(prompter.seen().isEmpty()) << "no question before it opens";
    zarp::platform::DocumentOpener::replace(previous);
}

TEST_F(SurfaceParts, CadFileEventAddsTheFilesBeforeTheLastCaret)
{
    auto c = loadedControl();
    const int16_t before = c->bericht()->ole().Count();
    // Attachments are still switched off, so the files are dropped and not kept for later;
    // OLE_Event below switches them on.
    c->attachments().HxCAD_OCX_ObjectEvent(QStringLiteral("SendCADFile"), {QStringLiteral("a.dxf^b.dxf^")});
    EXPECT_EQ(c->bericht()->ole().Count(), before) << "attachments off";
    c->OLE_Event();
    // The event name is compared with its case, so this spelling adds nothing even with
    // attachments on.
    c->attachments().HxCAD_OCX_ObjectEvent(QStringLiteral("sendcadfile"), {QStringLiteral("a.dxf^b.dxf^")});
    EXPECT_EQ(c->bericht()->ole().Count(), before);
    // A caret ends a file name, it doesn't merely separate two. Without the last caret b.dxf is
    // unfinished and only a.dxf is added, whereas the next call ends both names and adds two,
    // three in all.
    c->attachments().HxCAD_OCX_ObjectEvent(QStringLiteral("SendCADFile"), {QStringLiteral("a.dxf^b.dxf")});
    EXPECT_EQ(c->bericht()->ole().Count(), before + 1);
    c->attachments().HxCAD_OCX_ObjectEvent(QStringLiteral("SendCADFile"), {QStringLiteral("c.dxf^d.dxf^")});
    EXPECT_EQ(c->bericht()->ole().Count(), before + 3);
    EXPECT_EQ(c->attachments().bar().entry(c->attachments().bar().count()).text, QStringLiteral("%1) d.dxf").arg(before + 3));
    EXPECT_TRUE(c->attachments().labelShown());
}

TEST_F(SurfaceParts, EnclosureBoxTakesTheLeadingNumberHalfToEven)
{
    auto c = loadedControl();
    // A half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Text without a leading
    // number gives 0, text after the number is ignored, and 99999 is held at 32767, the largest
    // value the 16-bit page count can take.
    const struct {
        const char* text;
        int16_t pages;
    } rows[] = {{"2,5", 2}, {"2.5", 2}, {"3.5", 4}, {"abc", 0}, {"7 pages", 7}, {"99999", 32767}};
    for (const auto& row : rows) {
        c->attachments().txtAnlagen_Change(QString::fromLatin1(row.text));
        EXPECT_EQ(c->bericht()->Anlagen(), row.pages) << row.text;
    }
}

// --- catalog and help requests ------------------------------------------------------------

namespace {
// Takes the arguments by value, so a test can pass a braced list or a temporary, and a change the
// handler makes to them stays in this copy.
void maskSays(ZarpMess& c, const char* name, com::Args args) { c.maskEvent(QString::fromLatin1(name), args); }
// Wraps texts as variants in the given order, for requests whose arguments are all strings. Events
// with numbers build their list by hand, because the type matters there.
com::Args strings(std::initializer_list<QString> s)
{
    com::Args a;
    for (const QString& v : s)
        a.push_back(vb::Variant(v));
    return a;
}
}  // namespace

TEST_F(SurfaceParts, MaskEventsReachThePartThatOwnsThemByTheirWholeName)
{
    auto c = loadedControl();
    // Something must be attached first, or the ignored events and the clearing one would look
    // alike.
    c->attachments().DMSReturn(QStringLiteral("init"), QStringLiteral("doc"), QStringLiteral("1"));
    ASSERT_GE(c->attachments().bar().count(), 1);
    // Another case or an unknown name does nothing.
    maskSays(*c, "oleclear", {});
    maskSays(*c, "NoSuchEvent", {});
    EXPECT_GE(c->attachments().bar().count(), 1);
    EXPECT_TRUE(events.isEmpty());

    // Clearing has to reach the report's list, the bar, the count and the label together, since
    // each is kept separately.
    maskSays(*c, "OLEClear", {});
    EXPECT_EQ(c->bericht()->ole().Count(), 0);
    EXPECT_EQ(c->attachments().bar().count(), 0);
    EXPECT_EQ(c->attachments().anzAnhang(), 0);
    EXPECT_FALSE(c->attachments().labelShown());

    // The value capture opens on the evaluation column and the first measured value only.
    const model::TeilBericht* tb = c->bericht()->zrpZarp()->teilBericht(2);
    // The event counts columns one higher than SymPosi. The two assertions below stop the test if
    // a symbol isn't found at a position above 0, since the table would then check the wrong
    // columns.
    const int16_t ok = int16_t(tb->SymPosi(QStringLiteral("ok")) + 1), ist1 = int16_t(tb->SymPosi(QStringLiteral("ist1")) + 1);
    ASSERT_GT(ok, 1);
    ASSERT_GT(ist1, 1);
    const struct {
        int16_t column;
        bool capture;
    } columns[] = {{ok, true}, {1, false}, {ist1, true}, {int16_t(ist1 + ok), false}};
    // Expected values alternate between true and false, so the flag must be set and cleared again
    // at each step; one left over from the row before would fail.
    for (const auto& k : columns) {
        maskSays(*c, "Bewertung", {vb::Variant(int16_t(2)), vb::Variant(k.column)});
        EXPECT_EQ(mask.messWertErfassung, k.capture) << k.column;
    }

    // Ctrl+D in the mask offers the upload menu in upload mode.
    QStringList popups;
    QObject::connect(c.get(), &ZarpMess::popupMenu, [&](const QString& m) { popups << m; });
    // Upload mode is a shared host setting that decides which menu the mask's request opens, so it
    // must be on before the event.
    foundation::lib<foundation::HostModes>().UploadModus = true;
    maskSays(*c, "doculinking", {});
    EXPECT_EQ(popups, QStringList{QStringLiteral("mnuFileUpload")});
}

TEST_F(SurfaceParts, GuardedRequestsReleaseForAHostWithoutTheHandshake)
{
    auto c = loadedControl();
    // The host here never announced the handshake and so would never call Sync. The guard has to
    // release itself after each request, or the second catalog call would be lost.
    maskSays(*c, "KataFest", strings({QStringLiteral("farben"), QStringLiteral("farbe"), QStringLiteral("rot")}));
    maskSays(*c, "KataFest", strings({QStringLiteral("farben"), QStringLiteral("farbe"), QStringLiteral("blau")}));
    EXPECT_EQ(events, (QStringList{QStringLiteral("KatAufruf(farben, farbe, rot, 2, 0, 0, 0)"),
                                   QStringLiteral("KatAufruf(farben, farbe, blau, 2, 0, 0, 0)")}));
    EXPECT_FALSE(c->m_bSync);
    events.clear();
    // The command names no field, so the help request is built from the field that is current at
    // this moment, with 0 as its second argument.
    c->DoCommand(QStringLiteral("HELP"));
    EXPECT_EQ(events, QStringList{QStringLiteral("GetHelp(%1, 0)").arg(c->aktFeldSym())});
}

TEST_F(SurfaceParts, GuardHoldsUntilSyncForAHostWithTheHandshake)
{
    auto c = loadedControl();
    // This event marks the host as one that knows the handshake. From here on a guarded request
    // keeps m_bSync set until Sync arrives.
    c->ServerVersion_Event();
    com::Args help{vb::Variant(QStringLiteral("l_name")), vb::Variant(int16_t(2))};
    c->maskEvent(QStringLiteral("GetHelp"), help);
    EXPECT_TRUE(c->m_bSync);
    // Both this request and the button click below come while the help request is still open, so
    // neither reaches the host and events keeps its single entry.
    maskSays(*c, "KataDBTeileSuch", strings({QStringLiteral("teile"), QStringLiteral("a^b^"), QStringLiteral("x")}));
    com::Args but{vb::Variant(int16_t(2)), vb::Variant(int16_t(1)), vb::Variant(int16_t(3)), vb::Variant(QString()),
                  vb::Variant(QStringLiteral("T")), vb::Variant(QStringLiteral("text"))};
    c->maskEvent(QStringLiteral("ButClick"), but);
    EXPECT_EQ(events, QStringList{QStringLiteral("GetHelp(l_name, 2)")});
    c->Sync();
    // The same request as before now passes, and takes the guard for itself in turn. The fourth
    // argument of KatAufruf tells the kinds of request apart: 3 here, 2 for a fixed catalog, 6 for
    // the memo one below.
    maskSays(*c, "KataDBTeileSuch", strings({QStringLiteral("teile"), QStringLiteral("a^b^"), QStringLiteral("x")}));
    EXPECT_EQ(events.last(), QStringLiteral("KatAufruf(teile, a^b^, x, 3, 0, 0, 0)"));
    // Unguarded requests go through while the step is open.
    maskSays(*c, "KataAufrufMemo", strings({QStringLiteral("Skizze"), QStringLiteral("bem"), QStringLiteral("v")}));
    EXPECT_EQ(events.last(), QStringLiteral("KatAufruf(Skizze, bem, v, 6, 0, 0, 0)"));
}

TEST_F(SurfaceParts, DatabaseCatalogAnnouncesTheOriginOnceAndSendsThePieces)
{
    auto c = loadedControl();
    ASSERT_TRUE(c->hostVersion().accepted);
    // One character over the piece size: 4097 splits into 4096 and 1. The header travels ahead in
    // SendData pieces, and the catalog call then carries only the marker Hx_KATADB_TCPIP in its
    // place, so the pieces must come first.
    const QString header(4097, u'h');
    maskSays(*c, "KataDB", strings({QStringLiteral("kat"), QStringLiteral("l_name"), header}));
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[0], QStringLiteral("VarCommand(200, )"));
    EXPECT_EQ(events[1], QStringLiteral("SendData(Hx_KATADB_TCPIP=") + QString(4096, u'h') + u')');
    EXPECT_EQ(events[2], QStringLiteral("SendData(Hx_KATADB_TCPIP=h)"));
    EXPECT_EQ(events[3], QStringLiteral("KatAufruf(kat, l_name, Hx_KATADB_TCPIP, 1, 0, 0, 0)"));
    events.clear();
    // Exactly 4096 fits one piece, and no empty second one may follow. The origin was announced by
    // the first request, so only SendData and KatAufruf remain.
    maskSays(*c, "KataDB", strings({QStringLiteral("kat"), QStringLiteral("l_b_nr"), QString(4096, u'h')}));
    EXPECT_EQ(events.size(), 2) << "one piece, no second announcement";
}

TEST_F(SurfaceParts, ArticleCatalogAnnouncesTheChosenAndTheSavedOrigin)
{
    auto c = loadedControl();
    foundation::lib<foundation::HostModes>().FpartModus = true;
    c->catalog().setHerkunft(5);
    // The origin chosen for this call, 1, is announced before the request and the saved one, 5,
    // after it, so the host ends up with the saved origin again. The article's three texts are
    // joined by carets into one argument.
    c->catalog().ArtikelKat(1, QStringLiteral("A1"), QStringLiteral("Welle"), QStringLiteral("3"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("VarCommand(201, )"), QStringLiteral("KatAufruf(artsel, , A1^Welle^3, 7, 0, 0, 0)"),
                                   QStringLiteral("VarCommand(206, )")}));
    EXPECT_EQ(c->catalog().herkunft(), 5);
}

TEST_F(SurfaceParts, SketchCatalogInsertsThePictureOnlyForTheExactName)
{
    auto c = loadedControl();
    const QString picture = path(QStringLiteral("skizze.png"));
    // A real picture file is needed, because the sketch loads it and the check below asks for an
    // image that isn't null.
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(picture));
    // Stands in for the file dialog. It answers with the picture only when the preset is empty, so
    // the test also proves that the empty third argument arrives there.
    c->sketch().dialogs.skizze = [&](const QString& preset) { return preset.isEmpty() ? picture : QString(); };
    maskSays(*c, "KataAufruf", strings({QStringLiteral("skizze"), QStringLiteral("skizze"), QString()}));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(c->sketch().skizze().isNull());
    EXPECT_TRUE(calls.calls.contains(QStringLiteral("SetFeld(skizze,%1)").arg(picture)));
}

TEST_F(SurfaceParts, EvaluationButtonsOpenTheirDialogOrGoToTheHost)
{
    auto c = loadedControl();
    // Sends the mask's button event for one fixed cell, 2, 3, 5 with the text "alt"; only the last
    // argument, the catalog name, decides which dialog opens or whether the host is asked.
    auto click = [&](const QString& kat) {
        com::Args a{vb::Variant(int16_t(2)), vb::Variant(int16_t(3)), vb::Variant(int16_t(5)), vb::Variant(QStringLiteral("alt")),
                    vb::Variant(QStringLiteral("T")), vb::Variant(kat)};
        c->maskEvent(QStringLiteral("ButClick"), a);
    };
    // The text dialog: the column's length and the cell's text, edited.
    mask.colLengths[{2, 4}] = 6;
    QString textAsked;
    // The showers run in place of the modal dialogs, which would otherwise wait for a user. They
    // are static and capture locals of this test, so they have to be reset before it ends.
    dialogs::frmExtraCharInput::setShower([&](dialogs::frmExtraCharInput& d) {
        textAsked = QString::number(d.m_nMaxLength) + u' ' + d.m_strText;
        d.setBox(d.text() + u'+', 4, 0);
        d.ok();
    });
    dialogs::frmFormat::setShower([](dialogs::frmFormat& format) {
        format.setText(QStringLiteral("0.00"));
        format.accept();
    });
    // The pick list of the verdicts: the second entry.
    QStringList verdicts;
    dialogs::frmKatalog::setShower([&](dialogs::frmKatalog& list) {
        verdicts = list.entries();
        // The list counts from 0, so 1 is the second verdict, "rej.".
        list.select(1);
        list.choose();
    });
    click(QStringLiteral("TEXT"));
    click(QStringLiteral("form"));
    click(QStringLiteral("ergebnis"));  // stand-alone: the pick list, in the current language's words
    const QStringList cells = calls.calls.filter(QStringLiteral("SetScrollCell"));
    EXPECT_EQ(cells, (QStringList{QStringLiteral("SetScrollCell(2,3,5,alt+)"), QStringLiteral("SetScrollCell(2,3,5,0.00)"),
                                  QStringLiteral("SetScrollCell(2,3,5,rej.)")}));
    EXPECT_EQ(verdicts, (QStringList{QStringLiteral("appr."), QStringLiteral("rej.")}));
    EXPECT_EQ(textAsked, QStringLiteral("6 alt"));
    // A cancelled text dialog leaves the cell.
    dialogs::frmExtraCharInput::setShower([](dialogs::frmExtraCharInput& d) { d.setBox(QStringLiteral("neu"), 3, 0); });
    click(QStringLiteral("text"));
    EXPECT_EQ(calls.calls.filter(QStringLiteral("SetScrollCell")).size(), 3);
    dialogs::frmExtraCharInput::setShower({});
    dialogs::frmKatalog::setShower({});
    dialogs::frmFormat::setShower({});
    EXPECT_TRUE(events.isEmpty());
    // The ending .kat makes this a catalog request of kind 4, and the cell 2, 3, 5 takes the place
    // of the three zeros other requests send. The texts in between are not checked.
    click(QStringLiteral("pruef.kat"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("KatAufruf(pruef.kat, ")));
    EXPECT_TRUE(events[0].endsWith(QStringLiteral(", 4, 2, 3, 5)")));
    events.clear();
    // The ending is recognised in lower case only. Written as .KAT the click is passed on to the
    // host unchanged as ButClick.
    click(QStringLiteral("pruef.KAT"));
    EXPECT_EQ(events, QStringList{QStringLiteral("ButClick(2, 3, 5, alt, T, pruef.KAT)")});
    // Embedded in a host, "ergebnis" goes to the host.
    model::controlSession().StandAlone = false;
    events.clear();
    click(QStringLiteral("ergebnis"));
    EXPECT_EQ(events, QStringList{QStringLiteral("ButClick(2, 3, 5, alt, T, ergebnis)")});
}

TEST_F(SurfaceParts, CheckAllWalkFillsBothListsInStep)
{
    auto c = loadedControl();
    // Each row sends its value and its characteristic as two separate events. Both lists must grow
    // by one per row, since the entries belong together by index alone.
    for (int row = 1; row <= 3; ++row) {
        maskSays(*c, "CheckModeAlleArray", strings({QStringLiteral("v%1").arg(row)}));
        maskSays(*c, "MerkmalArray", strings({QStringLiteral("%1^M%1^").arg(row)}));
    }
    EXPECT_EQ(c->measuredValues().pruefAnzahl(), 3);
    EXPECT_EQ(c->measuredValues().pruefTexte(), (QStringList{QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v3")}));
    EXPECT_EQ(c->measuredValues().merkmalTexte().value(2), QStringLiteral("3^M3^"));
    com::Args end{vb::Variant(int16_t(2)), vb::Variant(int16_t(1)), vb::Variant(int16_t(8))};
    try {
        c->maskEvent(QStringLiteral("CheckModeAlle"), end);
    } catch (...) {
        // The measured-values view is not there yet.
    }
    // The column, the third argument, has to be recorded whether or not the handler threw, so it
    // must be stored before the step that can fail.
    EXPECT_EQ(c->measuredValues().pruefSpalte(), 8);
}

TEST_F(SurfaceParts, DesignerListsClicksWithTheFocusedFieldAndIsOffOnTheDesktop)
{
    auto c = shownControl();
    // The first two flags together switch the designer on; with the first alone, as in the loop
    // below, a click is listed. The switching click itself is not listed, which is why three rows
    // are expected and not four.
    c->formView().picFormular_MouseUp(300, 450, true, true, false);
    ASSERT_TRUE(c->formView().designerOn());
    EXPECT_TRUE(at(*c, "frmDesigner").visible);
    for (int i = 1; i <= 3; ++i)
        c->formView().picFormular_MouseUp(100 * i, 200 * i, true, false, false);
    ASSERT_EQ(c->formView().designerRows().size(), 3);
    // A row holds its number, both coordinates and the focused field, which is empty here because
    // no field has the focus.
    EXPECT_EQ(c->formView().designerRows()[2], (QStringList{QStringLiteral("3"), QStringLiteral("300"), QStringLiteral("600"), QString()}));
    // Xm and Ym are distances from the last listed click at 300, 600: 350 - 300 = 50 and 640 - 600
    // = 40.
    c->formView().picFormular_MouseMove(350, 640);
    EXPECT_EQ(c->formView().designerX(), QStringLiteral("X=350 Xm=50"));
    EXPECT_EQ(c->formView().designerY(), QStringLiteral("Y=640 Ym=40"));
    // The frame changes sides on a mouse down.
    const int32_t right = at(*c, "frmDesigner").left;
    c->formView().frmDesigner_MouseDown();
    EXPECT_EQ(at(*c, "frmDesigner").left, 0);
    c->formView().frmDesigner_MouseDown();
    EXPECT_EQ(at(*c, "frmDesigner").left, right);
    c->formView().txtNoDesigner_Click();
    EXPECT_FALSE(c->formView().designerOn());
    // On the desktop the picture's mouse-up does nothing at all.
    c->setZarpwinapp(true);
    // With all three flags set, neither the designer nor the splitter bar may appear.
    c->formView().picFormular_MouseUp(300, 450, true, true, true);
    EXPECT_FALSE(c->formView().designerOn());
    EXPECT_FALSE(c->splitterBarShown());
}
