// The measuring-machine protocol import and the line helpers of the imports
// as a host reaches them: the built library's control created by ProgID and
// called by name on a sample report.
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/TextFile.h"
#include "reportlib/control/tests/HostedLibrary.h"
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
    static QString lineOf(const QStringList& lines, const QString& merkmal)
    {
        for (const QString& l : lines)
            if (l.startsWith(u"MERK=") && l.contains(merkmal))
                return l;
        return {};
    }
};

TEST_F(HxZarpProtocolImport, AWrtProtocolAddsItsSamplesToTheNestsOfItsPosition)
{
    open(kSample);
    const QStringList before = saved(QStringLiteral("before.bfr"));
    const QString wrt = path(QStringLiteral("lauf.wrt"));
    {
        QFile f(wrt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a^b^c^d^e^f^1^h^i^j^k^l^148.01^147.99^\r\n");
    }
    importProtocol(wrt, QStringLiteral("Data imported successfully."));
    const QStringList after = saved(QStringLiteral("after.bfr"));
    const QString sep = QString(7, QChar(0x00B0)) + u':';
    const QString gesamt = lineOf(after, QStringLiteral("Gesamtl"));
    EXPECT_TRUE(gesamt.contains(QStringLiteral("*3/2*148.00:147.86;147.95:147.93;147.98:148.03;148.01") + sep + QStringLiteral("147.99") + sep))
        << gesamt.toStdString();
    // The other lines stay as they were, in their order.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(lineOf(after, QStringLiteral("Gesamtbreite")), lineOf(before, QStringLiteral("Gesamtbreite")));

    // Saved and opened again, the values are there.
    open(path(QStringLiteral("after.bfr")));
    EXPECT_EQ(saved(QStringLiteral("again.bfr")), after);
}

// Position 1 of the sample holds "*3/2*...;147.98:148.03": the last held
// value has no mark after it, and the imported one must not run into it.
TEST_F(HxZarpProtocolImport, TheSampleNestCellsKeepEveryValueSeparateAfterADfqStaOrClpMerge)
{
    const QString held = QStringLiteral("*3/2*148.00:147.86;147.95:147.93;147.98:148.03");
    const struct {
        const char* name;
        const char* file;
        QByteArray content;
        bool asksReplace;
    } cases[] = {
        {"dfq", "lauf.dfq", "K0100 1\r\nK2001 1\r\nK2002 Gesamtl\xe4nge\r\n148.01\r\n148.02\r\n", false},
        {"sta", "lauf.sta", "1;Gesamtl\xe4nge;148;0,2;-0,2;mm;148,01\r\n", false},
        {"clp", "lauf.clp", "Merkmal\tIstwert\r\n1\t148,01\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(kSample);
        ASSERT_TRUE(lineOf(saved(QStringLiteral("before.bfr")), QStringLiteral("Gesamtl")).contains(held + u'^'));
        const QString file = path(QString::fromLatin1(c.file));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        TestPrompter prompter;
        if (c.asksReplace)
            prompter.answerMessage(Answer::No, QStringLiteral("Replace actual values?"));
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        call(u"ImportMessProtokoll", MemberKind::Method, {Variant(file), Variant(kMasse)});
        EXPECT_TRUE(prompter.allAnswered());
        const QString gesamt = lineOf(saved(QStringLiteral("after.bfr")), QStringLiteral("Gesamtl"));
        const QString expected = held + (QByteArray(c.name) == "dfq" ? QStringLiteral(";148.01;148.02^") : QStringLiteral(";148.01^"));
        EXPECT_TRUE(gesamt.contains(expected)) << gesamt.toStdString();
    }
}

// A row whose values an import changed is judged again, as after a hand
// edit: 62.035 over the upper limit 62.030 fails the bearing seat.
TEST_F(HxZarpProtocolImport, AnImportedValueOutsideTheToleranceFailsItsRow)
{
    open(kSample);
    const QStringList before = saved(QStringLiteral("before.bfr"));
    ASSERT_TRUE(lineOf(before, QStringLiteral("Lagersitz")).contains(QStringLiteral("^i.O.^")));
    const QString dfq = path(QStringLiteral("lauf.dfq"));
    {
        QFile f(dfq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("K2001 4\r\n62.035\r\nK2001 1\r\n");
    }
    importProtocol(dfq, QStringLiteral("Data imported successfully."));
    const QStringList after = saved(QStringLiteral("after.bfr"));
    const QString seat = lineOf(after, QStringLiteral("Lagersitz"));
    EXPECT_TRUE(seat.contains(QStringLiteral("62.011;62.020;62.021;62.007;62.011;62.035^"))) << seat.toStdString();
    EXPECT_TRUE(seat.contains(QStringLiteral("^n.i.O.^"))) << seat.toStdString();
    // A row the import left alone keeps its evaluation.
    EXPECT_EQ(lineOf(after, QStringLiteral("Gesamtbreite")), lineOf(before, QStringLiteral("Gesamtbreite")));
}

// A file the reader finds no value in is no success, and changes nothing.
TEST_F(HxZarpProtocolImport, ABinaryFileImportedAsDfqTellsThatNoDataWasFound)
{
    open(kSample);
    saved(QStringLiteral("before.bfr"));
    const QString dfq = path(QStringLiteral("bild.dfq"));
    {
        QFile f(dfq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes;
        for (int i = 0; i < 4096; ++i)
            bytes += char((i * 37 + 11) % 256);
        f.write("\x89PNG\r\n\x1a\n" + bytes);
    }
    importProtocol(dfq, QStringLiteral("No data found."));
    saved(QStringLiteral("after.bfr"));
    EXPECT_EQ(bytesOf(path(QStringLiteral("after.bfr"))), bytesOf(path(QStringLiteral("before.bfr"))));
}

TEST_F(HxZarpProtocolImport, AFileThatCannotBeReadLeavesTheReportByteForByte)
{
    open(kSample);
    saved(QStringLiteral("before.bfr"));
    const QByteArray before = bytesOf(path(QStringLiteral("before.bfr")));
    importProtocol(path(QStringLiteral("fehlt.wrt")), QStringLiteral("Error while importing data."));
    saved(QStringLiteral("after.bfr"));
    EXPECT_EQ(bytesOf(path(QStringLiteral("after.bfr"))), before);
}

TEST_F(HxZarpProtocolImport, LineHelpersAnswerByName)
{
    EXPECT_EQ(call(u"WinkelDezimal", MemberKind::Method, {Variant(QStringLiteral("1\u00f830'36\""))}).toString(), QStringLiteral("1.51"));
    EXPECT_EQ(call(u"WinkelDezimal", MemberKind::Method, {Variant(QStringLiteral("12.5"))}).toString(), QStringLiteral("-1"));

    call(u"SetMerkSym", MemberKind::PropertyLet, {Variant(QStringLiteral("pos^merkbez^sollwert^ist1^"))});
    EXPECT_EQ(call(u"MapSymOrder", MemberKind::Method, {Variant(QStringLiteral("D10^1^9.98^")), Variant(QStringLiteral("merkbez^pos^ist1^"))})
                  .toString(),
              QStringLiteral("1^D10^^9.98^^"));
    call(u"SetMerkSym", MemberKind::PropertyLet, {Variant(QString())});
    EXPECT_EQ(call(u"MapSymOrder", MemberKind::Method, {Variant(QStringLiteral("D10^1^9.98^")), Variant(QStringLiteral("merkbez^pos^ist1^"))})
                  .toString(),
              QStringLiteral("D10^1^9.98^"));

    // No import holds lines: nothing matches.
    open(kSample);
    EXPECT_FALSE(call(u"MergeIstWerte", MemberKind::Method,
                      {Variant(QStringLiteral("1^^^^^^^5^")), Variant(QStringLiteral("pos")), Variant(int16_t(2)), Variant(QStringLiteral("1"))})
                     .toBool());
}

}  // namespace
