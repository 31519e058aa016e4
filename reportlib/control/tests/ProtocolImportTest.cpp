// The measuring-machine protocol import and the line helpers of the imports
// on a sample report opened as the desktop opens it.
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/TextFile.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "reportlib/control/tests/ControlTestEnv.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportFileFormat.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

namespace {

using zarp::testing::TestPrompter;
using Answer = zarp::platform::Prompter::Answer;

const QString kSample = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr");
const QString kMasse = QStringLiteral("Ma\u00dfpr\u00fcfung");

class ProtocolImport : public zarp::control::testenv::ControlTest {
protected:
    std::shared_ptr<zarp::control::ZarpMess> c;

    void SetUp() override
    {
        ControlTest::SetUp();
        QLocale::setDefault(QLocale::c());
        c = makeControl();
        desktopStart(*c);
        c->DoWork();
    }
    void TearDown() override
    {
        c.reset();
        ControlTest::TearDown();
    }
    /// File > Open as the desktop does it, with the column list it hands for the type.
    void open(const QString& file)
    {
        c->Clear();
        ASSERT_TRUE(zarp::control::testenv::loadAsTheDesktop(*c, file));
        c->DoPruef();
    }
    QStringList saved(const QString& name)
    {
        const QString file = path(name);
        c->SendMessWerte(file);
        return zarp::platform::TextFile::decodeAnsi(bytesOf(file)).split(QStringLiteral("\r\n"));
    }
    void importProtocol(const QString& file) { c->imports().ImportMessProtokoll(file, kMasse); }
    void importProtocol(const QString& file, const QString& message)
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, message);
        importProtocol(file);
        EXPECT_TRUE(prompter.allAnswered());
    }
};

// The import runs with the control's protocol types (the installation's CLP
// type asks whether values are replaced) and its message is shown;
// formats/protocol/tests hold what the import makes of a file.
TEST_F(ProtocolImport, TheImportUsesTheControlsTypes)
{
    open(kSample);
    const QString clp = path(QStringLiteral("lauf.clp"));
    {
        QFile f(clp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Merkmal\tIstwert\r\n1\t148,01\r\n");
    }
    TestPrompter prompter;
    prompter.answerMessage(Answer::No, QStringLiteral("Replace actual values?"));
    prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
    importProtocol(clp);
    EXPECT_TRUE(prompter.allAnswered());
    const QStringList gesamt = saved(QStringLiteral("after.bfr")).filter(QStringLiteral("Gesamtl"));
    ASSERT_EQ(gesamt.size(), 1);
    EXPECT_TRUE(gesamt.first().contains(QStringLiteral(";148.01^"))) << gesamt.first().toStdString();

    importProtocol(path(QStringLiteral("fehlt.wrt")), QStringLiteral("Error while importing data."));
}

// A DFQ characteristic numbered 1 whose nominal value is not that of line 1
// ("Gesamtl\u00e4nge", 148): the host's prompter is asked, naming it, before
// anything is written; Cancel leaves the report as it was, OK merges.
TEST_F(ProtocolImport, ADfqCharacteristicOfAnotherNominalIsNamedAndCancelLeavesTheReport)
{
    open(kSample);
    const QString dfq = path(QStringLiteral("bohrung.dfq"));
    {
        QFile f(dfq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("K2001 1\r\nK2002 Bohrung D25\r\nK2101 25\r\nK2110 24.9\r\nK2111 25.1\r\n"
                "25.02\x14" "0\x0f\r\n25.04\x14" "0\x0f\r\n");
    }
    const QStringList before = saved(QStringLiteral("before.bfr"));
    const QString listed = QStringLiteral("1: Bohrung D25 25 (0.1 / -0.1) \u2260 Gesamtl\u00e4nge 148");
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Cancel, listed);
        importProtocol(dfq);
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(prompter.seen().size(), 1);
    }
    EXPECT_EQ(saved(QStringLiteral("cancelled.bfr")), before);
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, listed).answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        importProtocol(dfq);
        EXPECT_TRUE(prompter.allAnswered());
    }
    const QStringList gesamt = saved(QStringLiteral("merged.bfr")).filter(QStringLiteral("Gesamtl"));
    ASSERT_EQ(gesamt.size(), 1);
    EXPECT_TRUE(gesamt.first().contains(QStringLiteral("25.02;25.04"))) << gesamt.first().toStdString();
}

TEST_F(ProtocolImport, LineHelpers)
{
    auto& imports = c->imports();
    EXPECT_EQ(imports.WinkelDezimal(QStringLiteral("1\u00f830'36\"")), QStringLiteral("1.51"));
    EXPECT_EQ(imports.WinkelDezimal(QStringLiteral("12.5")), QStringLiteral("-1"));

    // No import holds lines: nothing matches.
    open(kSample);
    EXPECT_FALSE(imports.MergeIstWerte(QStringLiteral("1^^^^^^^5^"), QStringLiteral("pos"), 2, QStringLiteral("1")));
}

/// The imports' value lines follow the host's column list while it has one.
TEST_F(ProtocolImport, ValueLinesFollowTheHostColumns)
{
    c->setSetMerkSym(QStringLiteral("pos^merkbez^sollwert^ist1^"));
    EXPECT_EQ(zarp::model::ReportFileEngine::MapSymOrder(QStringLiteral("D10^1^9.98^"), QStringLiteral("merkbez^pos^ist1^")),
              QStringLiteral("1^D10^^9.98^^"));
    c->setSetMerkSym(QString());
    EXPECT_EQ(zarp::model::ReportFileEngine::MapSymOrder(QStringLiteral("D10^1^9.98^"), QStringLiteral("merkbez^pos^ist1^")),
              QStringLiteral("D10^1^9.98^"));
}

}  // namespace
