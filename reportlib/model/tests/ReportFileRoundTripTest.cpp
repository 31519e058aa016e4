#include "ReportFileFixture.h"

#include "common/CommonState.h"
#include "platform/text/TextFile.h"

#include "platform/testsupport/TestPrompter.h"
#include "reportlib/model/ReportXml.h"

#include <QProcess>
#include <QStandardPaths>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;

namespace {

// Every value a user can type must come back from a report file and from
// the XML export: line breaks of any kind, tabs, blanks only, characters
// beyond Latin-1 and control characters.
class ReportFileRoundTripTest : public ReportFileFixture {
protected:
    TeilBericht* teil(int16_t n) const { return typ.bericht()->zrpZarp()->teilBericht(n); }

    // The cover values and lines a case writes; "after" values check that
    // nothing behind the tested value shifts.
    static QStringList coverSymbols() { return {"l_b_nr", "l_grund_text", "l_kunde", "l_ent_bem"}; }
    static QStringList coverValues(const QString& v) { return {QStringLiteral("A-1"), v, QStringLiteral("after"), v}; }
    static QString line(const QString& v) { return QStringLiteral("1^") + v + QStringLiteral("^mm^^10^0.1^-0.1^"); }
    // The XML export writes every column of a line, the file only those set.
    static QString withoutEmptyTail(QString s)
    {
        while (s.endsWith(u'^'))
            s.chop(1);
        return s;
    }

    void fill(const QString& v)
    {
        typ.setBerichtstyp(QStringLiteral("VDA25"));
        const auto& zarp = typ.bericht()->zrpZarp();
        const QStringList syms = coverSymbols();
        const QStringList values = coverValues(v);
        for (qsizetype i = 0; i < syms.size(); ++i)
            ASSERT_TRUE(zarp->SetVariSym(values.at(i), syms.at(i), 0));
        teil(2)->AddMerkStr(1, line(v));
        teil(2)->AddMerkStr(2, QStringLiteral("2^after^"));
    }

    void expectReport(const QString& v)
    {
        ASSERT_NE(typ.bericht(), nullptr);
        const auto& zarp = typ.bericht()->zrpZarp();
        const QStringList syms = coverSymbols();
        const QStringList values = coverValues(v);
        for (qsizetype i = 0; i < syms.size(); ++i)
            EXPECT_EQ(zarp->VariSym(syms.at(i)), values.at(i)) << syms.at(i).toStdString();
        ASSERT_EQ(teil(2)->anzmerk(), 2);
        EXPECT_EQ(withoutEmptyTail(teil(2)->MerkStr(1)), withoutEmptyTail(line(v)));
        EXPECT_EQ(withoutEmptyTail(teil(2)->MerkStr(2)), QStringLiteral("2^after"));
    }

    static void expectWellFormed(const QString& path)
    {
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is needed";
        QProcess p;
        p.start(xmllint, {QStringLiteral("--noout"), path});
        ASSERT_TRUE(p.waitForFinished());
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
};

}  // namespace

TEST_F(ReportFileRoundTripTest, ValuesSurviveReportFileAndXml)
{
    struct Case {
        const char* name;
        QString value;
        bool unicode;      // report file in UTF-16
        QString fromFile;  // what the report file gives back
        QString fromXml;   // what the XML export gives back
    };
    const QString crlf = QStringLiteral("eins\r\nzwei");
    const QString tab = QStringLiteral("a\tb");
    const QString blanks = QStringLiteral("  zwei Blanks");
    const QString onlyBlanks = QStringLiteral("  ");
    const QString nonLatin = QStringLiteral("Ω Ψ 中文 ") + QString::fromUcs4(U"\U0001F600");
    const QString control = QStringLiteral("a") + QChar(1) + QStringLiteral("b");
    const Case cases[] = {
        {"CR LF", crlf, false, crlf, crlf},
        {"tab", tab, false, tab, tab},
        {"two leading blanks", blanks, false, blanks, blanks},
        {"blanks only", onlyBlanks, false, onlyBlanks, onlyBlanks},
        {"one blank", QStringLiteral(" "), false, QStringLiteral(" "), QStringLiteral(" ")},
        // The format knows one line break: a lone LF or CR comes back as CR LF.
        {"lone LF", QStringLiteral("eins\nzwei"), false, crlf, QStringLiteral("eins\nzwei")},
        {"lone CR", QStringLiteral("eins\rzwei"), false, crlf, QStringLiteral("eins\rzwei")},
        {"trailing LF", QStringLiteral("eins\n"), false, QStringLiteral("eins\r\n"), QStringLiteral("eins\n")},
        {"non-Latin, Unicode file", nonLatin, true, nonLatin, nonLatin},
        {"all of them, Unicode file", crlf + tab + blanks + nonLatin, true, crlf + tab + blanks + nonLatin,
         crlf + tab + blanks + nonLatin},
        // XML 1.0 cannot carry U+0001 at all: the export drops it.
        {"control character", control, false, control, QStringLiteral("ab")},
        {"lone surrogate and U+FFFF", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xFFFF), true,
         QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xFFFF), QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::commonState().UnicodeDateien = c.unicode;
        fill(c.value);
        const QString bfr = tmp(QStringLiteral("r.bfr"));
        ASSERT_TRUE(engine.SendMessWerte(bfr));
        typ.releaseBericht();
        ASSERT_EQ(engine.LoadMessWerte(bfr), -1);
        expectReport(c.fromFile);

        fill(c.value);
        const QString xml = tmp(QStringLiteral("r.xml"));
        ASSERT_TRUE(engine.SaveXml(xml));
        expectWellFormed(xml);
        typ.releaseBericht();
        ASSERT_EQ(engine.xmllesen(xml), -1);
        expectReport(c.fromXml);
        typ.releaseBericht();
    }
}

TEST_F(ReportFileRoundTripTest, UnmaskedLineFeedsOfOlderFilesStayInTheirValue)
{
    // Files written before lone line feeds were masked carry them raw inside
    // CR LF lines: they belong to the value, and every later value keeps its
    // place. A file with bare LF line ends still reads line by line.
    typ.setBerichtstyp(QStringLiteral("VDA25"));
    const QByteArray head = "TYP=VDA25\r\nID=1\r\nKOPFSYM=l_b_nr^l_grund_text^l_kunde^\r\n";
    writeBytes(tmp(QStringLiteral("old.bfr")),
               head + "KOPFDATA=A-1^eins\nzwei\n^Kunde^\r\nBERICHT=Ergebnisse\r\nBERICHT=Ma\xdf" "e\r\nMERK=1^x\ny^mm^\r\n"
                      "MERK=2^after^\r\nEND\r\n");
    ASSERT_EQ(engine.LoadMessWerte(tmp(QStringLiteral("old.bfr"))), -1);
    const auto& zarp = typ.bericht()->zrpZarp();
    EXPECT_EQ(zarp->VariSym(QStringLiteral("l_grund_text")), QStringLiteral("eins\nzwei\n"));
    EXPECT_EQ(zarp->VariSym(QStringLiteral("l_kunde")), QStringLiteral("Kunde"));
    ASSERT_EQ(teil(2)->anzmerk(), 2);
    EXPECT_EQ(teil(2)->MerkStr(1), QStringLiteral("1^x\ny^mm^"));

    writeBytes(tmp(QStringLiteral("lf.bfr")), "TYP=VDA25\nKOPFSYM=l_b_nr^l_kunde^\nKOPFDATA=A-2^K^\r\nBERICHT=x\nEND\n");
    ASSERT_EQ(engine.LoadMessWerte(tmp(QStringLiteral("lf.bfr"))), -1);
    EXPECT_EQ(typ.bericht()->zrpZarp()->VariSym(QStringLiteral("l_kunde")), QStringLiteral("K"));
    EXPECT_EQ(typ.bericht()->zrpZarp()->VariSym(QStringLiteral("l_b_nr")), QStringLiteral("A-2"));
}

TEST_F(ReportFileRoundTripTest, ValuesLongerThanAReadChunkKeepEveryCharacter)
{
    // A file is read 64 KB at a time: a value that spans several chunks
    // keeps every character, also under a code page of several bytes a
    // character, where a chunk border may fall inside one.
    typ.setBerichtstyp(QStringLiteral("VDA25"));
    const QString lang = QStringLiteral("\u20AC\u00E4x").repeated(40000);
    for (const char* codePage : {"Windows-1252", "UTF-8"}) {
        SCOPED_TRACE(codePage);
        zarp::platform::TextFile::setAnsiCodePage(QString::fromLatin1(codePage));
        const QString text = QStringLiteral("TYP=VDA25\r\nID=1\r\nKOPFSYM=l_b_nr^l_kunde^\r\nKOPFDATA=A-1^") + lang +
                             QStringLiteral("^\r\nBERICHT=Ergebnisse\r\nBERICHT=Ma\u00DFe\r\nMERK=1^") + lang +
                             QStringLiteral("^mm^\r\nMERK=2^after^\r\nEND\r\n");
        writeBytes(tmp(QStringLiteral("long.bfr")), zarp::platform::TextFile::encodeRaw(text, zarp::platform::TextEncoding::Ansi));
        ASSERT_EQ(engine.LoadMessWerte(tmp(QStringLiteral("long.bfr"))), -1);
        const auto& zarp = typ.bericht()->zrpZarp();
        EXPECT_TRUE(zarp->VariSym(QStringLiteral("l_kunde")) == lang);
        ASSERT_EQ(teil(2)->anzmerk(), 2);
        EXPECT_TRUE(teil(2)->GetNrString(1, 1) == lang);
        EXPECT_EQ(teil(2)->MerkStr(2), QStringLiteral("2^after^"));
        typ.releaseBericht();
    }
    zarp::platform::TextFile::setAnsiCodePage(QString());
}

