// The measuring-machine protocol import and the line helpers of the imports
// as a host reaches them: the built library's control created by ProgID and
// called by name on a sample report.
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/TextFile.h"
#include "reportlib/control/tests/ControlTestEnv.h"
#include "reportlib/control/tests/HostedLibrary.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportFileFormat.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

namespace {

using zarp::com::MemberKind;
using zarp::vb::Variant;
using zarp::testing::TestPrompter;
using Answer = zarp::platform::Prompter::Answer;

const QString kSample = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr");
const QString kMasse = QStringLiteral("Ma\u00dfe");

class InProcessProtocolImport : public zarp::control::testenv::ControlTest {};

class HxZarpProtocolImport : public zarp::control::testenv::HostedControl {
protected:
    void SetUp() override
    {
        HostedControl::SetUp();
        QLocale::setDefault(QLocale::c());
    }
    /// File > Open as the desktop does it, with the column list it hands for the type.
    void open(const QString& file)
    {
        call(u"Clear", MemberKind::Method);
        call(u"SetMerkSym", MemberKind::PropertyLet, {Variant(zarp::model::ReportFileFormat::HostSpalten(QStringLiteral("vda25")))});
        ASSERT_TRUE(call(u"LoadMessWerte", MemberKind::Method, {Variant(file)}).toBool());
        call(u"DoPruef", MemberKind::Method);
    }
    QStringList saved(const QString& name)
    {
        const QString file = path(name);
        call(u"SendMessWerte", MemberKind::Method, {Variant(file)});
        return zarp::platform::TextFile::decodeAnsi(bytesOf(file)).split(QStringLiteral("\r\n"));
    }
    void importProtocol(const QString& file, const QString& message)
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, message);
        call(u"ImportMessProtokoll", MemberKind::Method, {Variant(file), Variant(kMasse)});
        EXPECT_TRUE(prompter.allAnswered());
    }
};

// The member reaches the import with the control's protocol types (the
// installation's CLP type asks whether values are replaced) and its message
// is shown; formats/protocol/tests hold what the import makes of a file.
TEST_F(HxZarpProtocolImport, ImportMessProtokollByNameImportsWithTheControlsTypes)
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
    call(u"ImportMessProtokoll", MemberKind::Method, {Variant(clp), Variant(kMasse)});
    EXPECT_TRUE(prompter.allAnswered());
    const QStringList gesamt = saved(QStringLiteral("after.bfr")).filter(QStringLiteral("Gesamtl"));
    ASSERT_EQ(gesamt.size(), 1);
    EXPECT_TRUE(gesamt.first().contains(QStringLiteral(";148.01^"))) << gesamt.first().toStdString();

    importProtocol(path(QStringLiteral("fehlt.wrt")), QStringLiteral("Error while importing data."));
}

// A DFQ characteristic numbered 1 whose nominal value is not that of line 1
// ("Gesamtl\u00e4nge", 148): the host's prompter is asked, naming it, before
// anything is written; Cancel leaves the report as it was, OK merges.
TEST_F(HxZarpProtocolImport, ADfqCharacteristicOfAnotherNominalIsNamedAndCancelLeavesTheReport)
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
        call(u"ImportMessProtokoll", MemberKind::Method, {Variant(dfq), Variant(kMasse)});
        EXPECT_TRUE(prompter.allAnswered());
        EXPECT_EQ(prompter.seen().size(), 1);
    }
    EXPECT_EQ(saved(QStringLiteral("cancelled.bfr")), before);
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, listed).answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        call(u"ImportMessProtokoll", MemberKind::Method, {Variant(dfq), Variant(kMasse)});
        EXPECT_TRUE(prompter.allAnswered());
    }
    const QStringList gesamt = saved(QStringLiteral("merged.bfr")).filter(QStringLiteral("Gesamtl"));
    ASSERT_EQ(gesamt.size(), 1);
    EXPECT_TRUE(gesamt.first().contains(QStringLiteral("25.02;25.04"))) << gesamt.first().toStdString();
}

TEST_F(HxZarpProtocolImport, LineHelpersAnswerByName)
{
    EXPECT_EQ(call(u"WinkelDezimal", MemberKind::Method, {Variant(QStringLiteral("1\u00f830'36\""))}).toString(), QStringLiteral("1.51"));
    EXPECT_EQ(call(u"WinkelDezimal", MemberKind::Method, {Variant(QStringLiteral("12.5"))}).toString(), QStringLiteral("-1"));

    // No import holds lines: nothing matches.
    open(kSample);
    EXPECT_FALSE(call(u"MergeIstWerte", MemberKind::Method,
                      {Variant(QStringLiteral("1^^^^^^^5^")), Variant(QStringLiteral("pos")), Variant(int16_t(2)), Variant(QStringLiteral("1"))})
                     .toBool());
}

/// The imports' value lines follow the host's column list while it has one.
TEST_F(InProcessProtocolImport, ValueLinesFollowTheHostColumns)
{
    const auto c = makeControl();
    c->setSetMerkSym(QStringLiteral("pos^merkbez^sollwert^ist1^"));
    EXPECT_EQ(zarp::model::ReportFileEngine::MapSymOrder(QStringLiteral("D10^1^9.98^"), QStringLiteral("merkbez^pos^ist1^")),
              QStringLiteral("1^D10^^9.98^^"));
    c->setSetMerkSym(QString());
    EXPECT_EQ(zarp::model::ReportFileEngine::MapSymOrder(QStringLiteral("D10^1^9.98^"), QStringLiteral("merkbez^pos^ist1^")),
              QStringLiteral("D10^1^9.98^"));
}

}  // namespace
