// The Word table import of the control: ImportWordTabelle reaches the Word
// format engine with the control's open report. What the engine reads from
// a document is tested in reportlib/formats/word/tests.
#include "ControlTestEnv.h"

#include "reportlib/control/exchange/WordExchange.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QLocale>

using namespace zarp;
using namespace zarp::control;
using namespace zarp::control::testenv;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

const QString kFixtures = QStringLiteral(ZARP_SOURCE_DIR "/reportlib/formats/word/tests/");

class WordTableImport : public ControlTest {
protected:
    std::shared_ptr<ZarpMess> c;
    model::TeilBericht* ziel = nullptr;

    void SetUp() override
    {
        ControlTest::SetUp();
        // Tolerances are numbers in the user's locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        c = makeControl();
        desktopStart(*c);
        c->DoWork();
        c->Clear();
        ASSERT_TRUE(testenv::loadAsTheDesktop(*c, example(QStringLiteral("vda25_lagergehaeuse.bfr"))));
        // The dimensions part report, emptied: its columns are not in the
        // order of the table's columns.
        ziel = c->bericht()->zrpZarp()->teilBericht(2);
        ASSERT_EQ(ziel->Symbols(), QStringLiteral("pos^merkbez^mass^art^sollwert^ot^ut^ist1^ist2^format^ok^pmittel^bem1^"));
        ziel->Clear();
    }
    void TearDown() override
    {
        c.reset();
        QLocale::setDefault(QLocale::c());
        ControlTest::TearDown();
    }
    /// The lines, each without the empty columns at its end.
    QStringList lines() const { return model::testenv::partReportLines(*ziel, true); }
};

}  // namespace

TEST_F(WordTableImport, TheImportAppendsTheDocumentsCharacteristicsAndTellsSo)
{
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
    c->word().ImportWordTabelle(kFixtures + QStringLiteral("tabellen.docx"), QStringLiteral("Ma\u00dfpr\u00fcfung"));
    EXPECT_TRUE(prompter.allAnswered());
    ASSERT_EQ(lines().size(), 5);
    EXPECT_EQ(lines().first(), QStringLiteral("10^^^^10.5^0.1^-0.1^10.52^^^A^^E1^"));
}

TEST_F(WordTableImport, AnUnknownPartReportIsToldAndNothingIsWritten)
{
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("'ma\u00dfpr\u00fcfung' Part report not found."))
        .answerMessage(Answer::Ok, QStringLiteral("Error while importing data."));
    c->word().ImportWordTabelle(kFixtures + QStringLiteral("tabellen.docx"), QStringLiteral("ma\u00dfpr\u00fcfung"));
    EXPECT_TRUE(prompter.allAnswered());
    EXPECT_TRUE(lines().isEmpty());
}
