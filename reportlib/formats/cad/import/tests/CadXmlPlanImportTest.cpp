// A CAD-XML test plan file imported into a part report: one line and one
// stamp record per characteristic, each value in its column, and the
// drawing the plan names attached once (outside the plan's folder only when
// the user agrees).
#include "CadImportTestHost.h"

#include "platform/testsupport/TestPrompter.h"

#include <QDir>

#include <optional>

using namespace zarp;
using namespace zarp::cadimport::testenv;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

const QString kPlan = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/cad/cadxml/tests/fixtures/plan_teil.xml");
const QString kDone = QStringLiteral("Data imported successfully.");

/// A CAD-XML document of one drawing with one characteristic.
QByteArray plan(const QString& drawing)
{
    return (QStringLiteral("<cad_xml><test_plan_head><drawing_file>") + drawing +
            QStringLiteral("</drawing_file></test_plan_head><characteristic_level><characteristic><characteristic_no>1</characteristic_no>"
                           "<characteristic_denotation>M1</characteristic_denotation><nominal_dimension>10</nominal_dimension>"
                           "<unit>mm</unit><drawing_position><x_pos>1</x_pos><y_pos>2</y_pos><z_pos>0</z_pos><viewobject_id>3</viewobject_id>"
                           "</drawing_position></characteristic></characteristic_level></cad_xml>"))
        .toUtf8();
}

class CadXmlPlanImport : public CadImportFixture {
protected:
    void importPlan(const QString& file, const QString& target, const std::function<void(TestPrompter&)>& questions = {})
    {
        TestPrompter prompter;
        if (questions)
            questions(prompter);
        prompter.answerMessage(Answer::Ok, kDone);
        import().ImportCadXmlOLE(file, target);
        EXPECT_TRUE(prompter.allAnswered());
    }
};

}  // namespace

TEST_F(CadXmlPlanImport, APlanFileGivesLinesAndRecordsAndAttachesItsDrawingOnce)
{
    load(QStringLiteral("zeichnung_merkmale.bfr"));
    QDir().mkpath(tmp(QStringLiteral("plaene")));
    const QString file = tmp(QStringLiteral("plaene/plan_teil.xml"));
    ASSERT_TRUE(QFile::copy(kPlan, file));
    const qsizetype held = stampRecords().size();
    importPlan(file, kTeil);
    EXPECT_EQ(column("pos"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                          QStringLiteral("4")}));
    EXPECT_EQ(column("merkbez").value(2), QStringLiteral("Bohrung \u00d8"));
    EXPECT_EQ(column("mass").mid(2), (QStringList{QStringLiteral("mm"), QStringLiteral("\u00b0"), QString(), QString()}));
    EXPECT_EQ(column("wert_1").mid(2), QStringList(4, QString())) << "no drawing position goes into the lines";
    EXPECT_EQ(attachments(), QStringList{tmp(QStringLiteral("plaene/teil.dxf"))});
    EXPECT_GE(cad.attachmentChanges, 1) << "the control's attachment bar follows";
    EXPECT_EQ(stampRecords().mid(held), (QStringList{QStringLiteral("1@"), QStringLiteral("2@"), QStringLiteral("3@"), QStringLiteral("4@")}));

    // Twice: the lines and records twice, the drawing once.
    importPlan(file, kTeil);
    EXPECT_EQ(teil().anzmerk(), 10);
    EXPECT_EQ(stampRecords().size(), held + 8);
    EXPECT_EQ(attachments().size(), 1);
}

// Values go to their columns by symbol, in a part report whose columns come
// in another order.
TEST_F(CadXmlPlanImport, ValuesLandInTheirColumnsWhateverTheirOrder)
{
    load(QStringLiteral("vda25_lagergehaeuse.bfr"));
    const QString masse = QStringLiteral("Ma\u00dfpr\u00fcfung");
    const int16_t before = teil(2).anzmerk();
    importPlan(kPlan, masse);
    ASSERT_EQ(teil(2).anzmerk(), before + 4);
    auto cell = [&](const char* sym) { return teil(2).GetSymString(int16_t(before + 1), QString::fromLatin1(sym)); };
    EXPECT_EQ(cell("pos"), u"1");
    EXPECT_EQ(cell("merkbez"), u"Bohrung \u00d8");
    EXPECT_EQ(cell("sollwert"), u"12.5");
    EXPECT_EQ(cell("ot"), u"+0.1");
    EXPECT_EQ(cell("ut"), u"-0.05");
    EXPECT_EQ(cell("mass"), u"mm");
    EXPECT_EQ(cell("art"), QString());
}

// The drawing a plan names becomes an attachment, which exports and mails
// carry: a relative path starts at the plan's folder, and a drawing named by
// an absolute path or lying outside that folder is attached only when the
// user agrees.
TEST_F(CadXmlPlanImport, ADrawingOutsideThePlansFolderIsAttachedOnlyWhenTheUserAgrees)
{
    load(QStringLiteral("zeichnung_merkmale.bfr"));
    QDir().mkpath(tmp(QStringLiteral("plaene/teile")));
    const QString inside = touch(QStringLiteral("plaene/teile/welle.dxf"));
    const QString outside = touch(QStringLiteral("geheim.txt"));
    const QString question = QStringLiteral("which is not in the plan's folder");
    const struct {
        const char* name;
        QString drawing;
        std::optional<Answer> answer;  // asked, and answered so
        QString attached;              // or nothing
    } cases[] = {
        {"relative, inside", QStringLiteral("teile/welle.dxf"), std::nullopt, inside},
        {"relative, climbing out", QStringLiteral("../geheim.txt"), Answer::No, QString()},
        {"relative, climbing out, agreed", QStringLiteral("../geheim.txt"), Answer::Yes, outside},
        {"absolute", outside, Answer::No, QString()},
        {"absolute, inside the folder", inside, Answer::Yes, inside},
        {"absolute system file", QStringLiteral("/etc/passwd"), Answer::No, QString()},
        // "\" separates as "/" does.
        {"Windows form, climbing out", QStringLiteral("..\\geheim.txt"), Answer::No, QString()},
        {"Windows form, to a system file", QStringLiteral("..\\..\\..\\..\\..\\..\\..\\..\\..\\etc\\passwd"), Answer::No, QString()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        typ.bericht()->ole().DelOLE(inside);
        typ.bericht()->ole().DelOLE(outside);
        const QString file = tmp(QStringLiteral("plaene/plan.xml"));
        model::testenv::writeBytes(file, plan(k.drawing));
        importPlan(file, kTeil, [&](TestPrompter& prompter) {
            if (k.answer)
                prompter.answerMessage(*k.answer, question);
        });
        const QStringList attached = attachments();
        EXPECT_EQ(attached.filter(u".dxf") + attached.filter(u"passwd") + attached.filter(u"geheim"),
                  k.attached.isEmpty() ? QStringList() : QStringList{k.attached});
    }
}
