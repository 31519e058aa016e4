/*
 * Checks the attachment form against a report's attachment list, mostly without a window. A test
 * creates files in a temporary folder, adds them to report.ole(), hands the report to the form and
 * calls Work, which lays the attachments out as tiles. Later changes stay in the tiles until
 * accept writes them back to the report. The tiles() list counts from 0, while deleteTile,
 * openTile and the window's tile and marker count from 1, as the report's own list does.
 */
#include "reportlib/dialogs/frmOLE_Objekte.h"
#include "reportlib/dialogs/ui/AnhangDialog.h"

#include "common/MessModuleDocuments.h"
#include "platform/ui/DocumentOpener.h"
#include "platform/testsupport/TestPrompter.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportSession.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using zarp::dialogs::AnhangDialog;
using zarp::dialogs::frmOLE_Objekte;
using Answer = zarp::platform::Prompter::Answer;

namespace {

class AnhangTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    zarp::model::Bericht report{nullptr};

    void SetUp() override
    {
        // Library state and the stand-alone flag are global. Some tests switch them, so a test has
        // to start from known values whatever ran before it.
        zarp::foundation::resetLibraryState();
        zarp::model::setStandAlone(false);
    }
    void TearDown() override
    {
        // Runs even when an ASSERT has left the test body early, so changed modes do not reach the
        // next test.
        zarp::foundation::resetLibraryState();
        zarp::model::setStandAlone(false);
    }
    /// A file of the test folder, created.
    QString file(const QString& name)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        // Opening for writing creates the file; the data is flushed and the handle closed when f
        // leaves scope at the return.
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return p;
    }
    // The report's attachments as "path|alias" in list order, so that one comparison covers order,
    // paths and aliases together.
    QStringList listed()
    {
        QStringList out;
        for (int i = 1; i <= report.ole().Count(); ++i)
            out << report.ole().OLEItem(i) + u'|' + report.ole().OLEItemAlias(i);
        return out;
    }
};

TEST_F(AnhangTest, ThirtyAttachmentsFillTwentyFourPlacesAndAcceptKeepsAllThirty)
{
    QStringList paths;
    for (int i = 1; i <= 30; ++i) {
        paths << file(QStringLiteral("a%1.pdf").arg(i));
        report.ole().AddOLE(paths.last(), QStringLiteral("alias %1").arg(i));
    }
    zarp::testing::TestPrompter prompter;
    // Has to be queued before Work, because the message about the exceeded maximum comes up while
    // the tiles are being filled.
    prompter.answerMessage(Answer::Ok);
    frmOLE_Objekte d{zarp::platform::Prompter::installed()};
    d.berBericht = &report;
    d.Work();
    ASSERT_EQ(d.anzahlObjekte(), 24);
    // Places are filled row by row, seven to a row, with columns 1415 and rows 965 apart. For k =
    // 23 the column is 23 % 7 = 2 and the row 23 / 7 = 3, which gives left 3030 and top 3095.
    const int lefts[] = {200, 1615, 3030, 4445, 5860, 7275, 8690};
    const int tops[] = {200, 1165, 2130, 3095};
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(d.tiles()[size_t(k)].left, lefts[k % 7]);
        EXPECT_EQ(d.tiles()[size_t(k)].top, tops[k / 7]);
        EXPECT_TRUE(d.tiles()[size_t(k)].visible);
    }
    // Six files find no place (30 - 24), yet the user is told once and not once per file.
    ASSERT_EQ(prompter.seen().size(), 1);
    EXPECT_EQ(prompter.seen()[0].text, QStringLiteral("Maximum number of objects exceeded."));
    d.accept();
    EXPECT_EQ(d.m_iResult, 1);
    ASSERT_EQ(report.ole().Count(), 30);
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(report.ole().OLEItem(i), paths[i - 1]);
    // The shown ones now carry their path as alias; the others kept theirs.
    EXPECT_EQ(report.ole().OLEItemAlias(1), paths[0]);
    EXPECT_EQ(report.ole().OLEItemAlias(30), QStringLiteral("alias 30"));
    // "Delete all" takes the ones without a place too.
    prompter.answerMessage(Answer::Ok).answerMessage(Answer::Yes);
    // The two answers queued above are used in order: Ok for the maximum message in Work, then Yes
    // for the question in deleteAll.
    frmOLE_Objekte again{zarp::platform::Prompter::installed()};
    again.berBericht = &report;
    again.Work();
    again.deleteAll();
    again.accept();
    EXPECT_EQ(report.ole().Count(), 0);
}

TEST_F(AnhangTest, ADeletedPlaceInTheMiddleIsReusedAndAcceptLeavesNoGap)
{
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        paths << file(QStringLiteral("f%1.txt").arg(i));
        report.ole().AddOLE(paths.last(), {});
    }
    frmOLE_Objekte d{zarp::platform::Prompter::installed()};
    d.berBericht = &report;
    d.Work();
    // A copy, not a reference: the position has to be kept as it was before the tile is deleted
    // and reused.
    const auto place3 = d.tiles()[2];
    d.deleteTile(3);
    // The count stays at 5 although place 3 is now empty: it tells the highest place in use, not
    // the number of files. Deleting place 5 further down does lower it to 4.
    EXPECT_EQ(d.anzahlObjekte(), 5);
    EXPECT_FALSE(d.tiles()[2].visible);
    EXPECT_TRUE(d.anhangGeaendert());
    {
        // A second form on the same report. The deletion in d was not accepted, so this one still
        // finds five attachments and its place 3 is again the third file. The aliases were added
        // empty and come back as the paths.
        frmOLE_Objekte copy(zarp::platform::Prompter::installed());  // Accept right after the deletion
        copy.berBericht = &report;
        copy.Work();
        copy.deleteTile(3);
        copy.accept();
        EXPECT_EQ(listed(), (QStringList{paths[0] + u'|' + paths[0], paths[1] + u'|' + paths[1], paths[3] + u'|' + paths[3],
                                         paths[4] + u'|' + paths[4]}));
    }
    const QString added = file(QStringLiteral("new.txt"));
    // The gap at place 3 is filled before place 6 is opened, so the count does not grow. The form
    // d works on its own tiles, although the report has meanwhile been rewritten with four
    // attachments.
    ASSERT_TRUE(d.AddObjekt(added));
    EXPECT_EQ(d.anzahlObjekte(), 5);
    EXPECT_EQ(d.tiles()[2].path, added);
    EXPECT_EQ(d.tiles()[2].left, place3.left);
    EXPECT_EQ(d.tiles()[2].top, place3.top);
    // Deleting the last one frees its place: the next file goes there.
    d.deleteTile(5);
    EXPECT_EQ(d.anzahlObjekte(), 4);
    ASSERT_TRUE(d.AddObjekt(file(QStringLiteral("last.txt"))));
    // Place 5 has index 4: column 4 % 7 = 4 gives 5860, row 4 / 7 = 0 gives 200.
    EXPECT_EQ(d.tiles()[4].left, 5860);
    EXPECT_EQ(d.tiles()[4].top, 200);
}

TEST_F(AnhangTest, AMissingFileShowsAQuestionMarkAndStaysAttached)
{
    const QString there = file(QStringLiteral("there.pdf"));
    const QString missing = dir.filePath(QStringLiteral("gone.pdf"));
    report.ole().AddOLE(there, {});
    report.ole().AddOLE(missing, {});
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok).answerMessage(Answer::Ok);
    frmOLE_Objekte d{zarp::platform::Prompter::installed()};
    d.berBericht = &report;
    d.Work();
    ASSERT_GE(prompter.seen().size(), 1);
    EXPECT_EQ(prompter.seen()[0].text, QStringLiteral("File: '%1' not found.").arg(missing));
    // Index 1 is place 2, the missing file; the file that exists has place 1 and gets no marker.
    const auto& t = d.tiles()[1];
    EXPECT_TRUE(t.marker);
    // In spite of this tag the attachment is kept: after OK the report still holds both entries.
    EXPECT_EQ(t.tag, QStringLiteral("delete"));
    // Centred on its tile.
    EXPECT_EQ(t.markerLeft, t.left + frmOLE_Objekte::kTileWidth / 2 - frmOLE_Objekte::kMarkerWidth / 2);
    EXPECT_FALSE(d.tiles()[0].marker);
    {
        // The window works on d by reference, so d has to outlive it; the block closes the window
        // before the outcome is read from d.
        AnhangDialog w(d);
        ASSERT_NE(w.marker(2), nullptr);
        EXPECT_EQ(w.marker(2)->text(), QStringLiteral("?"));
        EXPECT_EQ(w.marker(2)->toolTip(), missing);
        EXPECT_EQ(w.marker(1), nullptr);
        ASSERT_NE(w.tile(1), nullptr);
        EXPECT_EQ(w.tile(1)->text(), QStringLiteral("there.pdf"));
        // Goes through the window's own button, so m_iResult 1 below shows that OK reaches the
        // form's accept.
        w.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    }
    EXPECT_EQ(d.m_iResult, 1);
    EXPECT_EQ(report.ole().Count(), 2);
    EXPECT_EQ(report.ole().OLEItem(2), missing);
    // Adding a missing file is refused.
    frmOLE_Objekte e{zarp::platform::Prompter::installed()};
    e.berBericht = &report;
    // The extra letter makes a path that was not created. The refusal does not depend on Work
    // having run.
    EXPECT_FALSE(e.AddObjekt(missing + u'x'));
}

TEST_F(AnhangTest, JoinedPathsKeepOneSeparator)
{
    // Backslashes are doubled once more by the C++ literals, so the first input really holds two
    // separators after the colon. A leading pair of backslashes introduces a server name and has
    // to survive, whereas a leading pair of slashes shrinks to one.
    const struct {
        const char* name;
        QString in, out;
    } cases[] = {
        {"drive root", "C:\\\\Anlagen.pdf", "C:\\Anlagen.pdf"},
        {"folder", "C:\\Zarp\\\\x.pdf", "C:\\Zarp\\x.pdf"},
        {"network path", "\\\\server\\share\\x.pdf", "\\\\server\\share\\x.pdf"},
        {"local root", "//x.pdf", "/x.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frmOLE_Objekte::normalised(c.in), c.out);
    }
    // A file picked in a folder given with its trailing separator.
    const QString f = file(QStringLiteral("root.pdf"));
    frmOLE_Objekte d{zarp::platform::Prompter::installed()};
    d.berBericht = &report;
    // The form accepts files without Work and starts at place 1. The result must equal f exactly,
    // with no second slash between folder and name.
    ASSERT_TRUE(d.addFromFileList(dir.path() + u'/', QStringLiteral("root.pdf")));
    EXPECT_EQ(d.tiles()[0].path, f);
    EXPECT_TRUE(d.anhangGeaendert());
}

TEST_F(AnhangTest, DocumentManagementLinksAreNotShownAndStayInFront)
{
    // The mode is part of the shared library state, not of the form, and is set before Work
    // decides what gets a tile.
    zarp::foundation::lib<zarp::foundation::HostModes>().DMSModus = true;
    const QString a = file(QStringLiteral("a.pdf"));
    report.ole().AddOLE(a, {});
    report.ole().AddOLE(QStringLiteral("(DMS) 4711"), QStringLiteral("(DMS) Drawing 4711"));
    report.ole().AddOLE(QStringLiteral("https://x/1"), QStringLiteral("(HTTP) Spec"));
    frmOLE_Objekte d{zarp::platform::Prompter::installed()};
    d.berBericht = &report;
    d.Work();
    // Three attachments but one tile. The second link is recognisable by its alias alone, since
    // its path is an ordinary web address.
    ASSERT_EQ(d.anzahlObjekte(), 1);
    d.accept();
    // The file was added first but comes back last: accept puts the links in front in their old
    // order, with their aliases unchanged, and then the shown files with their path as alias.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("(DMS) 4711|(DMS) Drawing 4711"), QStringLiteral("https://x/1|(HTTP) Spec"), a + u'|' + a}));
    // The remembered flag has to be false here even though the form was accepted.
    EXPECT_FALSE(zarp::foundation::lib<zarp::foundation::DialogMemory>().AnlagenDialogOK);
}

TEST_F(AnhangTest, StandAloneOffersOnlyCancelAndLockedRefusesAccept)
{
    const QString a = file(QStringLiteral("a.pdf"));
    report.ole().AddOLE(a, {});
    // The names stand in the order that sort gives, capitals before small letters, because the
    // names found are sorted before they are compared.
    const QStringList all{QStringLiteral("Dir"),    QStringLiteral("Drive"),     QStringLiteral("File"),     QStringLiteral("Frame"),
                          QStringLiteral("OLEObject1"), QStringLiteral("btnCancel"), QStringLiteral("btnOK"), QStringLiteral("cmdClear"),
                          QStringLiteral("cmdNetzLaufwerk")};
    const struct {
        const char* name;
        bool standAlone, locked;
        QStringList usable;
        bool deleteKeyWorks;
    } cases[] = {
        {"stand-alone", true, false, {QStringLiteral("btnCancel")}, false},
        {"locked", false, true, {QStringLiteral("Frame"), QStringLiteral("OLEObject1"), QStringLiteral("btnCancel")}, true},
        {"editable", false, false, all, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag and the lock are set before Work and before the window is built, so both see
        // the mode of the case.
        zarp::model::setStandAlone(c.standAlone);
        frmOLE_Objekte d{zarp::platform::Prompter::installed()};
        d.berBericht = &report;
        d.m_bGespert = c.locked;
        d.Work();
        AnhangDialog w(d);
        QStringList usable;
        // Walks through the whole widget tree and picks the listed names. isEnabled is also false
        // when a parent is disabled, so this tells what the user can really operate.
        for (auto* part : w.findChildren<QWidget*>())
            if (all.contains(part->objectName()) && part->isEnabled())
                usable << part->objectName();
        usable.sort();
        // Compared as standard strings so that a failure prints readable names.
        EXPECT_EQ(usable.join(u' ').toStdString(), c.usable.join(u' ').toStdString());
        // The rest tests the refusal of accept, which does not apply where OK is usable; accepting
        // there would also write to the report shared by the cases.
        if (c.usable.contains(u"btnOK"))
            continue;
        w.accept();
        EXPECT_EQ(d.m_iResult, 0);
        d.deleteTile(1);
        // A locked report still lets a tile be deleted in the form, stand-alone mode does not.
        // Since accept was refused in both, the report keeps its one attachment.
        EXPECT_EQ(d.anhangGeaendert(), c.deleteKeyWorks);
    }
    EXPECT_EQ(report.ole().Count(), 1);
}

TEST_F(AnhangTest, AFileOfTheReportOpensAtOnce)
{
    const QString a = file(QStringLiteral("a.pdf"));
    report.ole().AddOLE(a, {});
    QList<QUrl> opened;
    // Returns the opener used so far, which the last line puts back. The replacement refers to the
    // local list opened and must not be called after the test has ended.
    auto previous = zarp::platform::DocumentOpener::replace([&](const QUrl& u) {
        opened << u;
        return true;
    });
    zarp::testing::TestPrompter prompter;
    frmOLE_Objekte d{zarp::platform::Prompter::installed()};
    d.berBericht = &report;
    d.Work();
    d.openTile(1, false);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), a);
    EXPECT_TRUE(prompter.seen().isEmpty()) << "no question before it opens";
    // A drawing goes to the drawing window, view-only.
    const QString drawing = file(QStringLiteral("part.DXF"));
    // The capital extension matters: DXF has to be taken for a drawing whatever its case.
    QStringList drawn;
    d.drawingOpener = [&](const QString& p) { drawn << p; };
    ASSERT_TRUE(d.AddObjekt(drawing));
    // The first call allows the drawing window, the second does not, so exactly one path arrives
    // in drawn.
    d.openTile(2, true);
    d.openTile(2, false);  // no viewer: the double click leaves it
    EXPECT_EQ(drawn, QStringList{drawing});
    zarp::platform::DocumentOpener::replace(previous);
}

}  // namespace
