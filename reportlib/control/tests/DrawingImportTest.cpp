// The drawing imports as a user reaches them: a drawing chosen in the
// import dialog, or an attached drawing stamped again from the attachment
// bar; the drawing window (on the real viewer library) is worked by a
// script in place of the user.
#include "ControlTestEnv.h"

#include "platform/com/ClassFactory.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/vb/Conversions.h"
#include "reportlib/formats/cad/dxf/tests/TextCaseDrawings.h"
#include "reportlib/formats/cad/import/tests/ScriptedCadWindow.h"
#include "reportlib/import/frmImport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/OLEClass.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "reportlib/control/attachments/Attachments.h"

#include <QLocale>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using namespace zarp::cadimport::testenv;
using import::frmImport;
using Answer = platform::Prompter::Answer;

namespace {

const QString kTeil = QStringLiteral("Zeichnungsmerkmale");
const QString kDxf = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/dxf/tests/fixtures/r2000.dxf");

using Line = cadimport::testenv::DrawingLine;

class DrawingImport : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    std::shared_ptr<cadimport::testenv::ScriptedCadWindow> window = std::make_shared<cadimport::testenv::ScriptedCadWindow>();
    /// What the user does in the drawing window; without one it is cancelled.
    std::function<void(cadimport::frmCAD&)>& user = window->user;
    int& windows = window->windows;

    void SetUp() override
    {
        ControlTest::SetUp();
        QLocale::setDefault(QLocale::c());
        registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
        c = makeControl();
        desktopStart(*c);
        c->DoWork();
        ASSERT_TRUE(controlState().SpicerVorhanden);
        mask.raiseEvent = [this](const QString& name, com::Args& a) { c->maskEvent(name, a); };
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("zeichnung_merkmale.bfr"))));
        c->OLE_Event();
        cadimport::CadImport::setPresenter(window);
        for (const char* t : {"*.dxf", "*.igs", "*.jpg", "*.xml"})
            for (const QString& line : {QStringLiteral("NAME=") + QString::fromLatin1(t), QStringLiteral("TYP=") + QString::fromLatin1(t),
                                        QStringLiteral("SEARCH=pos"), QStringLiteral("END")})
                c->AddMessProtokoll(line);
    }
    void TearDown() override
    {
        cadimport::CadImport::setPresenter(nullptr);
        frmImport::setPresenter({});
        c.reset();
        com::ClassFactory::instance().freeUnusedLibraries();
        ControlTest::TearDown();
    }

    model::TeilBericht& teil() const { return *c->bericht()->zrpZarp()->teilBericht(1); }
    QList<Line> lines() const { return drawingLines(teil()); }
    QStringList drawingsOfLines() const { return drawingsOf(lines()); }
    QStringList attachments() const
    {
        QStringList out;
        const model::OLEClass& ole = c->bericht()->ole();
        for (int i = 1; i <= ole.Count(); ++i)
            out << ole.OLEItem(i);
        return out;
    }
    /// A copy of a fixture under the test's folder.
    QString copy(const QString& from, const QString& name) { return copyFixture(from, path(name)); }
    /// Chosen in the import dialog (option 3) for the drawing part report.
    void importFile(const QString& file)
    {
        int shown = 0;
        frmImport::setPresenter([&](frmImport& d) {
            if (shown++) {
                d.cmdCancel_Click();
                return;
            }
            d.optionClick(3);
            d.DateiPfadTeilImport.text = file;
            d.ComboTeilberichtImport.index = int(d.ComboTeilberichtImport.items.indexOf(kTeil));
            d.ComboTeilbericht_Click(d.ComboTeilberichtImport);
            d.cmdOK_Click();
        });
        c->imports().ImportExterneDaten();
        dialogs = shown;
    }
    int dialogs = 0;
    /// The attachment's entry of the attachment bar, then "CAD import" of its menu.
    void stampAgain(const QString& file)
    {
        auto connection = QObject::connect(c.get(), &ZarpMess::popupMenu, [&](const QString& menu) {
            if (menu == u"mnuAnsicht")
                c->attachments().mnuSicht_Click(3);
        });
        c->attachments().toolbarAnhang_ButtonMenuClick(QStringLiteral("OLELINK_1_") + file, QStringLiteral("1) ") + file);
        QObject::disconnect(connection);
    }
};

}  // namespace

// The import dialog's choice reaches the drawing import with the control
// as its host: the attachment bar follows the stamped drawing; from the
// bar's "CAD import" the drawing is stamped again, and a line whose balloon
// was deleted leaves the grid and the report; Back in the window brings the
// import dialog again. formats/cad/import/tests hold what the import makes
// of a drawing.
TEST_F(DrawingImport, TheImportDialogTheAttachmentBarAndBackReachTheDrawingImport)
{
    const QString drawing = copy(kDxf, QStringLiteral("zeichnungen/Welle.dxf"));
    user = [](cadimport::frmCAD& w) {
        readAllBalloons(w);
        w.btnOK_Click();
    };
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        importFile(drawing);
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(attachments(), (QStringList{drawing, path(QStringLiteral("zeichnungen/Welle_stempel_1.smf"))}));
    EXPECT_EQ(c->attachments().bar().count(), 2);
    const QList<Line> first = lines();
    ASSERT_GT(first.size(), 2);
    const QString gone = first.at(2).pos;

    user = [&](cadimport::frmCAD& w) {
        EXPECT_TRUE(w.m_bStempelExtra);
        deleteBalloon(w, gone);
        w.btnOK_Click();
    };
    calls.calls.clear();
    {
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        stampAgain(drawing);
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(lines().size(), first.size() - 1);
    EXPECT_FALSE(drawingsOfLines().contains(gone + QStringLiteral("@Welle.dxf")));
    EXPECT_EQ(calls.calls.filter(QStringLiteral("DeleteGridRow(1,")).size(), 1);
    EXPECT_EQ(mask.AnzRows(1), lines().size()) << "the grid follows the report";

    user = [](cadimport::frmCAD& w) {
        readAllBalloons(w);
        w.Form_Unload();
    };
    importFile(copy(kDxf, QStringLiteral("Achse.dxf")));
    EXPECT_EQ(dialogs, 2);
}

// Drawings whose nominal values, tolerances and places depend on how their
// texts are read (a word before the nominal value, a multi-line text in
// pieces, a dimension inside an inserted block): each characteristic is a
// line at the place ezdxf gives its text, with the nominal value and
// tolerances its text holds.
TEST_F(DrawingImport, TextCaseDrawingsGiveLinesAsTheirTextsReadWhereEzdxfPlacesThem)
{
    using namespace zarp::cadimport::dxftest;
    user = [](cadimport::frmCAD& w) {
        readAllBalloons(w);
        w.btnOK_Click();
    };
    QStringList imported;
    for (const TextCase& c : kTextCases) {
        const QString name = QString::fromLatin1(c.file);
        if (imported.contains(name))
            continue;
        imported << name;
        zarp::testing::TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        importFile(copy(textCaseFile(c.file), name));
        EXPECT_TRUE(prompter.allAnswered()) << c.file;
    }
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        const QPointF at = ezdxfPlace(c);
        const QString x = cadimport::CadImport::Koordinate(at.x()), y = cadimport::CadImport::Koordinate(at.y());
        int found = 0;
        auto v = [this](int16_t j, const char* s) { return teil().GetSymValue(j, QString::fromLatin1(s), QString()); };
        for (int16_t j = 1; j <= teil().anzmerk(); ++j) {
            if (v(j, "wert_4") != QLatin1String(c.file) || v(j, "wert_1") != x || v(j, "wert_2") != y)
                continue;
            ++found;
            // A nominal text that is no number stays the description ("R 5"
            // becomes the description R and the nominal value 5).
            EXPECT_EQ((v(j, "merkbez") + u' ' + v(j, "sollwert")).trimmed(), QString::fromUtf8(c.sollwert).trimmed());
            EXPECT_EQ(v(j, "ot").toStdString(), c.ot);
            EXPECT_EQ(v(j, "ut").toStdString(), c.ut);
        }
        EXPECT_EQ(found, 1) << "a line at " << x.toStdString() << ", " << y.toStdString();
    }
}
