// The drawing imports on a report file engine of the sample report: a
// drawing or picture imported into the drawing part report, or an attached
// drawing stamped again; the drawing window (on the real viewer library) is
// worked by a script in place of the user.
#include "CadImportTestHost.h"

#include "platform/com/ClassFactory.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/Conversions.h"
#include "ScriptedCadWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>

#include <functional>

using namespace zarp;
using namespace zarp::cadimport::testenv;
using Answer = platform::Prompter::Answer;

namespace {

const QString kDxf = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/dxf/tests/fixtures/r2000.dxf");
const QString kIges = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/iges/tests/fixtures/coordinates.igs");

/// The engine's parts in a test of its own stores, where the viewer library is registered.
class IsolatedReportFile : public zarp::testing::IsolatedTest, public model::testenv::ReportFileParts {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        model::testenv::freshLibrary();
        setUpEngine();
    }
    void TearDown() override
    {
        foundation::resetLibraryState();
        model::resetModelState();
        QLocale::setDefault(QLocale::c());
        IsolatedTest::TearDown();
    }
};

using Line = cadimport::testenv::DrawingLine;

class DrawingImport : public CadImportOn<IsolatedReportFile> {
protected:
    std::shared_ptr<ScriptedCadWindow> window = std::make_shared<ScriptedCadWindow>();
    /// What the user does in the drawing window; without one it is cancelled.
    std::function<void(cadimport::frmCAD&)>& user = window->user;
    int& windows = window->windows;
    /// The balloon numbers the window showed when it opened.
    QStringList& shownBalloons = window->shownBalloons;

    void SetUp() override
    {
        CadImportOn::SetUp();
        registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
        // Lines read while the viewer is there keep their drawing places.
        engine.settings().cadRecords = true;
        load(QStringLiteral("zeichnung_merkmale.bfr"));
        cadimport::CadImport::setPresenter(window);
    }
    void TearDown() override
    {
        cadimport::CadImport::setPresenter(nullptr);
        com::ClassFactory::instance().freeUnusedLibraries();
        CadImportOn::TearDown();
    }

    QList<Line> lines() const { return drawingLines(teil()); }
    QStringList drawingsOfLines() const { return drawingsOf(lines()); }
    /// A copy of a fixture under the test's folder.
    QString copy(const QString& from, const QString& name) { return copyFixture(from, tmp(name)); }
    /// Imported into the drawing part report, by its extension as the import dialog hands it.
    void importFile(const QString& file)
    {
        const int before = cad.dialogsAgain;
        const QString e = QFileInfo(file).suffix().toLower();
        if (e == u"dxf")
            import().ImportDXF(file, kTeil, 0);
        else
            import().ImportIGES(file, kTeil, 0, e == u"igs" ? 0 : 1);
        dialogs = 1 + cad.dialogsAgain - before;
    }
    /// The dialogs shown: the first, and each Back from the window.
    int dialogs = 0;
    /// An attached drawing stamped again.
    void stampAgain(const QString& file) { import().ImportDXF(file, kTeil, 1); }
};

}  // namespace

// The whole road of a DXF drawing: read_all, one balloon deleted, Accept;
// stamped again from the attachment bar; the records of another drawing of
// the report stay through both runs.
TEST_F(DrawingImport, ADxfDrawingBecomesLinesWithTheirBalloonsAndCanBeStampedAgain)
{
    const QString drawing = copy(kDxf, QStringLiteral("zeichnungen/Welle.dxf"));
    ASSERT_EQ(stampRecords(), (QStringList{QStringLiteral("@Gehaeuse.dxf"), QStringLiteral("@Gehaeuse.dxf")}));
    int balloons = 0;
    user = [&](cadimport::frmCAD& w) {
        readAllBalloons(w);
        balloons = w.characteristicCount();
        deleteBalloon(w, QStringLiteral("2"));
        w.btnOK_Click();
    };
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        importFile(drawing);
        EXPECT_TRUE(prompter.allAnswered());
    }
    ASSERT_GE(balloons, 3);
    const QList<Line> after = lines();
    ASSERT_EQ(after.size(), 2 + balloons - 1);
    QStringList numbers;
    for (qsizetype i = 2; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        const Line& l = after.at(i);
        numbers << l.pos;
        EXPECT_EQ(l.drawing, u"Welle.dxf");
        EXPECT_FALSE(l.x.isEmpty());
        EXPECT_FALSE(l.y.isEmpty());
        EXPECT_NE(vb::Val(l.object), 0);
    }
    EXPECT_FALSE(numbers.contains(u"2"));
    const QString smf = tmp(QStringLiteral("zeichnungen/Welle_stempel_1.smf"));
    EXPECT_TRUE(QFileInfo::exists(smf));
    EXPECT_EQ(attachments(), (QStringList{drawing, smf}));
    EXPECT_GE(cad.attachmentChanges, 1) << "the control's attachment bar follows";
    // The records of the other drawing survive; this drawing's follow its balloons.
    EXPECT_EQ(stampRecords().count(QStringLiteral("@Gehaeuse.dxf")), 2);
    EXPECT_EQ(stampRecords().filter(QStringLiteral("Welle.dxf")).size(), balloons - 1);

    // Again from the attachment bar: the lines come as balloons; one deleted
    // takes its line, and only that one.
    const QString gone = numbers.first();
    user = [&](cadimport::frmCAD& w) {
        EXPECT_TRUE(w.m_bStempelExtra);
        deleteBalloon(w, gone);
        w.btnOK_Click();
    };
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        stampAgain(drawing);
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(shownBalloons, numbers);
    QStringList expected = drawingsOfLines().mid(0, 2);
    for (const QString& n : numbers)
        if (n != gone)
            expected << n + QStringLiteral("@Welle.dxf");
    EXPECT_EQ(drawingsOfLines(), expected);
    EXPECT_TRUE(QFileInfo::exists(tmp(QStringLiteral("zeichnungen/Welle_stempel_2.smf"))));
    EXPECT_EQ(stampRecords().count(QStringLiteral("@Gehaeuse.dxf")), 2);
}

namespace {

/// The live balloons of the window as "number@x@y": the number the tree
/// shows and the drawing place of the characteristic (reader place plus the
/// zero point), as their lines carry them.
QStringList liveBalloons(cadimport::frmCAD& w)
{
    QStringList out;
    com::ComObject* reader = com::comObject(vb::Variant(w.clsCAD));
    auto place = [&](const char16_t* member, const QString& index, double origin) {
        const QString text = reader->invoke(member, com::MemberKind::PropertyGet, {vb::Variant(int32_t(vb::Val(index)))}).toString();
        return cadimport::CadImport::Koordinate(vb::Val(text) + origin);
    };
    for (int i = 2; i <= w.tree().Count(); ++i) {
        const foundation::TreeNode* node = w.tree().Item(i);
        if (!cadimport::frmCAD::isCharacteristicNode(node) || node->Image().index != cadimport::window::kImageLive)
            continue;
        const QString index = (node->Tag() + u'#').split(u'#').value(2);
        out << node->Text() + u'@' + place(u"XKoordinate", index, w.m_dBotLeftXKoordinate) + u'@' +
                   place(u"YKoordinate", index, w.m_dBotLeftYKoordinate);
    }
    return out;
}

QStringList linesOf(const QList<Line>& lines, const QString& drawing)
{
    QStringList out;
    for (const Line& l : lines)
        if (l.drawing == drawing)
            out << l.pos + u'@' + l.x + u'@' + l.y;
    return out;
}

}  // namespace

// A drawing stamped again whose balloons are there already: "read_all"
// numbers the new balloons on after the old ones, and every balloon accepted,
// old and new, is a line with the number the window showed.
TEST_F(DrawingImport, ReadAllOnAStampedDrawingKeepsTheOldLinesAndAddsTheNewOnesWithTheirShownNumbers)
{
    const QString drawing = copy(kDxf, QStringLiteral("Welle.dxf"));
    // The first stamping: all read, all but the first two balloons dropped.
    QStringList firstAccepted;
    user = [&](cadimport::frmCAD& w) {
        readAllBalloons(w);
        const int all = w.characteristicCount();
        for (int k = 3; k <= all; ++k)
            deleteBalloon(w, QString::number(k));
        firstAccepted = liveBalloons(w);
        w.btnOK_Click();
    };
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        importFile(drawing);
        EXPECT_TRUE(prompter.allAnswered());
    }
    ASSERT_EQ(firstAccepted.size(), 2);
    ASSERT_EQ(linesOf(lines(), QStringLiteral("Welle.dxf")), firstAccepted) << "the first stamping";

    QStringList accepted;
    user = [&](cadimport::frmCAD& w) {
        readAllBalloons(w);
        accepted = liveBalloons(w);
        w.btnOK_Click();
    };
    const QStringList others = drawingsOfLines().mid(0, 2);
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        stampAgain(drawing);
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(shownBalloons, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    ASSERT_GT(accepted.size(), 2);
    EXPECT_EQ(accepted.mid(0, 2), firstAccepted) << "the old balloons first, as they were";
    for (int k = 2; k < accepted.size(); ++k)
        EXPECT_TRUE(accepted.at(k).startsWith(QString::number(k + 1) + u'@')) << "new balloons number on: " << accepted.at(k).toStdString();
    EXPECT_EQ(linesOf(lines(), QStringLiteral("Welle.dxf")), accepted);
    EXPECT_EQ(drawingsOfLines().mid(0, 2), others) << "the lines of other drawings stay";
    EXPECT_EQ(stampRecords().filter(QStringLiteral("Welle.dxf")).size(), accepted.size());
}

// "Teil.dxf" and "teil.dxf" are two drawings of one folder. Each numbers its
// balloons in its own window from 1, and its lines carry its name; stamping
// one again shows, keeps and deletes only its own lines and records.
TEST_F(DrawingImport, DrawingsWhoseNamesDifferOnlyInCaseKeepTheirOwnLines)
{
    const QString upper = copy(kDxf, QStringLiteral("Teil.dxf"));
    const QString lower = copy(kDxf, QStringLiteral("teil.dxf"));
    user = [](cadimport::frmCAD& w) {
        readAllBalloons(w);
        w.btnOK_Click();
    };
    for (const QString& drawing : {upper, lower}) {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        importFile(drawing);
        EXPECT_TRUE(prompter.allAnswered());
    }
    const QStringList upperLines = linesOf(lines(), QStringLiteral("Teil.dxf"));
    const QStringList lowerLines = linesOf(lines(), QStringLiteral("teil.dxf"));
    ASSERT_GE(upperLines.size(), 3);
    EXPECT_EQ(lowerLines, upperLines) << "the second drawing's lines come beside the first's, numbered from 1 too";
    const qsizetype lowerRecords = stampRecords().filter(QRegularExpression(QStringLiteral("@teil\\.dxf$"))).size();
    ASSERT_EQ(lowerRecords, lowerLines.size());

    const QString gone = upperLines.first().section(u'@', 0, 0);
    user = [&](cadimport::frmCAD& w) {
        deleteBalloon(w, gone);
        w.btnOK_Click();
    };
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        stampAgain(upper);
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(shownBalloons.size(), upperLines.size()) << "only the lines of Teil.dxf are its balloons";
    EXPECT_EQ(linesOf(lines(), QStringLiteral("Teil.dxf")), upperLines.mid(1));
    EXPECT_EQ(linesOf(lines(), QStringLiteral("teil.dxf")), lowerLines);
    EXPECT_EQ(stampRecords().filter(QRegularExpression(QStringLiteral("@teil\\.dxf$"))).size(), lowerRecords);
    // Each drawing and its stamped copy are attachments of their own.
    EXPECT_EQ(attachments(), (QStringList{upper, tmp(QStringLiteral("Teil_stempel_1.smf")), lower, tmp(QStringLiteral("teil_stempel_1.smf")),
                                          tmp(QStringLiteral("Teil_stempel_2.smf"))}));
}

// A line of the drawing whose number was cleared in the grid is shown with
// the running number; its new line carries that number and stays.
TEST_F(DrawingImport, ALineWithoutNumberComesBackUnderTheNumberItsBalloonShows)
{
    const QString drawing = copy(kDxf, QStringLiteral("Welle.dxf"));
    user = [](cadimport::frmCAD& w) {
        readAllBalloons(w);
        w.btnOK_Click();
    };
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        importFile(drawing);
    }
    QStringList first = linesOf(lines(), QStringLiteral("Welle.dxf"));
    ASSERT_GE(first.size(), 3);
    ASSERT_TRUE(first.at(1).startsWith(u"2@"));
    ASSERT_TRUE(teil().SetSymString(4, QStringLiteral("pos"), QString()));  // the second line of Welle.dxf

    QStringList accepted;
    user = [&](cadimport::frmCAD& w) {
        accepted = liveBalloons(w);
        w.btnOK_Click();
    };
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        stampAgain(drawing);
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(accepted, first);
    first.move(1, first.size() - 1);  // its line is written anew, after the others
    EXPECT_EQ(linesOf(lines(), QStringLiteral("Welle.dxf")), first);
}

// A balloon's line goes into the part report's columns by place. A part
// report of other columns is refused before the drawing window, with the
// columns named that are not in their place: nothing is written, stamped or
// attached, and it is never "Data imported successfully.".
TEST_F(DrawingImport, APartReportOfOtherColumnsIsRefusedBeforeTheWindowWithTheColumnsNamed)
{
    teil().setSymbols(QStringLiteral("merkbez^pos^sollwert^ot^ut^mass^ist1^ist2^ok^pmittel^bem1^wert_1^wert_2^wert_3^wert_4^"));
    auto stored = [this] {
        QStringList out;
        for (int16_t j = 1; j <= teil().anzmerk(); ++j)
            out << teil().MerkStr(j);
        return out;
    };
    const QStringList before = stored();
    bool shown = false;
    user = [&shown](cadimport::frmCAD& w) {
        shown = true;
        readAllBalloons(w);
        w.btnOK_Click();
    };
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("is not laid out for drawings"));
    importFile(copy(kDxf, QStringLiteral("Welle.dxf")));
    EXPECT_TRUE(prompter.allAnswered());
    ASSERT_EQ(prompter.seen().size(), 1);
    const QString told = prompter.seen().at(0).text;
    EXPECT_TRUE(told.contains(QStringLiteral("column 1: pos (here: merkbez)\ncolumn 2: merkbez (here: pos)\n\nNothing was imported.")))
        << told.toStdString();
    EXPECT_FALSE(shown);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(attachments(), QStringList());
}

TEST_F(DrawingImport, TheStampedDrawingIsNamedAfterTheFileNameUpToItsFirstDot)
{
    const struct {
        const char* name;
        const char* file;
        const char* stamped;
    } cases[] = {
        {"dot in a folder", "v1.2/Welle.dxf", "v1.2/Welle_stempel_1.smf"},
        {"several dots in the name", "teil.rev2.dxf", "teil_stempel_1.smf"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString drawing = copy(kDxf, QString::fromLatin1(k.file));
        user = [](cadimport::frmCAD& w) {
            readAllBalloons(w);
            w.btnOK_Click();
        };
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        importFile(drawing);
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_TRUE(QFileInfo::exists(tmp(QString::fromLatin1(k.stamped))));
    }
    EXPECT_EQ(cadimport::CadImport::StempelName(QStringLiteral("C:\\a.b\\Welle.dxf")), u"C:\\a.b\\Welle_stempel");
}

// A plain import of a drawing whose lines are there already, accepted
// without balloons, deletes those lines and no others.
TEST_F(DrawingImport, APlainImportAcceptedWithoutBalloonsDeletesThatDrawingsLinesOnly)
{
    user = [](cadimport::frmCAD& w) {
        readAllBalloons(w);
        w.btnOK_Click();
    };
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        importFile(copy(kDxf, QStringLiteral("Welle.dxf")));
    }
    const QStringList welle = drawingsOfLines().mid(2);
    ASSERT_FALSE(welle.isEmpty());
    user = [](cadimport::frmCAD& w) { w.btnOK_Click(); };
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
    importFile(copy(kDxf, QStringLiteral("Gehaeuse.dxf")));
    EXPECT_TRUE(shownBalloons.isEmpty()) << "a plain import shows no lines as balloons";
    EXPECT_EQ(drawingsOfLines(), welle);
}

// Stamped again, a balloon whose line has another number or another X gets
// a new line, and the old line of this drawing goes.
TEST_F(DrawingImport, ABalloonWithAnotherNumberOrPlaceGetsANewLineAndTheOldLineGoes)
{
    const struct {
        const char* name;
        const char* drawing;
        std::function<void(cadimport::frmCAD&, const QString&)> change;
        bool samePlace;
    } cases[] = {
        {"renumbered", "Welle.dxf",
         [](cadimport::frmCAD& w, const QString& number) {
             for (int i = 2; i <= w.tree().Count(); ++i)
                 if (w.tree().Item(i)->Text() == number) {
                     w.tree().Item(i)->setText(QStringLiteral("99"));
                     const QString tag = w.tree().Item(i)->Tag();
                     w.tree().Item(i)->setTag(QStringLiteral("99") + tag.mid(tag.indexOf(u'^')));
                 }
         },
         true},
        {"another origin", "Achse.dxf", [](cadimport::frmCAD& w, const QString&) { w.m_dBotLeftXKoordinate = 1; }, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString name = QString::fromLatin1(k.drawing);
        const QString drawing = copy(kDxf, name);
        const QStringList before = drawingsOfLines();
        user = [](cadimport::frmCAD& w) {
            readAllBalloons(w);
            w.btnOK_Click();
        };
        {
            zarp::testing::TestPrompter prompter;
            prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
            importFile(drawing);
        }
        const QList<Line> first = lines();
        ASSERT_GE(first.size(), before.size() + 2);
        const Line changed = first.at(before.size());
        user = [&](cadimport::frmCAD& w) {
            k.change(w, changed.pos);
            w.btnOK_Click();
        };
        {
            zarp::testing::TestPrompter prompter;
            prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
            stampAgain(drawing);
            EXPECT_TRUE(prompter.allAnswered());
        }
        const QList<Line> now = lines();
        EXPECT_EQ(now.size(), first.size());
        bool oldThere = false;
        for (const Line& l : now)
            oldThere = oldThere || (l.pos == changed.pos && l.x == changed.x && l.drawing == changed.drawing);
        EXPECT_FALSE(oldThere);
        const QString pos = k.samePlace ? QStringLiteral("99") : changed.pos;
        const QString x = k.samePlace ? changed.x : cadimport::CadImport::Koordinate(vb::Val(changed.x) + 1);
        bool newThere = false;
        for (const Line& l : now)
            newThere = newThere || (l.pos == pos && l.x == x && l.drawing == changed.drawing);
        EXPECT_TRUE(newThere);
        EXPECT_EQ(drawingsOfLines().mid(0, before.size()), before) << "the lines of other drawings stay";
    }
}

// The close box: Back for a DXF drawing in plain mode (the import dialog
// again), Cancel for IGES; nothing is written either way.
TEST_F(DrawingImport, TheCloseBoxIsBackForDxfAndCancelForIges)
{
    const struct {
        const char* name;
        QString file;
        int dialogs;
    } cases[] = {
        {"dxf", copy(kDxf, QStringLiteral("Welle.dxf")), 2},
        {"iges", copy(kIges, QStringLiteral("Halter.igs")), 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QStringList before = drawingsOfLines();
        user = [](cadimport::frmCAD& w) {
            readAllBalloons(w);
            w.Form_Unload();
        };
        windows = 0;
        importFile(k.file);
        EXPECT_EQ(windows, 1);
        EXPECT_EQ(dialogs, k.dialogs);
        EXPECT_EQ(drawingsOfLines(), before);
        EXPECT_EQ(attachments(), QStringList());
    }
}

TEST_F(DrawingImport, WithFlag21AnIgesDrawingAttachesItsTifCopyAndAPictureDoesNot)
{
    cad.tif = true;  // host flag 21
    const QString iges = copy(kIges, QStringLiteral("Halter.igs"));
    const QString picture = tmp(QStringLiteral("Foto.jpg"));
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(picture, "JPG"));
    user = [](cadimport::frmCAD& w) { w.btnOK_Click(); };
    for (const QString& file : {iges, picture}) {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        importFile(file);
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(attachments(), (QStringList{iges, tmp(QStringLiteral("Halter_stempel_1.smf")), tmp(QStringLiteral("Halter_stempel_1.tif")),
                                          picture, tmp(QStringLiteral("Foto_stempel_1.smf"))}));
}

// A page too large for a raster copy at 200 dpi: its lines and stamped
// drawing are written and keep their drawing as attachments; the user is
// told which picture copy is missing.
TEST_F(DrawingImport, WithFlag21APageTooLargeForItsTifCopyStillAttachesTheDrawing)
{
    cad.tif = true;  // host flag 21
    const QString drawing = copy(QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/import/tests/fixtures/wide_page.dxf"),
                                 QStringLiteral("Breit.dxf"));
    user = [](cadimport::frmCAD& w) {
        readAllBalloons(w);
        w.btnOK_Click();
    };
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QString());  // the save's own message
    prompter.answerMessage(Answer::Ok, QStringLiteral("The picture copy %1 of the stamped drawing could not be written; the characteristics "
                                                      "and the stamped drawing were imported without it.")
                                           .arg(tmp(QStringLiteral("Breit_stempel_1.tif"))));
    prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
    importFile(drawing);
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(drawingsOfLines().filter(QStringLiteral("@Breit.dxf")), QStringList{QStringLiteral("1@Breit.dxf")});
    EXPECT_EQ(attachments(), (QStringList{drawing, tmp(QStringLiteral("Breit_stempel_1.smf"))}));
    EXPECT_FALSE(QFileInfo::exists(tmp(QStringLiteral("Breit_stempel_1.tif"))));
}

// X and Y are written with "." whatever the locale, so a coordinate with a
// fraction reads back to the same text when the drawing is stamped again.
TEST_F(DrawingImport, ACoordinateWrittenInAGermanLocaleIsFoundAgain)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(cadimport::CadImport::Koordinate(12.5), u"12.5");
    EXPECT_EQ(cadimport::CadImport::Koordinate(1.0 / 3), u"0.333333333333333");
    const QString drawing = copy(kDxf, QStringLiteral("Welle.dxf"));
    user = [](cadimport::frmCAD& w) {
        w.m_dBotLeftXKoordinate = 0.5;  // a zero point that gives each X a fraction
        readAllBalloons(w);
        w.btnOK_Click();
    };
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        importFile(drawing);
    }
    const QStringList first = drawingsOfLines();
    ASSERT_GT(first.size(), 2);
    for (const Line& l : lines().mid(2))
        EXPECT_TRUE(l.x.contains(u'.')) << l.x.toStdString();
    user = [](cadimport::frmCAD& w) { w.btnOK_Click(); };
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        stampAgain(drawing);
    }
    EXPECT_EQ(shownBalloons.size(), first.size() - 2);
    EXPECT_EQ(drawingsOfLines(), first);
}

TEST_F(DrawingImport, AFailingSaveShowsItsMessageThenTheImportErrorAndAttachesNothing)
{
    // A drawing whose name leaves no room for "_stempel_1.smf" in a file name.
    const QString drawing = copy(kDxf, QString(245, u'W') + QStringLiteral(".dxf"));
    user = [](cadimport::frmCAD& w) {
        readAllBalloons(w);
        w.btnOK_Click();
    };
    zarp::testing::TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QString());  // the save's own message
    prompter.answerMessage(Answer::Ok, QStringLiteral("Error while importing data."));
    importFile(drawing);
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_EQ(attachments(), QStringList());
    EXPECT_GT(lines().size(), 2) << "the lines written stay";
}
