// The file import of the transfer-file control at engine level: the DFQ
// reader, the chunked XML transfer, the Excel list and what the host hears
// for each reader result.
#include "maskctl/mask/Module1.h"
#include "maskctl/transfer/RivoDfq.h"
#include "maskctl/transfer/RivoImport.h"
#include "maskctl/transfer/RivoImportListe.h"
#include "platform/testsupport/TestPrompter.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

#include <gtest/gtest.h>

using zarp::mask::transfer::RivoDfq;
using zarp::mask::transfer::RivoImport;
using zarp::mask::transfer::RivoImportEvents;
using zarp::mask::transfer::RivoImportListe;
using zarp::testing::TestPrompter;
using Answer = zarp::platform::Prompter::Answer;

namespace {

/// What the host heard, in order: "data:<text>", "file:<text>", "ende".
struct Host {
    QStringList heard;
    // The callbacks hold this, so the Host must outlive the import that uses them. The order of
    // calls across all three ends up in the one list heard.
    RivoImportEvents events()
    {
        return {[this](const QString& s) { heard << QStringLiteral("data:") + s; },
                [this](const QString& s) { heard << QStringLiteral("file:") + s; }, [this] { heard << QStringLiteral("ende"); }, zarp::platform::Prompter::installed()};
    }
    // The texts sent as data, in order and without the five characters of the prefix; file names
    // and ende are left out.
    QStringList data() const
    {
        QStringList out;
        for (const QString& h : heard)
            if (h.startsWith(QLatin1String("data:")))
                out << h.mid(5);
        return out;
    }
};

class RivoImportFiles : public ::testing::Test {
protected:
    // The file is closed when f goes out of scope, so its bytes are on disk before the caller
    // reads them. An existing file of the same name is overwritten, which the loops over several
    // cases rely on.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    /// Imports path as the user would pick it, without the Excel list.
    QStringList import(const QString& path)
    {
        Host host;
        // The 1 is the picker result for a confirmed choice. The callback stands where the Excel
        // list would run, and reaching it fails the test.
        RivoImport().finish(1, path, host.events(), [](const QString&) -> int16_t {
            ADD_FAILURE() << "no Excel list expected";
            return 1;
        });
        return host.heard;
    }
    // Removed with its files when the fixture is destroyed, so each test starts with an empty
    // folder.
    QTemporaryDir dir;
};

// Value lines have their fields split by \x14: the value first, and in the third line also a time.
// Each literal is broken after \x14, because the digit that follows would be read as part of the
// hex escape.
const QByteArray kExample = QByteArray("K1022 Lieferant\r\nK1053 A-17\r\nK1061 Kunde\r\nK2001/1 10\r\nK2002/1 Bohrung\r\n"
                                       "K2101/1 10.0\r\nK2110/1 9.9\r\nK2111/1 10.2\r\nK8500/1 2\r\n")
                            + "10.01\x14" "0\r\n10.02\x14" "0\r\n10.03\x14" "0\x14" "12.03.2015/08:15:00\x14" "0\x14" "0\r\n";

// Feeds the reader text instead of a file. A failed read is reported with its error and gives an
// empty list, so that the comparison in the caller still runs.
QStringList dfq(const QString& text)
{
    QString error;
    const auto lines = RivoDfq::readLines(text.split(QLatin1Char('\n')), &error);
    EXPECT_TRUE(lines.has_value()) << error.toStdString();
    return lines.value_or(QStringList{});
}

}  // namespace

TEST_F(RivoImportFiles, DfqExampleGivesExactlyOneLineThenEnde)
{
    const QString path = write(QStringLiteral("m.dfq"), kExample);
    // The date and time come from the third value line. The limits are sent as distances from the
    // nominal size 10.0: 10.2 gives 0.2 and 9.9 gives -0.1. K8500 sets a subgroup size of 2, so
    // the three values become one group of 10.01 and 10.02 and one with 10.03 alone; each ^ opens
    // a group.
    EXPECT_EQ(import(path), (QStringList{QStringLiteral("data:12.03.15^08:15^Lieferant$A-17 Kunde$10$Bohrung$10$0.2$-0.1$1$2$nein$"
                                                       "F3$2$nein$^10.01$10.02$^10.03$"),
                                        QStringLiteral("ende")}));
}

TEST(RivoDfq, CharacteristicLinesAndSubgroups)
{
    // Has no limits, so both distances come out as 0.
    const QString head = QStringLiteral("K2001/1 A\nK2101/1 5\n");
    const QString values = QStringLiteral("1.5\n2\n3.25");
    // The second characteristic leaves out the lower limit and K8500. Had it kept those of the
    // first, its lower distance would be 9.5 - 20 = -10.5 and its size 5; it must send 0 and 0.
    const QString two = QStringLiteral("K2001/1 A\nK2101/1 10\nK2110/1 9.5\nK2111/1 10.5\nK8500/1 5\n"
                                       "K2001/2 B\nK2101/2 20\nK2111/2 21\n");
    // With size 0 the text shows ^^: an empty group is opened first and all the values follow in a
    // second one. With size 1 each value gets its own ^. The byte \x0F splits a value line between
    // characteristics, so 1 goes to A and 2 to B.
    const struct {
        const char* name;
        QString text;
        QStringList lines;
    } cases[] = {
        {"no K8500: size 0 opens with an empty subgroup", head + values,
         {QStringLiteral("$$A$$5$0$0$1$2$nein$F3$0$nein$^^1.5$2$3.25$")}},
        {"size 1: a subgroup per value", head + QStringLiteral("K8500/1 1\n") + values,
         {QStringLiteral("$$A$$5$0$0$1$2$nein$F3$1$nein$^1.5$^2$^3.25$")}},
        {"a second characteristic takes no value over from the first", two,
         {QStringLiteral("$$A$$10$0.5$-0.5$1$2$nein$F3$5$nein$"), QStringLiteral("$$B$$20$1$0$1$2$nein$F3$0$nein$")}},
        {"without value lines every characteristic is sent",
         QStringLiteral("K2001/1 A\nK2002/1 Länge\nK2001/2 B\nK2002/2 Breite\n"),
         {QStringLiteral("$$A$Länge$0$0$0$1$2$nein$F3$0$nein$"), QStringLiteral("$$B$Breite$0$0$0$1$2$nein$F3$0$nein$")}},
        {"an empty file gives one empty line", QString(), {QString()}},
        {"two fields go to two characteristics", QStringLiteral("K2001/1 A\nK2001/2 B\n1\x0F" "2\n"),
         {QStringLiteral("$$A$$0$0$0$1$2$nein$F3$0$nein$^^1$"), QStringLiteral("$$B$$0$0$0$1$2$nein$F3$0$nein$^^2$")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dfq(c.text), c.lines);
    }
}

TEST_F(RivoImportFiles, UnreadableDfqShowsTheFailureThenAbbruchAndEnde)
{
    // In the first case a good value, 1.5, stands before the bad one; still no part of the file is
    // sent. In the third, one characteristic is declared but the line holds a second value.
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"a value that is no number", write(QStringLiteral("abc.dfq"), "K2001/1 A\r\n1.5\r\nabc\r\n")},
        {"an empty value", write(QStringLiteral("leer.dfq"), "K2001/1 A\r\n\x14" "0\r\n")},
        {"more values than characteristics", write(QStringLiteral("viele.dfq"), "K2001/1 A\r\n1\x0F" "2\x0F\r\n")},
        {"a missing file", dir.filePath(QStringLiteral("fehlt.dfq"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("Fehler beim Lesen der Datei"));
        // The host gets the cancel word before ende, so it can tell a failed read from an import
        // that ended normally.
        EXPECT_EQ(import(c.path), (QStringList{QStringLiteral("data:Abbruch"), QStringLiteral("ende")}));
    }
}

TEST(RivoImport, PickerOutcomesAndReaderChoice)
{
    // An Excel list whose reader throws.
    constexpr int16_t kThrows = 99;
    // The ending decides the reader, whatever the case of its letters. Other endings give None.
    EXPECT_EQ(RivoImport::readerFor(QStringLiteral("/a/b.XLSX")), RivoImport::Reader::ExcelList);
    EXPECT_EQ(RivoImport::readerFor(QStringLiteral("/a/b.Xls")), RivoImport::Reader::ExcelList);
    EXPECT_EQ(RivoImport::readerFor(QStringLiteral("/a/b.DfQ")), RivoImport::Reader::Dfq);
    EXPECT_EQ(RivoImport::readerFor(QStringLiteral("/a/b.xml")), RivoImport::Reader::Xml);
    EXPECT_EQ(RivoImport::readerFor(QStringLiteral("/a/b.txt")), RivoImport::Reader::None);

    // The Excel results are 1 for done, 0 for failed, -1 for cancelled and -2 for back. After back
    // nothing is heard, not even ende, because the import started anew sends its own. An exception
    // has to end like result 0, with the same message and the same cancel. In rows without an
    // Excel file, excelResult has no effect.
    const struct {
        const char* name;
        int16_t picker;
        QString path;
        int16_t excelResult;
        QString message;
        QStringList heard;
    } cases[] = {
        {"cancelled picker", 0, {}, 1, {}, {QStringLiteral("data:Abbruch"), QStringLiteral("ende")}},
        {"other picker result", 2, {}, 1, {}, {QStringLiteral("ende")}},
        {"confirmed without a path", 1, {}, 1, QStringLiteral("Keine Datei ausgewählt"), {QStringLiteral("ende")}},
        // A bare ende would read as an empty import: the user is told, the host hears a cancel.
        {"other ending", 1, QStringLiteral("/x/a.txt"), 1, QStringLiteral(".xls, .xlsx, .dfq, .xml"),
         {QStringLiteral("data:Abbruch"), QStringLiteral("ende")}},
        {"Excel list done", 1, QStringLiteral("/x/a.xlsx"), 1, {}, {QStringLiteral("ende")}},
        {"Excel list failed", 1, QStringLiteral("/x/a.xls"), 0, QStringLiteral("Fehler beim Lesen der Exceldatei"),
         {QStringLiteral("data:Abbruch"), QStringLiteral("ende")}},
        {"Excel list cancelled", 1, QStringLiteral("/x/a.xls"), -1, {}, {QStringLiteral("data:Abbruch"), QStringLiteral("ende")}},
        {"Excel list went back", 1, QStringLiteral("/x/a.xls"), -2, {}, {}},
        {"Excel list failed unforeseen", 1, QStringLiteral("/x/a.xls"), kThrows, QStringLiteral("Fehler beim Lesen der Exceldatei"),
         {QStringLiteral("data:Abbruch"), QStringLiteral("ende")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompter prompter;
        // An answer is queued just for the rows that must show a message.
        if (!c.message.isEmpty())
            prompter.answerMessage(Answer::Ok, c.message);
        Host host;
        RivoImport().finish(c.picker, c.path, host.events(), [&](const QString& path) {
            EXPECT_EQ(path, c.path);
            // finish has to catch this itself; otherwise the exception would leave the test body.
            if (c.excelResult == kThrows)
                throw std::runtime_error("the medium is gone");
            return c.excelResult;
        });
        EXPECT_EQ(host.heard, c.heard);
    }
}

TEST(RivoImport, EmptyTypeTextKeepsTheTypeList)
{
    RivoImport import;
    // No list at all before the first setColumns, which is not the same as a list of empty types.
    EXPECT_FALSE(import.typenListe().has_value());
    import.setColumns(3, QStringLiteral("D^T"));
    // Two types for three columns: the third entry is there and empty.
    EXPECT_EQ(*import.typenListe(), (QStringList{QStringLiteral("D"), QStringLiteral("T"), QString()}));
    import.setColumns(4, QString());
    // The count and the type text take the new values, while the list keeps its three entries from
    // the call before. Count and list can therefore differ in length.
    EXPECT_EQ(import.spaltenanzahl(), 4);
    EXPECT_EQ(import.typen(), QString());
    EXPECT_EQ(*import.typenListe(), (QStringList{QStringLiteral("D"), QStringLiteral("T"), QString()}));
}

TEST(RivoXml, EncoderTurnsBytesIntoSixBitCharacters)
{
    // Starts at a value the encoder does not return here, so the check shows that pad was written.
    int16_t pad = -1;
    const QString one = zarp::mask::Module1::Encode6BitBytes(QByteArray(1, char(0xFF)), pad);
    EXPECT_EQ(pad, 2);
    ASSERT_EQ(one.size(), 4);
    // 0xFF fills the first six bits, 63 + 64 = 127, and the remaining two bits give 48 + 64 = 112.
    // The two missing bytes are sent as zero bits, 64 each, and are counted in pad.
    EXPECT_EQ((QList<int>{one[0].unicode(), one[1].unicode(), one[2].unicode(), one[3].unicode()}), (QList<int>{127, 112, 64, 64}));
    EXPECT_EQ(zarp::mask::Module1::Encode6BitBytes(QByteArray(3, '\0'), pad), QStringLiteral("@@@@"));
    EXPECT_EQ(pad, 0);
}

namespace {

/// Decodes what the host received back into the file's bytes.
QByteArray decode(const QStringList& data)
{
    // The last data text is the pad count and no chunk, so the loop stops before it; data must
    // hold at least that one text. Each chunk is decoded on its own, which works because all but
    // the last carry a multiple of three bytes.
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < data.size(); ++i) {
        const QString& chunk = data[i];
        for (qsizetype j = 0; j + 3 < chunk.size(); j += 4) {
            uint32_t v = 0;
            // Four characters of six bits each make the 24 bits of three bytes, the first
            // character being the highest.
            for (qsizetype k = 0; k < 4; ++k)
                v = v << 6 | uint32_t(chunk[j + k].unicode() - 64);
            bytes.append(char(v >> 16)).append(char(v >> 8 & 0xFF)).append(char(v & 0xFF));
        }
    }
    // Takes off the zero bytes that the encoder added to fill the last group of three.
    bytes.chop(data.last().toInt());
    return bytes;
}

// Builds a well-formed document of exactly size bytes. The frame takes 41 + 4 = 45 bytes, so size
// must not be smaller than that.
QByteArray xmlOfSize(qsizetype size, const QByteArray& filler = "x")
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>";
    const QByteArray tail = "</a>";
    QByteArray body;
    while (body.size() < size - head.size() - tail.size())
        body += filler;
    // May cut a filler of several bytes in the middle. With 5000 it does not: the body has 4955
    // bytes, which is 991 times the five bytes of the filler used there.
    body.truncate(size - head.size() - tail.size());
    return head + body + tail;
}

}  // namespace

TEST_F(RivoImportFiles, XmlSentInChunksOfEncodedBytes)
{
    // A chunk holds 4095 bytes, which become 4095 / 3 * 4 = 5460 characters. 4096 bytes leave one
    // byte over: 4 characters and a pad of 2. 5000 bytes leave 905: 302 groups, 1208 characters
    // and a pad of 1. In that case the first chunk ends inside a three-byte character, so encoding
    // text instead of bytes would fail here.
    const struct {
        const char* name;
        QByteArray bytes;
        QList<qsizetype> sizes;
        QString pad;
    } cases[] = {
        {"4096 bytes", xmlOfSize(4096), {5460, 4}, QStringLiteral("2")},
        {"twice 4095 bytes", xmlOfSize(2 * 4095), {5460, 5460}, QStringLiteral("0")},
        {"UTF-8 above 127", xmlOfSize(5000, "\xC3\xA4\xE2\x82\xAC"), {5460, 1208}, QStringLiteral("1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("d.xml"), c.bytes);
        ASSERT_EQ(c.bytes.size(), QFile(path).size());
        Host host;
        RivoImport().finish(1, path, host.events(), [](const QString&) -> int16_t { return 1; });
        // The three entries besides the chunks are the pad count, the file name and ende.
        ASSERT_EQ(host.heard.size(), c.sizes.size() + 3);
        EXPECT_EQ(host.heard.last(), QStringLiteral("ende"));
        EXPECT_EQ(host.heard[host.heard.size() - 2], QStringLiteral("file:XML:") + path);
        const QStringList data = host.data();
        for (qsizetype i = 0; i < c.sizes.size(); ++i)
            EXPECT_EQ(data[i].size(), c.sizes[i]);
        EXPECT_EQ(data.last(), c.pad);
        EXPECT_EQ(decode(data), c.bytes);
    }
}

TEST_F(RivoImportFiles, RejectedXmlSendsNothing)
{
    // A document type is refused even when it declares no entity, as the last case shows.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"not well-formed", "<a><b></a>"},
        {"a document type with an external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n<a>&e;</a>"},
        {"a document type alone", "<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<a/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("r.xml"), c.bytes);
        {
            TestPrompter prompter;
            // The parser shows its own message first, then finish shows the general one, so the
            // answers are queued in that order.
            prompter.answerMessage(Answer::Ok, QStringLiteral("ParseError Line = "))
                .answerMessage(Answer::Ok, QStringLiteral("Fehler beim Lesen der Datei"));
            EXPECT_EQ(import(path), (QStringList{QStringLiteral("data:Abbruch"), QStringLiteral("ende")}));
        }
        TestPrompter prompter;
        prompter.answerMessage(Answer::Ok, QStringLiteral("ParseError Line = "));
        Host host;
        // Called directly, the transfer shows just the parser's message and the host hears
        // nothing. The second message, Abbruch and ende in the block above are therefore added by
        // finish.
        RivoImport::importXmlFile(path, host.events());
        EXPECT_TRUE(host.heard.isEmpty()) << host.heard.join(QLatin1Char('|')).toStdString();
    }
}

// Without finish around it, the transfer sends ende itself and no file name. The four bytes of the
// document make two groups: three bytes in the first, and one byte with a pad of 2 in the second.
TEST_F(RivoImportFiles, DirectXmlTransferEndsWithEnde)
{
    const QString path = write(QStringLiteral("d.xml"), "<a/>");
    Host host;
    RivoImport::importXmlFile(path, host.events());
    EXPECT_EQ(host.heard, (QStringList{QStringLiteral("data:OFDoO`@@"), QStringLiteral("data:2"),
                                       QStringLiteral("ende")}));
}

TEST(RivoImportListe, TypeTextDecidesTheDateColumns)
{
    // TRANSFER_FIXTURES is a string literal defined by the build and joined to the file name at
    // compile time.
    const QString path = QStringLiteral(TRANSFER_FIXTURES "/liste.xlsx");
    // The sheet stores its dates as day numbers: 37681 is 01.03.03, and 37753, 72 days later, is
    // 12.05.03. The number is passed on as it stands unless the column has the type D, and for
    // that the type text needs its closing ^.
    const struct {
        const char* name;
        QString types;
        QStringList lines;
    } cases[] = {
        {"\"D\" alone reads no date column", QStringLiteral("D"),
         {QStringLiteral("37681^Welle^7^"), QStringLiteral("37753^Nabe^2.5^")}},
        {"\"D^\" reads column 1 as a date", QStringLiteral("D^"),
         {QStringLiteral("01.03.03^Welle^7^"), QStringLiteral("12.05.03^Nabe^2.5^")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RivoImport import;
        import.setColumns(3, c.types);
        const auto table = RivoImportListe::read(path, import.spaltenanzahl(), import.typenListe(), zarp::platform::Prompter::installed());
        ASSERT_TRUE(table.has_value());
        // The first row of the sheet gives the titles and is not among the lines.
        EXPECT_EQ(table->titles, (QStringList{QStringLiteral("Datum"), QStringLiteral("Teil"), QStringLiteral("Menge")}));
        EXPECT_EQ(table->lines, c.lines);
    }
}

TEST(RivoImportListe, ChoiceDecidesWhatIsSent)
{
    const QString path = QStringLiteral(TRANSFER_FIXTURES "/liste.xlsx");
    // Three types, although run below is asked for two columns; the extra entry does no harm.
    const QStringList types{QStringLiteral("D"), QString(), QString()};
    // The list of flags has one entry per line of the table. Choice 0 means back and comes out of
    // run as -2, while 1 and -1 are passed through. Importing with no line selected still counts
    // as done. The host hears no Abbruch or ende from run itself, as closing the import is left to
    // finish.
    const struct {
        const char* name;
        RivoImportListe::Choice choice;
        int16_t result;
        // Two columns are read, so the third one, Menge, is missing from the line sent.
        QStringList heard;
        bool back;
    } cases[] = {
        {"import the second row", {1, true, {false, true}}, 1, {QStringLiteral("data:12.05.03^Nabe^")}, false},
        {"import with none selected", {1, true, {false, false}}, 1, {}, false},
        {"cancel", {-1, false, {true, true}}, -1, {}, false},
        {"back", {0, false, {true, true}}, -2, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        bool wentBack = false;
        const int16_t result = RivoImportListe::run(
            path, 2, types,
            [&](const RivoImportListe::Table& t) {
                EXPECT_EQ(t.lines.size(), 2);
                return c.choice;
            },
            host.events(), [&](int16_t mode) {
                // Back always starts the import anew with mode 1.
                EXPECT_EQ(mode, 1);
                wentBack = true;
            });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(host.heard, c.heard);
        EXPECT_EQ(wentBack, c.back);
    }
}

TEST(RivoImportListe, FailuresShowTheirMessages)
{
    TestPrompter prompter;
    // No expected text is given, as the words for a missing file are not the point of this test.
    prompter.answerMessage(Answer::Ok);
    EXPECT_FALSE(RivoImportListe::read(QStringLiteral("/nonexistent/x.xlsx"), 2, QStringList{QString()}, zarp::platform::Prompter::installed()).has_value());

    const QString path = QStringLiteral(TRANSFER_FIXTURES "/liste.xlsx");
    // Without a type list the read fails at the first cell below the titles, so nullopt must not
    // be taken for a list of empty types. A second message follows the one that names the cell.
    prompter.answerMessage(Answer::Ok, QStringLiteral("Zeile=2 Spalte=1 Wert='"));
    prompter.answerMessage(Answer::Ok);
    EXPECT_FALSE(RivoImportListe::read(path, 2, std::nullopt, zarp::platform::Prompter::installed()).has_value());
    // Column 2 is declared a date but holds the word Welle. Rows are counted with the title row,
    // so the first data line is row 2.
    prompter.answerMessage(Answer::Ok, QStringLiteral("Zeile=2 Spalte=2 Wert='Welle'"));
    prompter.answerMessage(Answer::Ok);
    EXPECT_FALSE(RivoImportListe::read(path, 2, QStringList{QString(), QStringLiteral("D"), QString(), QString()}, zarp::platform::Prompter::installed()).has_value());
}

TEST_F(RivoImportFiles, BackRestartsTheImportAndOneEndeClosesTheWhole)
{
    const QString liste = QStringLiteral(TRANSFER_FIXTURES "/liste.xlsx");
    const QString dfqPath = write(QStringLiteral("m.dfq"), kExample);
    RivoImport import;
    import.setColumns(2, QStringLiteral("D^"));
    Host host;
    // The picker answers the liste first, then (after "&Zurück") the DFQ file.
    std::function<void(int16_t, const QString&)> importFile = [&](int16_t mode, const QString& path) {
        // Logged with the other events, so the list also shows when the picker was opened again.
        host.heard << QStringLiteral("picker:%1").arg(mode);
        import.finish(1, path, host.events(), [&](const QString& p) {
            // Choosing back calls importFile from inside the first finish: the whole DFQ import
            // runs and ends before run returns -2 to the outer call. The outer finish must then
            // stay silent, or the host would hear a second ende.
            return RivoImportListe::run(
                p, import.spaltenanzahl(), import.typenListe(),
                [](const RivoImportListe::Table&) { return RivoImportListe::Choice{0, false, {true, true}}; }, host.events(),
                [&](int16_t backMode) { importFile(backMode, dfqPath); });
        });
    };
    importFile(3, liste);
    // Two pickers, one data line and one ende; a second ende from the outer import would make it
    // five.
    ASSERT_EQ(host.heard.size(), 4);
    EXPECT_EQ(host.heard[0], QStringLiteral("picker:3"));
    // The mode of the second round is the 1 handed over by back, not the 3 the import began with.
    EXPECT_EQ(host.heard[1], QStringLiteral("picker:1"));
    EXPECT_TRUE(host.heard[2].startsWith(QLatin1String("data:12.03.15^08:15^Lieferant$")));
    EXPECT_EQ(host.heard[3], QStringLiteral("ende"));
}
