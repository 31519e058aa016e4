#include "ReportFileFixture.h"

#include "common/CommonState.h"
#include "platform/registry/Installation.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testsupport/TestPrompter.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/ResourceModule.h"
#include "platform/text/StringTable.h"
#include "platform/text/TextFile.h"
#include "reportlib/foundation/CallLog.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/model/BerichtstypEngine.h"
#include "reportlib/model/ReportFileEngine.h"
#include "reportlib/model/ReportFileFormat.h"
#include "reportlib/model/ReportSession.h"

#include <QCryptographicHash>

#include <set>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using namespace zarp;
using namespace zarp::model;
using namespace zarp::model::testenv;
using zarp::testing::TestPrompter;
using Answer = platform::Prompter::Answer;

namespace {

QByteArray ansi(const QString& s) { return platform::TextFile::encodeRaw(s, platform::TextEncoding::Ansi); }

QByteArray utf16(const QByteArray& ansiBytes)
{
    return platform::TextFile::encode(platform::TextFile::decodeAnsi(ansiBytes), platform::TextEncoding::Utf16Le);
}

/// A characteristic line of the drawing sample's part report, given in that
/// part report's column order, as the sample holds its lines.
QByteArray drawingLine(const char* values)
{
    const QString symbols = QStringLiteral("pos^merkbez^sollwert^ot^ut^mass^ist1^ist2^ok^pmittel^bem1^wert_1^wert_2^wert_3^wert_4^");
    return "MERK=" + inDesktopOrder(QString::fromLatin1(values), symbols).toLatin1() + "\r\n";
}

class ReportFileTest : public ReportFileFixture {
protected:
    Bericht* bericht() const { return typ.bericht(); }
    TeilBericht* teil(int16_t n) const { return typ.bericht()->zrpZarp()->teilBericht(n); }
    /// Loads report lines given as text (ANSI file).
    int16_t loadLines(const QStringList& lines)
    {
        const QString path = tmp(QStringLiteral("in.bfr"));
        writeBytes(path, ansi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        return engine.LoadMessWerte(path);
    }
    int16_t feed(const QStringList& lines)
    {
        int16_t r = 0;
        for (QString l : lines)
            r = engine.TransData(l);
        return r;
    }
};

TEST_F(ReportFileTest, SamplesSaveBackByteIdentically)
{
    struct Case {
        const char* name;
        const char* file;
        bool unicode;
        bool underHostList;
    };
    // The samples hold their lines in the desktop's 165-column host list;
    // read and written without a list they pass unchanged as well.
    const Case cases[] = {
        {"full report, ANSI", "vda25_erstmuster.bfr", false, true},
        {"full report, UTF-16", "vda25_erstmuster.bfr", true, true},
        {"full report without a host list", "vda25_erstmuster.bfr", false, false},
        {"cover sheet only, ANSI", "vda25_deckblatt.bfr", false, false},
        {"cover sheet only, UTF-16", "vda25_deckblatt.bfr", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::commonState().UnicodeDateien = c.unicode;
        engine.SetMerkSym(c.underHostList ? ReportFileFormat::HostSpalten(QStringLiteral("vda25")) : QString());
        control.clearAttachmentMenu();
        QByteArray original = readAll(example(QString::fromLatin1(c.file)));
        ASSERT_FALSE(original.isEmpty());
        if (c.unicode)
            original = utf16(original);
        const QString in = tmp(QStringLiteral("in.bfr"));
        writeBytes(in, original);

        ASSERT_EQ(engine.LoadMessWerte(in), -1);
        const QString out = tmp(QStringLiteral("out.bfr"));
        ASSERT_TRUE(engine.SendMessWerte(out));
        EXPECT_EQ(readAll(out), original);
    }
}

TEST_F(ReportFileTest, ALongReportSavesBackByteIdentically)
{
    // 20,000 dimension lines (in many blocks of line slots): the sample's
    // five measured lines again and again under new numbers.
    const QStringList sample = platform::TextFile::decodeAnsi(readAll(example(QStringLiteral("vda25_erstmuster.bfr")))).split(QStringLiteral("\r\n"));
    qsizetype first = 0;
    while (first < sample.size() && !sample[first].startsWith(QStringLiteral("TBSYM=pos^merkbez^mass^")))
        ++first;
    ++first;
    QStringList measured;
    for (qsizetype i = first; i < sample.size() && sample[i].startsWith(QStringLiteral("MERK=")); ++i)
        measured << sample[i].section(u'^', 1);
    ASSERT_EQ(measured.size(), 5);
    QStringList lines = sample.mid(0, first + measured.size());
    for (int n = 6; n <= 20000; ++n)
        lines << QStringLiteral("MERK=%1^").arg(n) + measured[n % 5];
    lines << sample.mid(first + measured.size());
    const QByteArray original = ansi(lines.join(QStringLiteral("\r\n")));
    const QString in = tmp(QStringLiteral("in.bfr"));
    writeBytes(in, original);

    ASSERT_EQ(engine.LoadMessWerte(in), -1);
    EXPECT_EQ(teil(2)->anzmerk(), 20000);
    const QString out = tmp(QStringLiteral("out.bfr"));
    ASSERT_TRUE(engine.SendMessWerte(out));
    EXPECT_TRUE(readAll(out) == original);
}

TEST_F(ReportFileTest, SampleContentArrivesInTheReport)
{
    ASSERT_EQ(loadAsTheDesktop(engine, example(QStringLiteral("vda25_erstmuster.bfr"))), -1);
    Bericht& b = *bericht();
    EXPECT_EQ(b.BerTyp(), QStringLiteral("VDA25"));
    EXPECT_EQ(b.Id(), QStringLiteral("20261213_0815"));
    EXPECT_EQ(b.Anlagen(), 2);
    EXPECT_EQ(b.MakStr(), QStringLiteral("Müller"));
    const auto& zarp = b.zrpZarp();
    EXPECT_EQ(zarp->VariSym(QStringLiteral("l_b_nr")), QStringLiteral("EMPB-2026-0815"));
    EXPECT_EQ(engine.display().m_sBerichtNr, QStringLiteral("EMPB-2026-0815"));
    // The masked line break is a real one inside the report.
    EXPECT_EQ(zarp->VariSym(QStringLiteral("l_grund_text")),
              QStringLiteral("Erstbemusterung nach Werkzeugänderung\r\nzweite Zeile: Ø 300 mm"));
    EXPECT_EQ(mask.headerData, zarp->DataString());

    TeilBericht* masse = teil(2);
    ASSERT_EQ(masse->anzmerk(), 5);
    // "art" codes as texts of the current language (English here, the
    // report German); unknown words stay.
    EXPECT_EQ(masse->GetSymString(1, QStringLiteral("art")), QStringLiteral("Diameter"));
    EXPECT_EQ(masse->GetSymString(2, QStringLiteral("art")), QStringLiteral("Flatness"));
    EXPECT_EQ(masse->GetSymString(4, QStringLiteral("art")), QStringLiteral("Stufe"));
    EXPECT_EQ(masse->GetSymString(5, QStringLiteral("art")), QStringLiteral("Rauheit Rz"));
    EXPECT_EQ(masse->GetSymString(3, QStringLiteral("ist1")), QStringLiteral("*2/2*0.11:0.10:0.12;0.15:0.14:0.16"));
    EXPECT_EQ(masse->GetSymString(4, QStringLiteral("bem1")), QStringLiteral("Nacharbeit\r\nWerkzeug korrigiert"));
    EXPECT_EQ(mask.grids.value(2).size(), 5);
    EXPECT_EQ(teil(4)->anzmerk(), 0);

    EXPECT_EQ(b.hist().Count(), 3);
    ASSERT_EQ(b.ole().Count(), 2);
    EXPECT_EQ(b.ole().OLEItemAlias(2), QStringLiteral("(HTTP) Prüfprotokoll.pdf"));
    EXPECT_EQ(control.menuTexts, (QStringList{QStringLiteral("1) anlagen\\Z-301-AA.pdf"),
                                              QStringLiteral("2) (HTTP) Prüfprotokoll.pdf")}));
    EXPECT_EQ(control.attachmentLabel, QStringLiteral("Attachment: 2  Documents"));
    EXPECT_TRUE(log.calls.contains(QStringLiteral("GridEnable(2,false)")));
    EXPECT_EQ(log.calls.last(), QStringLiteral("GridEnable(4,true)"));
}

TEST_F(ReportFileTest, ArtCodesTurnIntoWordsOfTheCurrentLanguageWhateverTheReportTypes)
{
    // Read and written in the current language: a text read in one language
    // and written in another matches no code and stays a text.
    const struct {
        int32_t reading, writing;
        const char* type;
        QString straightness, runOut;
        QString written1, written2;
    } cases[] = {
        {1033, 1033, "vda25", QStringLiteral("Straightness"), QStringLiteral("Total run-out"), QStringLiteral("100"), QStringLiteral("113")},
        {1031, 1031, "vda25eng", QStringLiteral("Geradheit"), QStringLiteral("Gesamtlauf"), QStringLiteral("100"), QStringLiteral("113")},
        {1033, 1031, "vda25", QStringLiteral("Straightness"), QStringLiteral("Total run-out"), QStringLiteral("Straightness"),
         QStringLiteral("Total run-out")},
        {1031, 1033, "vda25", QStringLiteral("Geradheit"), QStringLiteral("Gesamtlauf"), QStringLiteral("Geradheit"), QStringLiteral("Gesamtlauf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.reading) + " to " + std::to_string(c.writing) + " " + c.type);
        platform::ownStringTable().LangNr = c.reading;
        // A marker's name form is the current language's.
        const QString lessEqual = c.reading == 1033 ? QStringLiteral("~Less_Equal~") : QStringLiteral("~Kleiner_Gleich~");
        ASSERT_EQ(loadLines({QStringLiteral("TYP=") + QString::fromLatin1(c.type), QStringLiteral("BERICHT=x"), QStringLiteral("BERICHT=x"),
                             QStringLiteral("MERK=1^") + lessEqual + QStringLiteral(" 5^^100^"), QStringLiteral("MERK=2^~2150~^^113^"),
                             QStringLiteral("END")}),
                  -1);
        // The name form of a marker is stored in the id form.
        EXPECT_EQ(teil(2)->MerkStr(1), QStringLiteral("1^~2266~ 5^^") + c.straightness + u'^');
        EXPECT_EQ(teil(2)->MerkStr(2), QStringLiteral("2^~2150~^^") + c.runOut + u'^');
        platform::ownStringTable().LangNr = c.writing;
        ASSERT_TRUE(engine.SendMessWerte(tmp(QStringLiteral("out.bfr"))));
        const QString text = platform::TextFile::decodeAnsi(readAll(tmp(QStringLiteral("out.bfr"))));
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nMERK=1^~2266~ 5^^") + c.written1 + QStringLiteral("^\r\n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nMERK=2^~2150~^^") + c.written2 + QStringLiteral("^\r\n"))) << text.toStdString();
    }
}

// A masked line break (character 11, 12) in a characteristic is restored
// in its own line only, wherever the file's reading cuts it into chunks.
TEST_F(ReportFileTest, MaskedBreaksAreRestoredInTheirOwnLinesOnly)
{
    const QString vt(QChar(11));
    const QString ff(QChar(12));
    const std::set<int> marked{1, 2, 700, 1093, 1500, 2222, 2999, 3000};
    QStringList lines{QStringLiteral("TYP=VDA25"), QStringLiteral("BERICHT=x"), QStringLiteral("BERICHT=x")};
    for (int n = 1; n <= 3000; ++n) {
        const QString name = marked.count(n) ? QStringLiteral("Bohrung") + vt + ff + QStringLiteral("Tiefe %1").arg(n)
                                             : QStringLiteral("Bohrung %1 ").arg(n) + QString(40, u'x');
        lines << QStringLiteral("MERK=%1^%2^^100^").arg(n).arg(name);
    }
    lines << QStringLiteral("END");
    ASSERT_EQ(loadLines(lines), -1);
    for (int n = 1; n <= 3000; ++n) {
        const QString stored = teil(2)->MerkStr(int16_t(n));
        ASSERT_EQ(stored.contains(QStringLiteral("Bohrung\r\nTiefe %1^").arg(n)), marked.count(n) == 1) << n;
        ASSERT_FALSE(stored.contains(vt)) << n;
    }
}

TEST_F(ReportFileTest, ChecksumMatchesOrClosesTheReport)
{
    const QStringList body{QStringLiteral("TYP=VDA25"), QStringLiteral("ID=42"), QStringLiteral("KOPFDATA_NEW=EMPB-1^13."),
                           QStringLiteral("KOPFDATA_NEW=12.26^"), QStringLiteral("KOPFDATA=ignored^"),
                           QStringLiteral("BERICHT=Ergebnisse"), QStringLiteral("MERK=1^a") + QChar(11) + QChar(12) + QStringLiteral("b^"),
                           QStringLiteral("END")};
    // Lines with their breaks restored, the cover line as the joined chunks, one more CR LF.
    const QByteArray text = ansi(QStringLiteral("TYP=VDA25\r\nID=42\r\nKOPFDATA=EMPB-1^13.12.26^\r\nBERICHT=Ergebnisse\r\n"
                                                "MERK=1^a\r\nb^\r\nEND\r\n\r\n"));
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper());
    engine.settings().checkSums = true;

    ASSERT_EQ(loadLines(body + QStringList{QStringLiteral("CHECK_SUMME=") + digest}), -1);
    EXPECT_EQ(control.endes, 1);
    EXPECT_EQ(bericht()->zrpZarp()->VariSym(QStringLiteral("l_b_datum")), QStringLiteral("13.12.26"));

    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Checksums not identical"));
        EXPECT_EQ(loadLines(body + QStringList{QStringLiteral("CHECK_SUMME=") + digest.toLower()}), 0);
    }
    EXPECT_EQ(control.endes, 1);
    EXPECT_EQ(control.closes, 1);
    EXPECT_EQ(bericht(), nullptr);

    // Checksums off: the line changes nothing.
    engine.settings().checkSums = false;
    ASSERT_EQ(loadLines(body + QStringList{QStringLiteral("CHECK_SUMME=0")}), -1);
    EXPECT_EQ(control.endes, 1);
}

TEST_F(ReportFileTest, LongCoverValuesGoToTheHostInChunks)
{
    for (int length : {4096, 4097}) {
        SCOPED_TRACE(length);
        control.sent.clear();
        typ.setBerichtstyp(QStringLiteral("VDA25"));
        bericht()->setId(QStringLiteral("7_import"));
        bericht()->zrpZarp()->setDataString(QString(length - 1, u'x') + u'^');
        engine.settings().coverDataInPieces = true;
        ASSERT_TRUE(engine.SendMessWerte(QString()));
        QStringList header;
        for (const QString& l : control.sent)
            if (l.startsWith(u"KOPFDATA="))
                header << l.mid(9);
        ASSERT_EQ(header.size(), length == 4096 ? 1 : 2);
        EXPECT_EQ(header.at(0).size(), 4096);
        if (length == 4097) {
            EXPECT_EQ(header.at(1), QStringLiteral("^"));
        }
        // The host gets the identifier as held; a file loses "_import".
        EXPECT_TRUE(control.sent.contains(QStringLiteral("ID=7_import")));
    }
    ASSERT_TRUE(engine.SendMessWerte(tmp(QStringLiteral("f.bfr"))));
    EXPECT_TRUE(readAll(tmp(QStringLiteral("f.bfr"))).contains("\r\nID=7\r\n"));
}

TEST_F(ReportFileTest, FailedSaveKeepsTheOldFile)
{
    ASSERT_EQ(engine.LoadMessWerte(example(QStringLiteral("vda25_erstmuster.bfr"))), -1);
    const QString target = tmp(QStringLiteral("report.bfr"));
    writeBytes(target, "old content");
    platform::AtomicFile::setRenameFunctionForTesting([](const char*, const char*) {
        errno = EIO;
        return -1;
    });
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Cannot write the file ") + target);
        EXPECT_FALSE(engine.SendMessWerte(target));
    }
    platform::AtomicFile::setRenameFunctionForTesting(nullptr);
    EXPECT_EQ(readAll(target), QByteArray("old content"));

    // A folder that does not exist: message before the first line.
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("Cannot write the file"));
    EXPECT_FALSE(engine.SendMessWerte(tmp(QStringLiteral("missing/report.bfr"))));
}

TEST_F(ReportFileTest, BackupNameStaysInTheTemporaryFolder)
{
    typ.setBerichtstyp(QStringLiteral("VDA25"));
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"20261213_0815", "VDA25_20261213_0815_backup"},
        {"", "VDA25__backup"},
        {"../../etc/passwd", "VDA25_.._.._etc_passwd_backup"},
        {"C:\\x\\y", "VDA25_C__x_y_backup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        bericht()->setId(QString::fromUtf8(c.id));
        EXPECT_EQ(engine.BackupPfad(), tmp(QString::fromLatin1(c.name)));
    }
    ASSERT_TRUE(engine.SendMessWerte(QStringLiteral("tmp")));
    EXPECT_TRUE(QFile::exists(tmp(QStringLiteral("VDA25_C__x_y_backup"))));
}

TEST_F(ReportFileTest, FailedLoadLeavesNoHalfReport)
{
    // A missing file: the open report stays as it was.
    ASSERT_EQ(engine.LoadMessWerte(example(QStringLiteral("vda25_erstmuster.bfr"))), -1);
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Cannot load the file = "));
        EXPECT_EQ(engine.LoadMessWerte(tmp(QStringLiteral("nothing.bfr"))), 0);
    }
    ASSERT_NE(bericht(), nullptr);
    EXPECT_EQ(teil(2)->anzmerk(), 5);
    EXPECT_EQ(control.closes, 0);

    struct Case {
        const char* name;
        QStringList lines;
        const char* message;
        bool closesReport = true;  // the load had changed the open report
    };
    const QString mb(1024 * 1024, u'x');
    const Case cases[] = {
        {"line before any part report", {"TYP=VDA25", "ID=1", "MERK=1^a^", "END"},
         "Cannot load the file = Subscript out of range"},
        {"more part reports than the type", {"TYP=VDA25", "BERICHT=1", "BERICHT=2", "BERICHT=3", "BERICHT=4", "BERICHT=5", "MERK=1^", "END"},
         "Cannot load the file = Subscript out of range"},
        {"enclosure count beyond 16 bits", {"TYP=VDA25", "ANL=40000", "END"},
         "Cannot load the file = Overflow"},
        {"truncated file", {"TYP=VDA25", "ID=1", "BERICHT=Ergebnisse", "MERK=1^a^"}, "File is not a correct ZARP data file"},
        {"binary garbage", {QString::fromLatin1("\x01\x02\xff\xfe\x00garbage", 12), QStringLiteral("\x7f\x80\x81")},
         "Report type not installed. ''", false},
        {"type not installed", {"TYP=nothere", "END"}, "'nothere' Report type not installed."},
        // A type like any other that is not installed; the message shows
        // only the key's start.
        {"over-long type key", {QStringLiteral("TYP=") + mb, "END"}, "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…' Report type not installed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(engine.LoadMessWerte(example(QStringLiteral("vda25_erstmuster.bfr"))), -1);
        const int closes = control.closes;
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QString::fromUtf8(c.message));
        // The type's own message said why: nothing follows "=".
        const bool typeMissing = QString::fromUtf8(c.name) == u"type not installed" || QString::fromUtf8(c.name) == u"over-long type key";
        if (typeMissing)
            prompter.answerMessage(Answer::Ok, QStringLiteral("Cannot load the file = "));
        EXPECT_EQ(loadLines(c.lines), 0);
        if (typeMissing) {
            EXPECT_EQ(prompter.seen().last().text, QStringLiteral("Cannot load the file = "));
        }
        EXPECT_EQ(engine.outcome().status, ReportFileOutcome::Status::Failed);
        EXPECT_NE(engine.outcome().textNumber, 0);
        // Closed cleanly where the load had changed the report.
        if (c.closesReport) {
            EXPECT_EQ(bericht(), nullptr);
            EXPECT_EQ(control.closes, closes + 1);
        }
    }

    // Lines of 1 MB, unknown keys and a line with more values than the host
    // list has columns load without a message; the surplus is dropped.
    engine.SetMerkSym(QStringLiteral("pos^merkbez^"));
    ASSERT_EQ(loadLines({QStringLiteral("TYP=VDA25"), QStringLiteral("UNBEKANNT=") + mb, mb, QStringLiteral("KOPFDATA=") + mb + u'^',
                         QStringLiteral("BERICHT=Ergebnisse"), QStringLiteral("MERK=1^") + mb + QStringLiteral("^surplus^more^"),
                         QStringLiteral("END")}),
              -1);
    EXPECT_EQ(teil(1)->MerkStr(1), QStringLiteral("1^") + mb + u'^');
    EXPECT_EQ(engine.outcome().status, ReportFileOutcome::Status::Loaded);
    EXPECT_EQ(engine.outcome().line, 7);
    EXPECT_EQ(bericht()->zrpZarp()->VariSym(QStringLiteral("l_b_nr")), mb);

    // The outcome names the message and the line the load stopped at.
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("File is not a correct ZARP data file"));
        EXPECT_EQ(loadLines({"TYP=VDA25", "ID=1", "BERICHT=Ergebnisse", "MERK=1^a^"}), 0);
    }
    EXPECT_EQ(engine.outcome().status, ReportFileOutcome::Status::Failed);
    EXPECT_EQ(engine.outcome().textNumber, 2001);
    EXPECT_EQ(engine.outcome().line, 4);
}

TEST_F(ReportFileTest, WhatIsNoReadableFileIsRefusedInTheSystemsWords)
{
    ASSERT_EQ(engine.LoadMessWerte(example(QStringLiteral("vda25_erstmuster.bfr"))), -1);
    const QString pipe = tmp(QStringLiteral("pipe.bfr"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = tmp(QStringLiteral("zero.bfr"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = tmp(QStringLiteral("folder.bfr"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString locked = tmp(QStringLiteral("locked.bfr"));
    writeBytes(locked, "TYP=VDA25\r\nEND\r\n");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    struct Case {
        const char* name;
        QString path;
        const char* why;
    };
    std::vector<Case> cases = {
        {"missing", tmp(QStringLiteral("nothing.bfr")), "File not found"},
        {"a folder", folder, "Is a directory"},
        // Neither waits for a writer nor reads for ever.
        {"a pipe", pipe, "Not a regular file"},
        {"a link to a device", zero, "Not a regular file"},
    };
    // The administrator reads every file.
    if (::geteuid() != 0)
        cases.push_back({"unreadable", locked, "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Cannot load the file = ") + QString::fromUtf8(c.why));
        EXPECT_EQ(engine.LoadMessWerte(c.path), 0);
        EXPECT_TRUE(prompter.allAnswered());
        // The open report stays as it was.
        ASSERT_NE(bericht(), nullptr);
        EXPECT_EQ(teil(2)->anzmerk(), 5);
        EXPECT_EQ(control.closes, 0);
    }
}

TEST_F(ReportFileTest, LinesOfMegabytesAreReadWholeInEitherEncoding)
{
    // Read once each, however long: an over-long type key is a type that
    // is not installed, a long cover value arrives whole.
    const QString key = QString(20 * 1024 * 1024, u'v');
    const QString cover = QStringLiteral("Ma\u00DF ").repeated(1024 * 1024);
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "UTF-16" : "ANSI");
        auto file = [&](const QStringList& lines) {
            const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
            const QString path = tmp(QStringLiteral("long.bfr"));
            writeBytes(path, unicode ? platform::TextFile::encode(text, platform::TextEncoding::Utf16Le) : ansi(text));
            return path;
        };
        {
            TestPrompter prompter;
            prompter.answerMessage(Answer::Ok, QStringLiteral("'") + QString(40, u'v') + QStringLiteral("…' Report type not installed."))
                .answerMessage(Answer::Ok, QStringLiteral("Cannot load the file = "));
            EXPECT_EQ(engine.LoadMessWerte(file({QStringLiteral("TYP=") + key, QStringLiteral("END")})), 0);
            EXPECT_TRUE(prompter.allAnswered());
        }
        EXPECT_EQ(engine.outcome().textNumber, 2002);
        ASSERT_EQ(engine.LoadMessWerte(file({QStringLiteral("TYP=VDA25"), QStringLiteral("KOPFDATA=") + cover + u'^', QStringLiteral("END")})), -1);
        EXPECT_TRUE(bericht()->zrpZarp()->VariSym(QStringLiteral("l_b_nr")) == cover);
    }
}

// Under the host's column list every characteristic line is in the host's
// order (pos, soll1, ist1, ist2, soll2, bem1, ...), however many fields it
// has: an import's line ends after its last column set, and a line with
// exactly one field per symbol of its part report is in the host's order
// too. Values beyond the list's last column are lost. Without a list a line
// stays as it is.
TEST_F(ReportFileTest, CharacteristicLinesFollowTheHostListInForceWhenRead)
{
    const QString hostList = ReportFileFormat::HostSpalten(QStringLiteral("vda25"));
    QStringList beyond(hostList.count(u'^'));
    beyond[0] = QStringLiteral("33");
    beyond[hostList.split(u'^').indexOf(QStringLiteral("merkbez"))] = QStringLiteral("Bohrung");
    beyond[2] = QStringLiteral("4.2");
    beyond << QStringLiteral("surplus") << QStringLiteral("more");
    struct Case {
        const char* name;
        bool underHostList;
        QString line;
        // The dimensions' columns: pos, merkbez, mass, art, sollwert, ot,
        // ut, ist1, ist2, format, ok, pmittel, bem1.
        QStringList columns;
    };
    const Case cases[] = {
        {"an import's short line", true, QStringLiteral("31^^12.5^"),
         {"31", "", "", "", "", "", "", "12.5", "", "", "", "", ""}},
        {"one field per symbol of the part report", true, QStringLiteral("32^Nut^mm^^10^0.1^-0.1^10.02^^^^^^"),
         {"32", "", "", "", "", "", "", "mm", "", "", "", "", "0.1"}},
        {"the same line without a list", false, QStringLiteral("32^Nut^mm^^10^0.1^-0.1^10.02^^^^^^"),
         {"32", "Nut", "mm", "", "10", "0.1", "-0.1", "10.02", "", "", "", "", ""}},
        {"values beyond the list's last column", true, beyond.join(u'^') + u'^',
         {"33", "Bohrung", "", "", "", "", "", "4.2", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.SetMerkSym(c.underHostList ? hostList : QString());
        // Part reports come in their order: the dimensions are the second.
        ASSERT_EQ(loadLines({QStringLiteral("TYP=VDA25"), QStringLiteral("ID=1"), QStringLiteral("BERICHT=Ergebnisse"),
                             QStringLiteral("BERICHT=Ma\u00dfe"), QStringLiteral("MERK=") + c.line, QStringLiteral("END")}),
                  -1);
        TeilBericht* tb = teil(2);
        ASSERT_EQ(tb->anzmerk(), 1);
        const QStringList symbols = tb->Symbols().split(u'^');
        ASSERT_EQ(symbols.size(), c.columns.size() + 1);
        for (qsizetype i = 0; i < c.columns.size(); ++i)
            EXPECT_EQ(tb->GetSymString(1, symbols.at(i)), c.columns.at(i)) << symbols.at(i).toStdString();
        EXPECT_FALSE(tb->MerkStr(1).contains(QStringLiteral("surplus")));
    }
    engine.SetMerkSym(QString());
}

// A report's LOGIK= line names its evaluation logic (the header rules of
// the control follow it); a value it does not know leaves the logic as it
// was, and a new report type brings the type's own back.
TEST_F(ReportFileTest, LogikLinesSetTheEvaluationLogic)
{
    const struct {
        const char* value;
        int16_t logik;
    } cases[] = {{"VDA23", 1}, {"VDA22", 2}, {"vda23", 2}, {"VDA24", 2}, {"", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(loadLines({QStringLiteral("TYP=VDA25"), QStringLiteral("LOGIK=VDA22"), QStringLiteral("LOGIK=") + QString::fromUtf8(c.value),
                             QStringLiteral("END")}),
                  -1);
        EXPECT_EQ(typ.m_nLogik, c.logik);
    }
    typ.setBerichtstyp(QStringLiteral("VDA25"));
    EXPECT_EQ(typ.m_nLogik, 0);
}

TEST_F(ReportFileTest, TypeQuestionAndHostHandshake)
{
    model::controlSession().StandAlone = false;
    const QStringList datei{QStringLiteral("TYP=vda25eng"), QStringLiteral("ID=9"), QStringLiteral("END")};

    // No: the host is asked (713) and confirms from inside the wait.
    engine.opening().m_bImportModus = true;
    engine.settings().syncMode = true;
    engine.opening().m_sVorigerTyp = QStringLiteral("tulvor");
    bool waited = false;
    control.onCommand = [&](int16_t n, const QString&) {
        if (n != 713)
            return;
        QTimer::singleShot(0, [&] {
            waited = true;  // only the engine's own wait runs the event loop here
            engine.ServerFormularOK_Event();
            engine.ServerFinish_Event();
        });
    };
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::No, QStringLiteral("Import form type'VDA25' into form type '' ?"));
        EXPECT_EQ(loadLines(datei), -1);
    }
    EXPECT_TRUE(waited);
    EXPECT_EQ(control.commands, (QList<QPair<int, QString>>{{713, QStringLiteral("VDA25")}, {714, QString()}}));
    EXPECT_EQ(typ.berichtstyp(), QStringLiteral("VDA25"));

    // The host answers inside the event but refuses the type.
    control.commands.clear();
    typ.releaseBericht();
    control.onCommand = [&](int16_t, const QString&) { engine.ServerFinish_Event(); };
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::No);
        prompter.answerMessage(Answer::Ok, QStringLiteral("Report type not installed. 'VDA25'"));
        EXPECT_EQ(loadLines(datei), 0);
    }
    EXPECT_EQ(control.commands.size(), 1);

    // Cancel: the previous type comes back and the load ends silently.
    engine.opening().m_sVorigerTyp = QStringLiteral("vda25");
    typ.releaseBericht();
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Cancel);
        EXPECT_EQ(loadLines({QStringLiteral("TYP=tulvor"), QStringLiteral("END")}), 0);
    }
    EXPECT_EQ(typ.berichtstyp(), QStringLiteral("vda25"));

    // A key longer than any type's is asked about the same way; the
    // messages show its first 40 characters.
    const QString lang(100, u'k');
    const QString shown = QString(40, u'k') + QStringLiteral("…");
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Yes, QStringLiteral("Import form type'") + shown + QStringLiteral("' into form type 'vda25' ?"));
        EXPECT_EQ(loadLines({QStringLiteral("TYP=") + lang, QStringLiteral("END")}), -1);
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(typ.berichtstyp(), QStringLiteral("vda25"));
    control.commands.clear();
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::No, QStringLiteral("Import form type'") + shown + u'\'');
        prompter.answerMessage(Answer::Ok, QStringLiteral("Report type not installed. '") + shown + u'\'');
        EXPECT_EQ(loadLines({QStringLiteral("TYP=") + lang, QStringLiteral("END")}), 0);
        EXPECT_TRUE(prompter.allAnswered());
    }
    EXPECT_EQ(control.commands, (QList<QPair<int, QString>>{{713, lang}}));
}

TEST_F(ReportFileTest, LinkAttachmentsAreNumberedByName)
{
    typ.setBerichtstyp(QStringLiteral("VDA25"));
    feed({QStringLiteral("OLE=a;b;plan.pdf;1;x"), QStringLiteral("OLE=c;d;plan.pdf;2;x"), QStringLiteral("OLE=e;f;plan.pdf;3;x"),
          QStringLiteral("OLE=short;plan.pdf")});
    EXPECT_EQ(bericht()->ole().OLEItemAlias(1), QStringLiteral("(HTTP) plan.pdf"));
    EXPECT_EQ(bericht()->ole().OLEItemAlias(2), QStringLiteral("(HTTP) plan.pdf (2)"));
    EXPECT_EQ(bericht()->ole().OLEItemAlias(3), QStringLiteral("(HTTP) plan.pdf (3)"));
    EXPECT_EQ(bericht()->ole().OLEItemAlias(4), QStringLiteral("short;plan.pdf"));
    EXPECT_EQ(control.menuKeys.at(0), QStringLiteral("OLELINK_1_a;b;plan.pdf;1;x"));

    // Copy mode, answer No: no attachment lines and none left in the report.
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::No, QStringLiteral("Also copy attached Doc Links?"));
        ASSERT_TRUE(engine.SendMessWerte(QStringLiteral("33")));
    }
    EXPECT_FALSE(control.sent.join(u'\n').contains(QStringLiteral("OLE=")));
    EXPECT_EQ(bericht()->ole().Count(), 0);
    EXPECT_TRUE(control.menuKeys.isEmpty());
    EXPECT_EQ(control.sent.last(), QStringLiteral("END"));
}

TEST_F(ReportFileTest, HistoryRestoresLockAreasAndPagesRunOverTheReport)
{
    mask.rightsFlag = true;
    typ.m_bSeitenAnzahl = true;
    engine.settings().m_sUser = QStringLiteral("Müller^1^0^");
    ASSERT_EQ(loadLines({QStringLiteral("TYP=VDA25"), QStringLiteral("ANL=2"), QStringLiteral("SPERRE=Müller^13.12.26"),
                         QStringLiteral("HIST=5^13.12.26^11:00:00^Müller^2_Kunde^"),
                         QStringLiteral("HIST=5^13.12.26^11:00:00^Müller^1_Lieferant^"),
                         QStringLiteral("HIST=7^13.12.26^12:00:00^Müller^1_Lieferant^"), QStringLiteral("END")}),
              -1);
    Bericht& b = *bericht();
    EXPECT_EQ(b.Sperre(), QStringLiteral("Müller^13.12.26"));
    EXPECT_FALSE(b.GetBereichsArray(0)->m_bGesperrt);
    EXPECT_TRUE(b.GetBereichsArray(1)->m_bGesperrt);
    EXPECT_TRUE(engine.display().lastAreaLocked);
    EXPECT_EQ(engine.display().lockedArea, 2);
    EXPECT_TRUE(log.calls.contains(QStringLiteral("TeilSperrung(2)")));
    EXPECT_FALSE(log.calls.contains(QStringLiteral("TeilSperrung(1)")));
    // Locked, and the user may not unlock: the SECURITY button stays off.
    EXPECT_TRUE(log.calls.contains(QStringLiteral("Gesperrt=true")));
    EXPECT_FALSE(log.calls.contains(QStringLiteral("ToolEnable(SECURITY,true)")));

    // Five German sheets of one page each, then two enclosure pages. They
    // number their pages over the report, and are paginated for it when a
    // count is first needed: the report's total.
    ASSERT_EQ(host.forms.size(), 10);
    auto sheet = [&](int k) -> const FakeForm& { return *std::static_pointer_cast<FakeForm>(b.DruckForm(int16_t(k))); };
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(sheet(k).paginations, 0);
        EXPECT_FALSE(sheet(k).relPage);
    }
    EXPECT_EQ(b.GetMaxPages(), 7);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(sheet(k).paginations, 1);
        EXPECT_EQ(sheet(k).gesamtSeiten, 7);
        EXPECT_FALSE(sheet(k).relPage);
        EXPECT_EQ(sheet(k).offsetSeite, k == 0 ? -1 : k);
    }
    // Numbered once: further counts paginate nothing again.
    EXPECT_EQ(b.GetMaxPages(), 7);
    EXPECT_EQ(sheet(4).paginations, 1);
}

TEST_F(ReportFileTest, MergeIstWerteFindsTheLineByItsKeys)
{
    typ.setBerichtstyp(QStringLiteral("VDA25"));
    // Dimension columns: pos^merkbez^mass^art^sollwert^ot^ut^ist1^...
    QStringList gehalten{QStringLiteral("1^Bohrung^^^10^^^9.9^"), QStringLiteral("2^Nut^^^5^^^^")};
    EXPECT_FALSE(engine.MergeIstWerte(gehalten, QStringLiteral("2^Bohrung^^^^^^5.1^"), QStringLiteral("pos,merkbez"), 2,
                                      QStringLiteral("1")));
    EXPECT_TRUE(engine.MergeIstWerte(gehalten, QStringLiteral("2^Nut^x^^^^^5.1;5.2^"), QStringLiteral("pos,merkbez,nothere"), 2,
                                     QStringLiteral("1")));
    EXPECT_EQ(gehalten.at(1), QStringLiteral("2^Nut^^^5^^^5.1;5.2^"));
    EXPECT_TRUE(engine.MergeIstWerte(gehalten, QStringLiteral("1^Bohrung^^^^^^7^"), QStringLiteral("pos"), 2, QStringLiteral("0")));
    EXPECT_EQ(gehalten.at(0), QStringLiteral("1^Bohrung^^^10^^^9.9^"));
    // No key columns: no line matches.
    EXPECT_FALSE(engine.MergeIstWerte(gehalten, QStringLiteral("1^Bohrung^^^^^^7^"), QString(), 2, QStringLiteral("1")));

    // A part report without "ist1", or with it first, has nothing to merge
    // into: equal keys are no match, so the caller adds the line.
    for (const char* syms : {"pos^merkbez^mass^", "ist1^pos^merkbez^"}) {
        SCOPED_TRACE(syms);
        teil(2)->setSymbols(QString::fromUtf8(syms));
        QStringList held{QStringLiteral("1^Bohrung^mm^"), QStringLiteral("1^Bohrung^mm^")};
        EXPECT_FALSE(engine.MergeIstWerte(held, QStringLiteral("1^Bohrung^mm^"), QStringLiteral("pos,merkbez"), 2, QStringLiteral("1")));
        EXPECT_EQ(held, (QStringList{QStringLiteral("1^Bohrung^mm^"), QStringLiteral("1^Bohrung^mm^")}));
    }
}

TEST_F(ReportFileTest, ImportIntoAPartReportWithoutIst1AddsTheRow)
{
    typ.setBerichtstyp(QStringLiteral("VDA25"));
    TeilBericht* tb = teil(1);
    tb->setSymbols(QStringLiteral("pos^merkbez^sollwert^"));
    tb->AddMerkStr(1, QStringLiteral("10^Länge^25^"));
    engine.import().m_sImportTeilbericht = tb->Name();
    TestPrompter prompter;
    prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
    engine.SendImportData(QStringLiteral("MERK=10^Länge^25^0.1^-0.1^25.02$^mm"));
    engine.SendImportData(QStringLiteral("ENDE"));
    ASSERT_EQ(tb->anzmerk(), 2);
    EXPECT_EQ(tb->MerkStr(2), QStringLiteral("10^Länge^25^"));
}

TEST_F(ReportFileTest, CallLogWritesTransDataInParentheses)
{
    // The call log is switched on through the user store of this test.
    const QByteArray savedConfig = qgetenv("ZARP_USER_CONFIG");
    qputenv("ZARP_USER_CONFIG", tmp(QStringLiteral("user.reg")).toLocal8Bit());
    platform::RegistryStore::resetDefaults();
    const QString logFile = tmp(QStringLiteral("call.log"));
    ASSERT_TRUE(platform::RegistryStore::user().setString(QStringLiteral("Software\\Tarvenwerk\\Quellwerk\\HXZARP"),
                                                          QStringLiteral("LogFile"), logFile));
    auto& callLog = foundation::lib<foundation::CallLog>().Logger;
    callLog.StartLogging();
    typ.setBerichtstyp(QStringLiteral("VDA25"));
    QString line = QStringLiteral("ID=7");
    engine.TransData(line);
    QString empty;
    engine.TransData(empty);
    // A loaded file's lines are logged as they are applied, characteristic
    // lines among them.
    ASSERT_EQ(loadLines({QStringLiteral("TYP=VDA25"), QStringLiteral("BERICHT=Ergebnisse"), QStringLiteral("MERK=1^Bohrung^"),
                         QStringLiteral("END")}),
              -1);
    callLog.StopLogging();
    qputenv("ZARP_USER_CONFIG", savedConfig);
    platform::RegistryStore::resetDefaults();

    const QString text = platform::TextFile::decodeAnsi(readAll(logFile));
    EXPECT_TRUE(text.contains(QStringLiteral("x = .TransData _\r\n  (\"ID=7\")\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("x = .TransData _\r\n  (\"\")\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("x = .TransData _\r\n  (\"MERK=1^Bohrung^\")\r\n"))) << text.toStdString();
}

TEST(ReportFileFormat, ArtFieldTurnedTheSameFromTextAndView)
{
    // A line whose "art" field stays comes back as the same text, shared;
    // one that changes is the same from the string and from a view of it.
    const QString diameter = platform::ResourceModule::ResText(2151);
    ASSERT_FALSE(diameter.isEmpty());
    const struct {
        const char* name;
        QString in;
        int field;
        bool toText;
        QString out;
    } cases[] = {
        {"code to text", QStringLiteral("1^100^Bore^"), 1, true, QStringLiteral("1^%1^Bore^").arg(diameter)},
        {"text to code", QStringLiteral("1^%1^Bore^").arg(diameter), 1, false, QStringLiteral("1^100^Bore^")},
        {"last field without a separator", QStringLiteral("1^100"), 1, true, QStringLiteral("1^") + diameter},
        {"first field", QStringLiteral("100^x^"), 0, true, diameter + QStringLiteral("^x^")},
        {"unknown word", QStringLiteral("1^Stufe^Bore^"), 1, true, QStringLiteral("1^Stufe^Bore^")},
        {"empty field", QStringLiteral("1^^Bore^"), 1, true, QStringLiteral("1^^Bore^")},
        {"no such field", QStringLiteral("1^"), 3, true, QStringLiteral("1^")},
        {"already a text", QStringLiteral("1^%1^").arg(diameter), 1, true, QStringLiteral("1^%1^").arg(diameter)},
        {"field beyond a block of separators", QString(40, u'^') + QStringLiteral("100^x^"), 40, true,
         QString(40, u'^') + diameter + QStringLiteral("^x^")},
        {"field beyond many blocks", QString(150, u'^') + QStringLiteral("100^"), 150, true, QString(150, u'^') + diameter + u'^'},
        {"one separator short of a far field", QString(39, u'^') + QStringLiteral("100"), 40, true, QString(39, u'^') + QStringLiteral("100")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fromText = ReportFileFormat::ArtFeldErsetzt(c.in, c.field, c.toText);
        EXPECT_EQ(fromText, c.out);
        EXPECT_EQ(ReportFileFormat::ArtFeldErsetzt(QStringView(c.in), c.field, c.toText), c.out);
        // The bytes of a Latin-1 line find the same field.
        const QByteArray bytes = c.in.toLatin1();
        const ReportFileFormat::ArtFeld inText = ReportFileFormat::SucheArtFeld(QStringView(c.in), c.field, c.toText);
        const ReportFileFormat::ArtFeld fromBytes = ReportFileFormat::SucheArtFeld(QLatin1StringView(bytes), c.field, c.toText);
        if (QString::fromLatin1(bytes) == c.in) {
            EXPECT_EQ(fromBytes.neu, inText.neu);
            EXPECT_EQ(fromBytes.start, inText.start);
            EXPECT_EQ(fromBytes.ende, inText.ende);
        }
        if (c.out == c.in) {
            EXPECT_EQ(fromText.constData(), c.in.constData());
        }
    }
}

TEST(ReportFileFormat, LineBreaksAndHostOrder)
{
    const QString vt(QChar(11));
    const QString ff(QChar(12));
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("a") + vt + ff + QStringLiteral("b"), QStringLiteral("a\r\nb")},
        {QStringLiteral("a") + vt, QStringLiteral("a\r")},
        {vt + QStringLiteral("xy"), QStringLiteral("\r\ny")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const auto& c : cases) {
        QString s = c.in;
        ReportFileFormat::RestoreLineBreaks(s);
        EXPECT_EQ(s, c.out);
    }
    EXPECT_EQ(ReportFileFormat::MaskLineBreaks(QStringLiteral("a\r\nb\r\n")), QStringLiteral("a") + vt + ff + QStringLiteral("b") + vt + ff);

    EXPECT_EQ(ReportFileFormat::NormalisiereTyp(QStringLiteral("vda23eng")), QStringLiteral("VDA23"));
    EXPECT_EQ(ReportFileFormat::NormalisiereTyp(QStringLiteral("qs9000fe")), QStringLiteral("QS9000e"));
    EXPECT_EQ(ReportFileFormat::NormalisiereTyp(QStringLiteral("tulvorFRE")), QStringLiteral("tulvor"));

    // Marker names go into the id form side by side, sharing a tilde or
    // next to other texts between tildes, which stay as they are.
    const QString name = platform::ResourceModule::ResText(2266);
    ASSERT_FALSE(name.isEmpty());
    const struct {
        QString in;
        QString out;
    } markers[] = {
        {QStringLiteral("1^~%1~~%1~ 5^").arg(name), QStringLiteral("1^~2266~~2266~ 5^")},
        {QStringLiteral("a~%1~%1~b").arg(name), QStringLiteral("a~2266~%1~b").arg(name)},
        {QStringLiteral("~x~%1~ ~2150~ ~").arg(name), QStringLiteral("~x~2266~ ~2150~ ~")},
        {QStringLiteral("~other~ ~2150~ ~"), QStringLiteral("~other~ ~2150~ ~")},
        {QStringLiteral("no marker"), QStringLiteral("no marker")},
        {QStringLiteral("~2150~ ~2266~^~"), QStringLiteral("~2150~ ~2266~^~")},
        {QStringLiteral("~2150~%1~").arg(name), QStringLiteral("~2150~2266~")},
        {QStringLiteral("~2150~ %1~").arg(name), QStringLiteral("~2150~ %1~").arg(name)},
        {QStringLiteral("~~%1~").arg(name), QStringLiteral("~~2266~")},
    };
    // The names looked up once for a load give the same lines; they are
    // no longer current once the language changes.
    const ReportFileFormat::MarkerNames names;
    for (const auto& c : markers) {
        EXPECT_EQ(ReportFileFormat::MarkerIdForm(c.in), c.out) << c.in.toStdString();
        EXPECT_EQ(ReportFileFormat::MarkerIdForm(c.in, names), c.out) << c.in.toStdString();
        // Its bytes tell the reader whether a name stands between tildes.
        const QByteArray bytes = c.in.toLatin1();
        if (QString::fromLatin1(bytes) == c.in) {
            EXPECT_EQ(names.mayChange(QLatin1StringView(bytes)), c.in != c.out) << c.in.toStdString();
        }
        // A line without a name between its tildes is the same text.
        if (c.in == c.out) {
            EXPECT_EQ(ReportFileFormat::MarkerIdForm(c.in, names).constData(), c.in.constData()) << c.in.toStdString();
        }
    }
    // A copy still finds the names after the list it was copied from is gone.
    auto source = std::make_unique<ReportFileFormat::MarkerNames>();
    const ReportFileFormat::MarkerNames copied = *source;
    source.reset();
    EXPECT_EQ(ReportFileFormat::MarkerIdForm(QStringLiteral("~%1~").arg(name), copied), QStringLiteral("~2266~"));
    EXPECT_TRUE(names.current());
    {
        auto& table = platform::ownStringTable();
        const int32_t language = table.LangNr;
        table.LangNr = language == 1031 ? 1033 : 1031;
        EXPECT_FALSE(names.current());
        table.LangNr = language;
    }

    EXPECT_EQ(ReportFileFormat::HostSpaltenQs9000().count(u'^'), 71);
    EXPECT_EQ(ReportFileFormat::HostSpalten(QStringLiteral("QS900TE")), ReportFileFormat::HostSpaltenQs9000());
    EXPECT_EQ(ReportFileFormat::HostSpaltenStandard().count(u'^'), 165);

    foundation::resetLibraryState();
    EXPECT_EQ(ReportFileEngine::MapSymOrder(QStringLiteral("1^a^"), QStringLiteral("pos^x^")), QStringLiteral("1^a^"));
    foundation::lib<foundation::FieldRights>().MerkSym.setQuellstring(QStringLiteral("ist1^pos^pos^ok^"));
    EXPECT_EQ(ReportFileEngine::MapSymOrder(QStringLiteral("1^a^2;3^"), QStringLiteral("pos^x^ist1^")), QStringLiteral("2;3^1^^^^"));
    foundation::resetLibraryState();
}

}  // namespace

TEST_F(ReportFileTest, SendImportDataMergesRowsIntoThePartReport)
{
    typ.setBerichtstyp(QStringLiteral("VDA25"));
    TeilBericht* tb = teil(2);  // pos^merkbez^mass^art^sollwert^ot^ut^ist1^...
    engine.import().m_sImportTeilbericht = tb->Name();
    auto cell = [&](int16_t n, const char* sym) { return tb->GetSymValue(n, QString::fromUtf8(sym), QString()); };
    auto importRows = [&](const QStringList& rows, const QString& meldung) {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, meldung);
        for (const QString& r : rows)
            engine.SendImportData(QStringLiteral("MERK=") + r);
        engine.SendImportData(QStringLiteral("ENDE"));
    };
    const QStringList rows{QStringLiteral("10^Länge^25^0.1^-0.1^25.02$25.01$^mm"), QStringLiteral("20^Breite^10^0.05^0^10.01^mm")};

    // Into an empty part report: two new lines.
    importRows(rows, QStringLiteral("Data imported successfully."));
    ASSERT_EQ(tb->anzmerk(), 2);
    EXPECT_TRUE(tb->MerkStr(1).startsWith(QStringLiteral("10^Länge^mm^^25^0.1^-0.1^25.02;25.01^"))) << tb->MerkStr(1).toStdString();
    EXPECT_TRUE(tb->MerkStr(2).startsWith(QStringLiteral("20^Breite^mm^^10^0.05^0^10.01^"))) << tb->MerkStr(2).toStdString();
    EXPECT_EQ(mask.grids.value(2).size(), 2);
    EXPECT_TRUE(engine.import().m_sImportZeilen.isEmpty());

    // Into kept lines: the matching line takes the measured values only, a
    // range becomes "low-high", an empty field keeps the old values, the
    // new row is appended. A host list that lacks columns empties none.
    tb->Clear();
    tb->AddMerkStr(1, QStringLiteral("10^Länge^cm^^24^1^-1^9^"));
    tb->AddMerkStr(2, QStringLiteral("5^Nut^mm^^3^^^1;2^"));
    engine.SetMerkSym(QStringLiteral("pos^merkbez^ist1^"));
    importRows({QStringLiteral("10^Länge^25^0.1^-0.1^9.9?10.1^mm"), QStringLiteral("5^Nut^^^^^"),
                QStringLiteral("7^Loch^^^^1.234567?2^")},
               QStringLiteral("Data imported successfully."));
    engine.SetMerkSym(QString());
    ASSERT_EQ(tb->anzmerk(), 3);
    EXPECT_TRUE(tb->MerkStr(1).startsWith(QStringLiteral("10^Länge^cm^^24^1^-1^9.9-10.1^"))) << tb->MerkStr(1).toStdString();
    EXPECT_EQ(cell(2, "ist1"), QStringLiteral("1;2"));
    EXPECT_EQ(cell(2, "sollwert"), QStringLiteral("3"));
    EXPECT_EQ(cell(3, "pos"), QStringLiteral("7"));
    EXPECT_EQ(cell(3, "ist1"), QStringLiteral("1.23457-2"));

    // A row that cannot be converted changes nothing and stays collected.
    const QStringList vorher{tb->MerkStr(1), tb->MerkStr(2), tb->MerkStr(3)};
    engine.SendImportData(QStringLiteral("MERK=10^Länge^^^^x?1^"));
    EXPECT_THROW(engine.SendImportData(QStringLiteral("ENDE")), std::exception);
    EXPECT_EQ((QStringList{tb->MerkStr(1), tb->MerkStr(2), tb->MerkStr(3)}), vorher);
    EXPECT_EQ(engine.import().m_sImportZeilen.size(), 1);
    engine.import().m_sImportZeilen.clear();

    // An unknown part report keeps the rows; no name does nothing at all.
    engine.import().m_sImportTeilbericht = QStringLiteral("Maße2");
    importRows(rows, QStringLiteral("'Maße2' Part report not found."));
    EXPECT_EQ(engine.import().m_sImportZeilen.size(), 2);
    engine.import().m_sImportTeilbericht.clear();
    engine.SendImportData(QStringLiteral("ENDE"));
    EXPECT_EQ(engine.import().m_sImportZeilen.size(), 2);

    // Nothing collected into an empty part report.
    engine.import().m_sImportZeilen.clear();
    tb->Clear();
    engine.import().m_sImportTeilbericht = tb->Name();
    importRows({}, QStringLiteral("No data found."));
    EXPECT_EQ(tb->anzmerk(), 0);
}

TEST_F(ReportFileTest, AddMerkTbAppendsTheTickedRowsInNumberOrder)
{
    typ.setBerichtstyp(QStringLiteral("VDA25"));
    TeilBericht* tb = teil(2);
    tb->AddMerkStr(1, QStringLiteral("1^Alt^mm^^5^^^^"));
    engine.kopie().m_nKopieTeil = 2;
    engine.SetMerkSym(QStringLiteral("pos^merkbez^sollwert^ot^ut^mass^messmittel^"));
    auto collect = [&] {
        for (const char* r : {"10^Länge^25^0.1^-0.1^mm^Messschieber^", "2^Breite^10^0.05^0^mm^^", "3a^Loch^4^^^mm^^"})
            engine.AddMerkTb(QString::fromUtf8(r));
    };
    collect();
    QStringList gezeigt;
    control.onCheckliste = [&](const QStringList& header, QList<IReportFileHost::MerkmalWahl>& zeilen) {
        EXPECT_EQ(header.size(), 8);
        EXPECT_EQ(header.at(0), QStringLiteral("Char. No."));
        // The upper tolerance "ot" is the fourth column, under "UT".
        EXPECT_EQ(header.at(3), QStringLiteral("UT"));
        EXPECT_EQ(header.at(4), QStringLiteral("LT"));
        for (const auto& z : zeilen)
            gezeigt << z.spalten.join(u'|');
        zeilen[1].gewaehlt = false;  // "3a"
        return 1;
    };
    {
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Data imported successfully."));
        engine.AddMerkTb(QString());
    }
    EXPECT_EQ(gezeigt, (QStringList{QStringLiteral("2|Breite|10|0.05|0|mm||0000002"), QStringLiteral("3a|Loch|4|||mm||0000003"),
                                    QStringLiteral("10|Länge|25|0.1|-0.1|mm|Messschieber|0000010")}));
    ASSERT_EQ(tb->anzmerk(), 3);
    EXPECT_EQ(tb->GetSymValue(2, QStringLiteral("merkbez"), QString()), QStringLiteral("Breite"));
    EXPECT_EQ(tb->GetSymValue(3, QStringLiteral("merkbez"), QString()), QStringLiteral("Länge"));
    EXPECT_TRUE(engine.kopie().m_sTestplanZeilen.isEmpty());

    // Back asks for the test plan again; Cancel takes nothing in.
    mask.dataString = QStringLiteral("A-1^");
    collect();
    control.onCheckliste = [](const QStringList&, QList<IReportFileHost::MerkmalWahl>&) { return 0; };
    engine.AddMerkTb(QString());
    EXPECT_EQ(control.testplanAnfragen, QStringList{QStringLiteral("A-1^")});
    collect();
    control.onCheckliste = [](const QStringList&, QList<IReportFileHost::MerkmalWahl>&) { return -1; };
    engine.AddMerkTb(QString());
    EXPECT_EQ(tb->anzmerk(), 3);
    EXPECT_TRUE(engine.kopie().m_sTestplanZeilen.isEmpty());
}

TEST_F(ReportFileTest, CopyDialogRefillsOnlyTheChangedGrids)
{
    typ.setBerichtstyp(QStringLiteral("VDA25"));
    const auto& zarp = bericht()->zrpZarp();
    zarp->SetVariSym(QStringLiteral("EMPB-1"), QStringLiteral("l_b_nr"), 0);
    mask.grids[1] = QStringList{QStringLiteral("ungespeichert")};
    engine.NeueKopie();
    QString zeile = QStringLiteral("KOPFDATA=a") + QChar(11) + QChar(12) + QStringLiteral("b^");
    engine.TransDataKopie(zeile);
    EXPECT_EQ(zeile, QStringLiteral("KOPFDATA=a\r\nb^"));

    QList<QStringList> seen;
    control.onKopie = [&](const QStringList& quelle) {
        seen << quelle;
        teil(2)->AddMerkStr(1, QStringLiteral("1^Kopie^"));
        teil(2)->m_bChange = true;
        return 1;
    };
    engine.settings().m_bKopieOhneNummer = true;
    QString emptyLine;
    engine.TransDataKopie(emptyLine);
    EXPECT_EQ(seen.value(0), QStringList{QStringLiteral("KOPFDATA=a\r\nb^")});
    EXPECT_EQ(zarp->VariSym(QStringLiteral("l_b_nr")), QString());
    EXPECT_EQ(mask.headerData, zarp->DataString());
    EXPECT_EQ(mask.grids.value(1), QStringList{QStringLiteral("ungespeichert")});
    EXPECT_EQ(mask.grids.value(2).size(), 1);
    EXPECT_FALSE(teil(2)->m_bChange);
    EXPECT_FALSE(engine.kopie().m_bKopieLaeuft);

    // Back opens the wizard and applies nothing; the lines are shown again.
    control.onKopie = [&](const QStringList& quelle) {
        seen << quelle;
        return 3;
    };
    engine.TransDataKopie(emptyLine);
    EXPECT_EQ(control.assistenten, 1);
    EXPECT_EQ(seen.value(1), seen.value(0));
}

TEST_F(ReportFileTest, DrawingRecordsComeInReadingOrderBeforeTheEmptyLastRecord)
{
    // As the control keeps the list while the drawing viewer is installed:
    // one empty record to begin with, one entry per characteristic line
    // read; a line without balloon data has an empty entry.
    engine.settings().cadRecords = true;
    auto& list = modelState().CADStempelListe;
    list = {nullptr};
    // The records the Excel exchange fills and empties are another list.
    modelState().MerkmalDaten = {nullptr};
    engine.SetMerkSym(ReportFileFormat::HostSpalten(QStringLiteral("zeichnung")));
    QByteArray text = readAll(example(QStringLiteral("zeichnung_merkmale.bfr")));
    const QByteArray plain = drawingLine("3^Bohrung^10^0.1^-0.1^mm^^^^^^^^^^");
    const QByteArray onlyView = drawingLine("4^Fase^1^0.1^-0.1^mm^^^^^^^^7^^");
    const qsizetype history = text.indexOf("HIST=");
    ASSERT_GT(history, 0);
    text.insert(history, plain + onlyView + plain);
    const QString path = tmp(QStringLiteral("zeichnung.bfr"));
    writeBytes(path, text);
    ASSERT_EQ(engine.LoadMessWerte(path), -1);
    EXPECT_EQ(modelState().MerkmalDaten.size(), 1);
    ASSERT_EQ(teil(1)->anzmerk(), 5);

    struct Expected {
        bool record;
        const char* x;
        const char* y;
        int32_t view;
        const char* drawing;
    } expected[] = {
        {true, "120.5", "40", 1, "Gehaeuse.dxf"},
        {true, "88", "61.25", 4, "Gehaeuse.dxf"},
        {false, "", "", 0, ""},
        {true, "", "", 7, ""},
        {false, "", "", 0, ""},
    };
    ASSERT_EQ(list.size(), std::size(expected) + 1);
    EXPECT_EQ(list.last(), nullptr);
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Expected& e = expected[i];
        if (!e.record) {
            EXPECT_EQ(list.at(qsizetype(i)), nullptr);
            continue;
        }
        ASSERT_NE(list.at(qsizetype(i)), nullptr);
        const clsMerkmalData& r = *list.at(qsizetype(i));
        EXPECT_EQ(r.TeilberichtNr, 1);
        EXPECT_EQ(r.XCadKoordinate, QString::fromLatin1(e.x));
        EXPECT_EQ(r.YCadKoordinate, QString::fromLatin1(e.y));
        EXPECT_EQ(r.ViewObjectID, e.view);
        EXPECT_EQ(r.m_strZeichnung, QString::fromLatin1(e.drawing));
    }
    list.clear();
}

// Lines without balloon data before the first record cost no entry while
// none follows; a record read or added after them still stands at the
// place of its line, and they are empty there.
// What a part report's symbol line says (its "art" column, whether it has
// drawing columns) is kept from line to line and from load to load: reports
// of other types read in turn each go by their own.
TEST_F(ReportFileTest, ReportsOfOtherTypesReadInTurnGoByTheirOwnColumns)
{
    engine.settings().cadRecords = true;
    const auto& list = modelState().CADStempelListe;
    for (const bool drawing : {false, true, false, true}) {
        SCOPED_TRACE(drawing ? "drawing sample" : "dimensions sample");
        modelState().clearStempel(true);
        modelState().MerkmalDaten = {nullptr};
        if (!drawing) {
            ASSERT_EQ(loadAsTheDesktop(engine, example(QStringLiteral("vda25_erstmuster.bfr"))), -1);
            EXPECT_EQ(teil(2)->GetSymString(1, QStringLiteral("art")), QStringLiteral("Diameter"));
            EXPECT_EQ(teil(2)->GetSymString(2, QStringLiteral("art")), QStringLiteral("Flatness"));
            EXPECT_TRUE(std::all_of(list.cbegin(), list.cend(), [](const auto& r) { return r == nullptr; }));
            continue;
        }
        engine.SetMerkSym(ReportFileFormat::HostSpalten(QStringLiteral("zeichnung")));
        ASSERT_EQ(engine.LoadMessWerte(example(QStringLiteral("zeichnung_merkmale.bfr"))), -1);
        ASSERT_GE(list.size(), 2);
        ASSERT_NE(list.at(0), nullptr);
        EXPECT_EQ(list.at(0)->XCadKoordinate, QStringLiteral("120.5"));
    }
    modelState().clearStempel(true);
}

TEST_F(ReportFileTest, EmptyDrawingEntriesGoInOnlyBeforeARecord)
{
    engine.settings().cadRecords = true;
    modelState().clearStempel(true);
    modelState().MerkmalDaten = {nullptr};
    const auto& list = modelState().CADStempelListe;
    engine.SetMerkSym(ReportFileFormat::HostSpalten(QStringLiteral("zeichnung")));
    QByteArray text = readAll(example(QStringLiteral("zeichnung_merkmale.bfr")));
    const QByteArray plain = drawingLine("3^Bohrung^10^0.1^-0.1^mm^^^^^^^^^^");
    const qsizetype first = text.indexOf("MERK=");
    ASSERT_GT(first, 0);
    struct Case {
        const char* name;
        bool keepRecords;
        qsizetype entries;  // the list's, its last empty entry included
    } cases[] = {
        {"records after two plain lines", true, 5},
        {"plain lines only", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modelState().clearStempel(true);
        QByteArray file = text;
        if (!c.keepRecords) {
            const qsizetype end = file.indexOf("HIST=");
            ASSERT_GT(end, first);
            file.remove(first, end - first);
        }
        file.insert(first, plain + plain);
        const QString path = tmp(QStringLiteral("zeichnung.bfr"));
        writeBytes(path, file);
        ASSERT_EQ(engine.LoadMessWerte(path), -1);
        ASSERT_EQ(list.size(), c.entries);
        EXPECT_EQ(list.last(), nullptr);
        if (c.keepRecords) {
            EXPECT_EQ(list.at(0), nullptr);
            EXPECT_EQ(list.at(1), nullptr);
            ASSERT_NE(list.at(2), nullptr);
            EXPECT_EQ(list.at(2)->XCadKoordinate, QStringLiteral("120.5"));
            ASSERT_NE(list.at(3), nullptr);
            EXPECT_EQ(list.at(3)->XCadKoordinate, QStringLiteral("88"));
            continue;
        }
        // A drawing import adds a record for a line after the two read.
        auto added = std::make_shared<clsMerkmalData>();
        added->XCadKoordinate = QStringLiteral("5");
        modelState().addStempel(added);
        ASSERT_EQ(list.size(), 4);
        EXPECT_EQ(list.at(0), nullptr);
        EXPECT_EQ(list.at(1), nullptr);
        EXPECT_EQ(list.at(2), added);
        EXPECT_EQ(list.last(), nullptr);
    }
    modelState().clearStempel(false);
}

// A file's characteristic lines are stored as a host sending the same lines
// one by one has them stored: whatever the file's encoding, characters
// beyond ASCII, "art" codes, markers and the host's column list.
TEST_F(ReportFileTest, AFileIsStoredAsItsLinesSentOneByOne)
{
    QStringList lines = {
        QStringLiteral("TYP=VDA25"), QStringLiteral("ID=7"), QStringLiteral("BERICHT=Ergebnisse"), QStringLiteral("MERK=1^Gr\u00f6\u00dfe^^"),
        QStringLiteral("BERICHT=Ma\u00dfe"), QStringLiteral("MERK=1^Bohrung^mm^100^10^0.1^-0.1^10.02^^^^^^"),
        QStringLiteral("MERK=2^Nut \u20ac 5^^113^^^^^^^^^^"), QStringLiteral("MERK=3^~Kleiner_Gleich~ 5^^^^^^^^^^^^"),
        QStringLiteral("MERK=4^\u00e4^^^^^^9,5^^^^^^"), QStringLiteral("MERK=^^^"), QStringLiteral("MERK="),
        // Markers of numbers, lone tildes and a name between two markers:
        // only a name turns the line.
        QStringLiteral("MERK=5^~2159~ Bohrung^^^^^^^^^^^^"), QStringLiteral("MERK=6^a~b^~^^~~^^^^^^^^^~"),
        QStringLiteral("MERK=7^~x~Kleiner_Gleich~ ~2150~^^^^^^^^^^^^"), QStringLiteral("MERK=8^~Kleiner_Gleich^~^^^^^^^^^^^")};
    // A character beyond ASCII at every place of a block the line ends are
    // searched in, next to an ASCII line.
    for (int k = 0; k < 33; ++k) {
        lines << QStringLiteral("MERK=%1^").arg(k) + QString(k, u'x') + QStringLiteral("\u20ac^^^^^^^^^^^^");
        lines << QStringLiteral("MERK=%1^plain^^^^^^^^^^^^").arg(k);
    }
    lines << QStringLiteral("END");
    const QByteArray ansiFile = ansi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    const struct {
        const char* name;
        QByteArray bytes;
        bool underHostList;
    } cases[] = {
        {"ANSI", ansiFile, false},
        {"ANSI under the host's list", ansiFile, true},
        {"UTF-16", utf16(ansiFile), false},
        {"UTF-16 under the host's list", utf16(ansiFile), true},
    };
    platform::ownStringTable().LangNr = 1031;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.SetMerkSym(c.underHostList ? ReportFileFormat::HostSpalten(QStringLiteral("vda25")) : QString());
        const QString path = tmp(QStringLiteral("in.bfr"));
        writeBytes(path, c.bytes);
        ASSERT_EQ(engine.LoadMessWerte(path), -1);
        std::vector<QStringList> read;
        for (int16_t n = 1; n <= 2; ++n) {
            read.emplace_back();
            for (int16_t i = 1; i <= teil(n)->anzmerk(); ++i)
                read.back() << teil(n)->MerkStr(i);
        }
        ASSERT_EQ(read[1].size(), 10 + 66);
        if (!c.underHostList)
            EXPECT_EQ(read[1][8], QStringLiteral("7^~x~2266~ ~2150~^^^^^^^^^^^^"));
        feed(lines);
        for (int16_t n = 1; n <= 2; ++n) {
            QStringList sent;
            for (int16_t i = 1; i <= teil(n)->anzmerk(); ++i)
                sent << teil(n)->MerkStr(i);
            EXPECT_EQ(read[size_t(n - 1)], sent) << "part report " << n;
        }
    }
    engine.SetMerkSym(QString());
}
