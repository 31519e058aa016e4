/*
 * Tests text encoding, chunked reading, atomic file replacement and the mapping of Windows-style
 * paths, mostly on real files in temporary folders. Results are compared with bytes, modes and
 * folder lists read back by plain Qt or POSIX calls, not by the code under test. The ANSI code
 * page, the umask and the replaceable rename and folder-sync functions belong to the whole
 * process, so tests that change one set it back for those that follow. Several path tests depend
 * on modification times and on a file system that tells upper from lower case.
 */
#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserSettings.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/FilePass.h"
#include "platform/text/PathHelper.h"
#include "platform/text/SafeFolder.h"
#include "platform/text/TextFile.h"
#include "platform/text/XmlBounds.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextCodec>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <utility>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zarp::platform;

namespace {

// An unopenable file reads as empty, so a comparison with expected content fails for a missing
// file too.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes into the file directly and so stands for another program: AtomicFile is not involved and
// an open FilePass is not told.
void writeRaw(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Behaves as rename(2) does between two file systems: it returns -1 and sets errno, so code that
// builds a message from errno finds a reason.
int failingRename(const char*, const char*)
{
    errno = EXDEV;
    return -1;
}

}  // namespace

TEST(TextFile, ChoosesTheEncodingByTheByteOrderMark)
{
    // Lengths are given where the data holds a zero byte, at which QByteArray would otherwise
    // stop. AC 20 in little-endian order is U+20AC, the euro sign. The literal is split before "A"
    // because the compiler would read that letter as one more hex digit.
    TextEncoding enc;
    // FF FE starts UTF-16 LE.
    EXPECT_EQ(TextFile::decode(QByteArray("\xFF\xFE" "A\0\xAC\x20", 6), &enc), QStringLiteral("A€"));
    EXPECT_EQ(enc, TextEncoding::Utf16Le);
    // Anything else is the ANSI code page, Windows-1252 by default.
    EXPECT_EQ(TextFile::decode(QByteArray("Ma\xDF \x80"), &enc), QStringLiteral("Maß €"));
    EXPECT_EQ(enc, TextEncoding::Ansi);
    // FE FF alone is not a UTF-16 LE mark.
    EXPECT_EQ(TextFile::decode(QByteArray("\xFE\xFF"), &enc).size(), 2);
    EXPECT_EQ(enc, TextEncoding::Ansi);
    // A lone FF FE is an empty UTF-16 file; an odd trailing byte is dropped.
    EXPECT_EQ(TextFile::decode(QByteArray("\xFF\xFE", 2)), QString());
    EXPECT_EQ(TextFile::decode(QByteArray("\xFF\xFE" "B\0C", 5)), QStringLiteral("B"));
}

TEST(TextFile, WritesCrLfInBothEncodingsAndReadsLinesBack)
{
    QTemporaryDir dir;
    const QString ansi = dir.filePath(QStringLiteral("a.txt"));
    const QString wide = dir.filePath(QStringLiteral("w.txt"));
    // The empty last line matters: each line gets its own line end, so the file closes with two of
    // them, and reading must return three lines, not two or four.
    const QStringList lines{QStringLiteral("TYP=VDA"), QStringLiteral("KOPFDATA=Maß^€"), QString()};
    ASSERT_TRUE(TextFile::writeLines(ansi, lines, TextEncoding::Ansi));
    ASSERT_TRUE(TextFile::writeLines(wide, lines, TextEncoding::Utf16Le));
    EXPECT_EQ(readAll(ansi), QByteArray("TYP=VDA\r\nKOPFDATA=Ma\xDF^\x80\r\n\r\n"));
    const QByteArray w = readAll(wide);
    ASSERT_GE(w.size(), 4);
    EXPECT_EQ(w.left(4), QByteArray("\xFF\xFET\0", 4));
    EXPECT_EQ(w.right(4), QByteArray("\r\0\n\0", 4));
    EXPECT_EQ(TextFile::readLines(ansi), lines);
    EXPECT_EQ(TextFile::readLines(wide), lines);

    // A lone line feed becomes CR LF, and a CR LF already there is not doubled.
    ASSERT_TRUE(TextFile::write(ansi, QStringLiteral("a\nb\r\nc"), TextEncoding::Ansi));
    EXPECT_EQ(readAll(ansi), QByteArray("a\r\nb\r\nc"));
    // A missing file gives no value, which a caller can tell from an empty file.
    EXPECT_FALSE(TextFile::read(dir.filePath(QStringLiteral("missing.txt"))).has_value());
}

TEST(TextFile, AnotherCodePageBySetting)
{
    // The same byte B9 is a different letter in each code page, so it shows which one is in use.
    // An empty name, as below, goes back to the default.
    TextFile::setAnsiCodePage(QStringLiteral("Windows-1250"));
    EXPECT_EQ(TextFile::decode(QByteArray("\xB9")), QStringLiteral("ą"));
    EXPECT_EQ(TextFile::encode(QStringLiteral("ł"), TextEncoding::Ansi), QByteArray("\xB3"));
    TextFile::setAnsiCodePage(QString());
    EXPECT_EQ(TextFile::decode(QByteArray("\xB9")), QStringLiteral("¹"));
}

TEST(TextFile, AnsiBytesReadAsTheConverterReadsThem)
{
    // ASCII is widened directly and the other bytes converted: every byte
    // of the code page, high bytes at the borders of the blocks scanned
    // together and with gaps of every length between them, must read as
    // the converter reads the whole text. Multi-byte and UTF-8 code pages
    // go through the converter whole.
    QByteArray every;
    for (int i = 0; i < 256; ++i)
        every += char(i);
    QByteArray reversed = every;
    std::reverse(reversed.begin(), reversed.end());
    reversed.remove(0, 2);  // FF FE would be read as the mark of UTF-16
    QList<QByteArray> texts{QByteArray(), QByteArray("plain ASCII only"), QByteArray(33, 'a'), every, reversed,
                            QByteArray("\0\0\x80\0", 4), QByteArray("\xE4"), QByteArray("\x93\x82\x8E\x81")};
    // One high byte in 48, placed at and beside multiples of 16: a block of plain letters must end
    // exactly there, neither swallowing the byte nor skipping its neighbours.
    for (const int at : {0, 1, 15, 16, 17, 31, 32, 47})
        texts << QByteArray(48, 'x').replace(at, 1, "\xD8");
    // Two stretches of high bytes with a plain run between them. A run of 14 to 17 letters is just
    // short of, equal to or just over 16; with 0 the high bytes touch.
    for (const int gap : {0, 1, 14, 15, 16, 17, 40})
        texts << QByteArray("ab\xDF") + QByteArray(gap, 'c') + QByteArray("\xB9\xE9" "d");
    QByteArray lines;
    // Up to 22 spaces are put in, the number changing from line to line, so the high bytes fall at
    // ever different offsets.
    for (int i = 0; i < 300; ++i)
        lines += "MERK=" + QByteArray::number(i) + "^Ma\xDF" + QByteArray(i % 23, ' ') + "\xD8 \x80^\x9A\xFF^\r\n";
    texts << lines;
    for (const char* codePage : {"Windows-1252", "Windows-1250", "ISO-8859-5", "ISO-8859-15", "KOI8-R", "Shift_JIS", "UTF-8"}) {
        SCOPED_TRACE(codePage);
        TextFile::setAnsiCodePage(QString::fromLatin1(codePage));
        // Qt's own codec gives the expected text, independently of the direct widening in
        // TextFile.
        QTextCodec* codec = QTextCodec::codecForName(codePage);
        ASSERT_NE(codec, nullptr);
        for (const QByteArray& bytes : texts) {
            // Names the failing input by its first 40 bytes in hex, since raw bytes would be
            // unreadable in the output.
            SCOPED_TRACE(bytes.toHex().left(80).toStdString());
            const QString expected = codec->toUnicode(bytes);
            const QString decoded = TextFile::decode(bytes);
            EXPECT_EQ(decoded, expected);
            // QString compares a null and an empty string as equal, so this difference needs a
            // check of its own.
            EXPECT_EQ(decoded.isNull(), expected.isNull());
            // No input begins with FF FE, so decode and the variant that ignores the mark must
            // agree.
            EXPECT_EQ(TextFile::decodeAnsi(bytes), expected);
        }
    }
    TextFile::setAnsiCodePage(QString());
}

TEST(TextFileReader, ChunksTogetherReadAsTheWholeFile)
{
    // Lines across chunk borders (chunks are 64 KB), a line longer than a
    // chunk whose multi-byte characters straddle a border, CR LF split by a
    // border, no final line end.
    QString text;
    // Over 200,000 characters, so several chunk borders fall into ordinary lines.
    for (int i = 0; i < 9000; ++i)
        text += QStringLiteral("MERK=%1^Maße Ø%1^äöü^\r\n").arg(i);
    // As UTF-8 each of these letters takes two bytes, 140,000 in all, so this one line spans more
    // than two chunks.
    text += QStringLiteral("LANG=") + QString(70000, QChar(0x00E4)) + QStringLiteral("\r\nEND");
    QString odd = QStringLiteral("A");
    // Starting from one letter and growing by two, the length stops at exactly 65,535. The
    // carriage return is then character 65,536 and ends 131,072 bytes after the mark, which is
    // twice 64 KB, so its line feed opens the next chunk.
    while (odd.size() < 65535)
        odd += QStringLiteral("bc");
    odd += QStringLiteral("\r\nZ");  // the CR is the chunk's last character

    // Each repeat takes five bytes in Shift-JIS, two for each of the signs and one for the caret.
    // A border at byte 65,536 comes after 13,107 repeats and one more byte, in the middle of a
    // character.
    const QString japanese = QStringLiteral("\u65E5\u672C^").repeated(30000);
    // after is appended to the encoded bytes as it is, which is how the UTF-16 file gets its odd
    // last byte. An empty text in UTF-16 leaves a file with only the mark.
    const struct {
        const char* name;
        const char* codePage;
        QString text;
        TextEncoding encoding;
        QByteArray after;
    } cases[] = {
        {"Windows-1252", "Windows-1252", text, TextEncoding::Ansi, {}},
        {"UTF-16", "Windows-1252", text, TextEncoding::Utf16Le, {}},
        {"UTF-16 with an odd last byte", "Windows-1252", text, TextEncoding::Utf16Le, QByteArray("x")},
        {"UTF-16, CR last in a chunk", "Windows-1252", odd, TextEncoding::Utf16Le, {}},
        {"UTF-8 as the code page", "UTF-8", text, TextEncoding::Ansi, {}},
        {"Shift-JIS, one long line", "Shift_JIS", japanese, TextEncoding::Ansi, {}},
        {"Shift-JIS, lines", "Shift_JIS", QString(japanese).replace(u'^', u'\n'), TextEncoding::Ansi, {}},
        {"empty", "Windows-1252", QString(), TextEncoding::Ansi, {}},
        {"mark alone", "Windows-1252", QString(), TextEncoding::Utf16Le, {}},
        // The first two bytes are read to look for the mark: shorter files,
        // and a first byte that only begins one.
        {"one character", "Windows-1252", QStringLiteral("A"), TextEncoding::Ansi, {}},
        {"two characters", "Windows-1252", QStringLiteral("AB"), TextEncoding::Ansi, {}},
        {"y with diaeresis first", "Windows-1252", QStringLiteral("\u00FFa\r\nb\r\n"), TextEncoding::Ansi, {}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFile::setAnsiCodePage(QString::fromLatin1(c.codePage));
        // The raw encoding keeps the line ends of the text as they are, so the case with bare line
        // feeds really has them in the file.
        const QByteArray bytes = (c.encoding == TextEncoding::Ansi ? TextFile::encodeRaw(c.text, c.encoding) : TextFile::encode(c.text, c.encoding)) + c.after;
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        TextEncoding whole = TextEncoding::Ansi;
        const QString expected = TextFile::decode(bytes, &whole);
        // The expected text comes from decode, so a fault there would show up as agreement; the
        // start is therefore compared with the source text too.
        EXPECT_TRUE(expected.startsWith(c.text.left(100)));
        TextFileReader reader;
        ASSERT_TRUE(reader.open(path));
        EXPECT_EQ(reader.encoding(), whole);
        QString chunks;
        int calls = 0;
        // Ends the test if appendChunk never reports the end of the file.
        while (reader.appendChunk(chunks))
            ASSERT_LT(++calls, 1000);
        // Asking again after the end must return false and add nothing; the comparison with the
        // whole text comes after this call for that reason.
        EXPECT_FALSE(reader.appendChunk(chunks));
        // The size is compared first because its message is short. The texts go through
        // EXPECT_TRUE, so that a difference does not print them in full.
        EXPECT_EQ(chunks.size(), expected.size());
        EXPECT_TRUE(chunks == expected);
    }
    TextFile::setAnsiCodePage(QString());
    TextFileReader missing;
    EXPECT_FALSE(missing.open(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(missing.open(dir.path()));
}

TEST(TextFileReader, ALongLineIsGatheredOnceAndEveryChunkEndsAtALineEnd)
{
    // Lines of megabytes without a line end among short ones: each comes
    // whole in one chunk, and no chunk leaves part of a line behind for its
    // caller to search again.
    const QString longLine = QStringLiteral("KOPFDATA=") + QStringLiteral("Ma\u00DFe 0123456789^").repeated(300000);  // 5 MB
    // The long line occurs once in the middle with a line end and once at the end of the file
    // without one, the two ways in which gathering can stop.
    const QString text = QStringLiteral("TYP=vda\r\n") + longLine + QStringLiteral("\r\nEND\r\n") + longLine;
    QTemporaryDir dir;
    for (TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Utf16Le}) {
        SCOPED_TRACE(encoding == TextEncoding::Ansi ? "ANSI" : "UTF-16");
        const QString path = dir.filePath(QStringLiteral("long.bfr"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(encoding == TextEncoding::Ansi ? TextFile::encodeRaw(text, encoding) : TextFile::encode(text, encoding));
        f.close();
        TextFileReader reader;
        ASSERT_TRUE(reader.open(path));
        QString all;
        QStringList pieces;
        // The piece is kept even when the call returns false, so text delivered together with the
        // end of the file would not be lost.
        for (bool more = true; more;) {
            QString piece;
            more = reader.appendChunk(piece);
            if (!piece.isEmpty())
                pieces << piece;
            all += piece;
        }
        EXPECT_TRUE(all == text);
        // The last piece is left out, as the file does not end in a line end.
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
            ASSERT_TRUE(pieces[i].endsWith(u'\n')) << "chunk " << i;
        // The long line arrived whole in one piece.
        EXPECT_TRUE(std::any_of(pieces.cbegin(), pieces.cend(), [&](const QString& p) { return p.contains(longLine + QStringLiteral("\r\n")); }));
        EXPECT_TRUE(pieces.last().endsWith(longLine));
    }
}

TEST(TextFile, OpensOnlyRegularFilesAndSaysWhyNot)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never ends. Either
    // would hang the test if the kind of file were not checked in time.
    const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString linked = dir.filePath(QStringLiteral("linked.txt"));
    ASSERT_TRUE(QFile::link(file, linked));
    const QString locked = dir.filePath(QStringLiteral("locked.txt"));
    QFile(locked).open(QIODevice::WriteOnly);
    // Takes away every permission, the owner's too, so that opening fails for a reason other than
    // absence.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // An empty error text stands for success, and the loop derives from it both the return value
    // and whether the file is open.
    struct Case {
        const char* name;
        QString path;
        const char* error;  // empty: opened
    };
    std::vector<Case> cases = {
        {"a file", file, ""},
        {"a link to a file", linked, ""},
        {"missing", dir.filePath(QStringLiteral("none.txt")), "File not found"},
        {"below a file", file + QStringLiteral("/x"), "File not found"},
        {"a folder", dir.path(), "Is a directory"},
        // Neither waits for a writer nor reads without end.
        {"a pipe", fifo, "Not a regular file"},
        {"a link to a device", zero, "Not a regular file"},
    };
    // The administrator reads every file.
    if (::geteuid() != 0)
        cases.push_back({"unreadable", locked, "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f;
        QString error;
        EXPECT_EQ(TextFile::openRegular(f, c.path, &error), !*c.error);
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        EXPECT_EQ(f.isOpen(), !*c.error);
        // The reader must accept and refuse the same paths with the same words as openRegular, so
        // a caller can show either message.
        TextFileReader reader;
        EXPECT_EQ(reader.open(c.path), !*c.error);
        EXPECT_EQ(reader.errorString(), QString::fromUtf8(c.error));
    }
}

TEST(XmlBounds, CountsTheAttributesOfTheFullestTagInAnyEncoding)
{
    struct Case {
        const char* name;
        QByteArray xml;
        int most;
    };
    // 100,000 attributes in a megabyte: counted in one pass, long before
    // an XML reader would have checked their names against each other.
    QByteArray many = "<r";
    // The attributes run from a0 to a99999, all different, so the expected count is exactly
    // 100,000.
    for (int i = 0; i < 100000; ++i)
        many += " a" + QByteArray::number(i) + "=\"\"";
    many += "/>";
    // The comment and the CDATA section hold tags with three and four attributes, yet the answer
    // is 2, from the real tag z. Its values contain "=", ">" and a quote of the other kind, none
    // of which may end the tag or start an attribute.
    const QByteArray hidden = "<r><!-- <x a=1 b=2 c=3> --><![CDATA[<y a=1 b=2 c=3 d=4>]]><z a=\"=>=\" b='\"'/></r>";
    // Writes no byte order mark, so the little-endian case must be recognised from the bytes
    // alone; the big-endian case puts its mark in front by hand.
    auto utf16 = [](const QByteArray& latin, bool bigEndian) {
        QStringEncoder encode(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        return QByteArray(encode(QString::fromLatin1(latin)));
    };
    // U+4E22 is 22 4E in UTF-16 LE: a byte that looks like a quote.
    const QString quoteByte = QStringLiteral("<r \u4E22=\"1\" b=\"2\" c=\"3\"/>");
    const Case cases[] = {
        {"none", "<r><a>1</a></r>", 0},
        {"a declaration and two", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"1\" b='2'/>", 2},
        {"comments, CDATA and quoted signs do not count", hidden, 2},
        {"a megabyte of attributes", many, 100000},
        {"UTF-16 LE", utf16("<r a=\"1\" b=\"2\" c=\"3\"/>", false), 3},
        {"UTF-16 BE with its mark", QByteArray("\xFE\xFF") + utf16("<r a=\"1\" b=\"2\"/>", true), 2},
        {"UTF-16 bytes that look like a quote", QByteArray(QStringEncoder(QStringConverter::Utf16LE)(quoteByte)), 3},
        {"UTF-8 of the same", quoteByte.toUtf8(), 3},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XmlBounds::mostAttributes(c.xml), c.most);
    }
}

TEST(SafeFolder, APrivateFileMustBeOursAloneAndNothingElse)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("call.log"));
    QFile(file).open(QIODevice::WriteOnly);
    // Readable by others on purpose, so that both leaving the mode alone and narrowing it can be
    // seen.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const QString twice = dir.filePath(QStringLiteral("twice.log"));
    QFile(twice).open(QIODevice::WriteOnly);
    // A hard link gives the same file a second name, perhaps in a place its user does not expect;
    // claiming it under one name would change it under both.
    ASSERT_EQ(::link(QFile::encodeName(twice).constData(), QFile::encodeName(dir.filePath(QStringLiteral("second name"))).constData()), 0);
    const QString fifo = dir.filePath(QStringLiteral("pipe.log"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // claimPrivateFile judges an open descriptor, so what it checks is the very file that was
    // opened, whatever the path leads to by then. O_NONBLOCK lets the pipe be opened without a
    // writer.
    auto claim = [](const QString& path, uid_t self) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(fd, 0) << path.toStdString();
        const bool ok = SafeFolder::claimPrivateFile(fd, self);
        ::close(fd);
        return ok;
    };
    const uid_t self = ::geteuid();
    // Another user's file: the owner is compared with the user given.
    EXPECT_FALSE(claim(file, self + 1));
    // The refusal has to be tested before the successful claim, because that claim takes the
    // others' read permission away.
    EXPECT_EQ(QFileInfo(file).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther) << "a refused file is not touched";
    EXPECT_TRUE(claim(file, self));
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions()) << "narrowed to the user";
    EXPECT_FALSE(claim(twice, self)) << "a hard link's second name";
    EXPECT_FALSE(claim(fifo, self));
    EXPECT_FALSE(claim(dir.path(), self));
}

TEST(TextFile, RawEncodingKeepsLineEndsAndAddsNoMark)
{
    // The line feed stays single, and the euro sign becomes the one byte 80 of Windows-1252.
    EXPECT_EQ(TextFile::encodeRaw(QStringLiteral("a\nMa\u00DF\u20AC"), TextEncoding::Ansi), QByteArray("a\nMa\xDF\x80"));
    // Characters outside the code page become "?".
    EXPECT_EQ(TextFile::encodeRaw(QStringLiteral("\u4E2D"), TextEncoding::Ansi), QByteArray("?"));
    // Four bytes for two characters: no mark in front and no carriage return added.
    EXPECT_EQ(TextFile::encodeRaw(QStringLiteral("A\n"), TextEncoding::Utf16Le), QByteArray("A\0\n\0", 4));
    // FF FE read as ANSI stays two characters.
    EXPECT_EQ(TextFile::decodeAnsi(QByteArray("\xFF\xFE")), QStringLiteral("\u00FF\u00FE"));
}

TEST(TextFile, NamesEachCharacterTheCodePageCannotHoldOnce)
{
    // lost lists the characters in the order they first appear, each once. The last case shows
    // that the answer depends on the code page: Windows-1250 has the Polish letter and the sharp s
    // but not the Spanish one. An empty code page name selects the default.
    const struct {
        const char* name;
        const char* codePage;
        const char* text;
        const char* lost;
    } cases[] = {
        {"ASCII and Western letters", "", "Maß 5 € ü", ""},
        {"after runs of plain letters", "", "abcdefghi≥ abcd≤abcdefg", "≥≤"},
        {"signs, each once in order", "", "a ≥ 5 ≤ 6 ≥", "≥≤"},
        {"Chinese", "", "上海 上", "上海"},
        {"beyond the basic plane as one", "", "x 😀 y 😀", "😀"},
        {"another code page holds other letters", "Windows-1250", "ł ß ñ", "ñ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFile::setAnsiCodePage(QString::fromLatin1(c.codePage));
        EXPECT_EQ(TextFile::notInAnsi(QString::fromUtf8(c.text)), QString::fromUtf8(c.lost));
    }
    TextFile::setAnsiCodePage(QString());
}

TEST(AtomicFile, AFailedRenameLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("report.bfr"));
    writeRaw(target, "old content");
    // Rename is the step that puts the new content in place, so failing there tests the latest
    // point at which the old file must still be whole.
    AtomicFile::setRenameFunctionForTesting(&failingRename);
    QString error;
    const bool ok = AtomicFile::write(target, "new content", &error);
    // Reset before the checks, so that later writes use the real function whatever they find.
    AtomicFile::setRenameFunctionForTesting(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(target), QByteArray("old content"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.bfr")});

    // The same write with the real rename succeeds, which shows that the failure came from the
    // replaced function alone.
    ASSERT_TRUE(AtomicFile::write(target, "new content", &error));
    EXPECT_EQ(readAll(target), QByteArray("new content"));
}

namespace {

// Hidden files are included, or a temporary file whose name starts with a dot would go unnoticed.
QStringList filesIn(const QTemporaryDir& dir) { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

}  // namespace

TEST(AtomicFile, AWriterPutsExactlyItsPiecesInPlaceOnlyOnCommit)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("report.bfr"));
    writeRaw(target, "old content");
    // Pieces of all sizes, among them an empty one and one larger than any
    // single write(2) is sure to take.
    QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // The value depends on the position, so a lost, repeated or misplaced block changes the
    // content and not only the length.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 251);
    // The single zero byte makes sure that pieces are written by their length and do not end at a
    // zero.
    const QByteArray pieces[] = {QByteArray("MERK=1^a\r\n"), QByteArray(), QByteArray(1, '\0'), big, QByteArray("END\r\n")};
    QByteArray expected;
    {
        AtomicFile::Writer w(target);
        ASSERT_TRUE(w.ok()) << w.errorString().toStdString();
        for (const QByteArray& p : pieces) {
            ASSERT_TRUE(w.append(p));
            expected += p;
            // Until the commit the old file is what others read.
            EXPECT_EQ(readAll(target), QByteArray("old content"));
        }
        // The target and the writer's temporary file in the same folder.
        EXPECT_EQ(filesIn(dir).size(), 2);
        ASSERT_TRUE(w.commit());
        // A commit ends the writer: further calls fail, and the comparison below shows that "late"
        // did not reach the file.
        EXPECT_FALSE(w.append("late"));
        EXPECT_FALSE(w.commit());
    }
    EXPECT_EQ(readAll(target), expected);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("report.bfr")});
}

TEST(AtomicFile, AnAbandonedOrFailedWriterLeavesTheOldFileAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("report.bfr"));
    writeRaw(target, "old content");
    {
        AtomicFile::Writer w(target);
        ASSERT_TRUE(w.append("half a new rep"));
    }  // destroyed without a commit
    EXPECT_EQ(readAll(target), QByteArray("old content"));
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("report.bfr")});

    // Unlike the writer above, this one lives on to the end of the test, so the folder list shows
    // that abandon itself removes the temporary file and does not leave it to the destructor.
    AtomicFile::Writer abandoned(target);
    ASSERT_TRUE(abandoned.append("half"));
    abandoned.abandon();
    EXPECT_FALSE(abandoned.append("more"));
    EXPECT_FALSE(abandoned.commit());
    EXPECT_EQ(readAll(target), QByteArray("old content"));
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("report.bfr")});

    {
        AtomicFile::Writer w(target);
        ASSERT_TRUE(w.append("new content"));
        // Set only after the append has succeeded, so the commit fails at the rename and at
        // nothing before it.
        AtomicFile::setRenameFunctionForTesting(&failingRename);
        const bool ok = w.commit();
        AtomicFile::setRenameFunctionForTesting(nullptr);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(w.errorString().isEmpty());
        EXPECT_FALSE(w.ok());
        EXPECT_EQ(readAll(target), QByteArray("old content"));
        // Looked at while the writer still exists: a failed commit has to tidy up by itself.
        EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("report.bfr")});
    }

    // A writer that cannot start says so and creates nothing.
    AtomicFile::Writer nowhere(dir.filePath(QStringLiteral("no/such/folder/x")));
    // The folder is missing, so no temporary file can be created. Later calls on such a writer
    // must fail quietly instead of crashing.
    EXPECT_FALSE(nowhere.ok());
    EXPECT_FALSE(nowhere.errorString().isEmpty());
    EXPECT_FALSE(nowhere.append("x"));
    EXPECT_FALSE(nowhere.commit());
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("report.bfr")});
}

namespace {

// Sets the umask for one scope.
struct ScopedUmask {
    // umask returns the former mask while setting the new one, which is the only way to learn it.
    // The destructor puts it back also when an assertion leaves the scope early.
    explicit ScopedUmask(mode_t mask) : old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old); }
    mode_t old;
};

// Keeps the permission bits with the set-id and sticky bits and drops the file type. A failed stat
// gives a value that equals none of the expected modes.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

}  // namespace

TEST(AtomicFile, DataFilesFollowTheUmaskAndPrivateOnesAreUserOnly)
{
    QTemporaryDir dir;
    // A new data file gets 0666 without the bits of the umask: 022 leaves 0644, 002 leaves 0664,
    // 077 leaves 0600. A private file is 0600 throughout; the case with umask 000 shows that this
    // does not come from the mask.
    struct Case {
        const char* name;
        mode_t umask;
        FileAccess access;
        mode_t expected;
    } cases[] = {
        {"data, umask 022", 022, FileAccess::Data, 0644},
        {"data, umask 002", 002, FileAccess::Data, 0664},
        {"data, umask 077", 077, FileAccess::Data, 0600},
        {"private, umask 022", 022, FileAccess::Private, 0600},
        {"private, umask 000", 000, FileAccess::Private, 0600},
    };
    // The one-shot write and a writer fed in pieces give the same modes.
    auto writeInPieces = [](const QString& path, const QByteArray& data, QString*, FileAccess access) {
        // One byte per call, so the file is put together from as many pieces as it has bytes.
        AtomicFile::Writer w(path, access);
        for (char c : data)
            w.append(QByteArrayView(&c, 1));
        return w.commit();
    };
    using WriteFunction = std::function<bool(const QString&, const QByteArray&, QString*, FileAccess)>;
    // Both ways have the same signature, so the whole case table runs once for each.
    const std::pair<const char*, WriteFunction> ways[] = {{"write", &AtomicFile::write}, {"writer", writeInPieces}};
    int n = 0;
    for (const auto& [way, write] : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way) + ", " + c.name);
            // A name not used before, since replacing an existing data file would keep that file's
            // mode and hide the effect of the umask.
            const QString fresh = dir.filePath(QStringLiteral("new%1.bfr").arg(++n));
            ScopedUmask mask(c.umask);
            ASSERT_TRUE(write(fresh, "xy", nullptr, c.access));
            EXPECT_EQ(modeOf(fresh), c.expected);
            EXPECT_EQ(readAll(fresh), QByteArray("xy"));
        }
    }

    // A replaced data file keeps its mode whatever the umask; a private one
    // becomes user-only.
    ScopedUmask mask(077);
    const QString shared = dir.filePath(QStringLiteral("shared.bfr"));
    writeRaw(shared, "a");
    // Under the mask 077 a new file would get 0600, so a mode of 0664 after the write can only
    // have been taken over from the old file. chmod is not subject to the mask.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0664), 0);
    ASSERT_TRUE(AtomicFile::write(shared, "b"));
    EXPECT_EQ(modeOf(shared), mode_t(0664));
    EXPECT_EQ(readAll(shared), QByteArray("b"));
    ASSERT_TRUE(AtomicFile::write(shared, "c", nullptr, FileAccess::Private));
    EXPECT_EQ(modeOf(shared), mode_t(0600));
    // Widened again, because the private write above has narrowed the file and the same two steps
    // are now repeated with a writer.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0664), 0);
    ASSERT_TRUE(writeInPieces(shared, "d", nullptr, FileAccess::Data));
    EXPECT_EQ(modeOf(shared), mode_t(0664));
    ASSERT_TRUE(writeInPieces(shared, "e", nullptr, FileAccess::Private));
    EXPECT_EQ(modeOf(shared), mode_t(0600));

    EXPECT_FALSE(AtomicFile::write(dir.filePath(QStringLiteral("no/such/folder/x")), "x"));
    EXPECT_FALSE(AtomicFile::write(dir.path(), "x"));
}

TEST(AtomicFile, ASaveRemovesDeadLeftoversButNoLiveTemporaryFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("report.bfr"));
    // Puts down a half-written file as a killed writer would leave it. With an age, the
    // modification time is moved back by that many minutes; without one the file counts as just
    // written.
    auto plant = [&](const QString& path, qint64 ageMinutes = 0) {
        writeRaw(path, "half a report");
        if (ageMinutes) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageMinutes * 60), QFileDevice::FileModificationTime));
        }
    };
    // A writer that was killed: its process is gone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit skips destructors and exit handlers; a normal exit in the child could run clean-up
    // that belongs to the parent.
    if (child == 0)
        ::_exit(0);
    // The child has to be waited for: until then its process entry remains and its number would
    // still look alive.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    // Made for a different target than the one saved below, so the test also shows that a save
    // clears dead leftovers of its folder, not just those of its own file.
    const QString dead = AtomicFile::temporaryPath(dir.filePath(QStringLiteral("other.bfr")), child);
    plant(dead);
    // Live writers: our parent process, and a writer on another host that
    // we cannot ask (only age tells there).
    const QString live = AtomicFile::temporaryPath(target, ::getppid());
    plant(live);
    // Uses the number of the dead child on purpose. On this host it would be removed; under
    // another host's name the number says nothing, and the file is too young to go by age.
    const QString remote = AtomicFile::temporaryPath(target, child, QStringLiteral("other-host"));
    plant(remote);
    const QString remoteOld = AtomicFile::temporaryPath(target, 4242, QStringLiteral("other-host"));
    // Five minutes past the age limit, so the time the test itself takes does not matter.
    plant(remoteOld, AtomicFile::kLeftoverAgeMinutes + 5);
    // Not our naming: never touched.
    const QString foreign = dir.filePath(QStringLiteral(".report.bfr.Ab12Cd"));
    // A day old and similar in name, yet not made by temporaryPath, so age must not be enough to
    // remove it.
    plant(foreign, 24 * 60);

    ASSERT_TRUE(AtomicFile::write(target, "report"));
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(remoteOld));
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_TRUE(QFileInfo::exists(remote));
    EXPECT_TRUE(QFileInfo::exists(foreign));
    // Four files are left in the folder: the target, the two kept temporary files and the foreign
    // one.
    EXPECT_EQ(readAll(target), QByteArray("report"));
    // The save's own temporary file has become the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

namespace {

// The replaceable function is a plain function pointer and cannot capture anything, so it takes
// the target from these variables and leaves its findings in them.
QString g_syncedFolder;
QString g_targetAtSync;
QString g_target;

int recordingFolderSync(int fd)
{
    // The link under /proc/self/fd names the folder behind the descriptor, which the function is
    // not told otherwise.
    g_syncedFolder = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
    // Read at the moment of the flush: the new content is only there if the rename has already
    // happened. Flushing the folder earlier would not make the new name durable.
    g_targetAtSync = QString::fromLatin1(readAll(g_target));
    return ::fsync(fd);
}

}  // namespace

TEST(AtomicFile, TheFolderIsFlushedAfterTheRename)
{
    QTemporaryDir dir;
    g_target = dir.filePath(QStringLiteral("report.bfr"));
    AtomicFile::setFolderSyncFunctionForTesting(&recordingFolderSync);
    const bool ok = AtomicFile::write(g_target, "new");
    AtomicFile::setFolderSyncFunctionForTesting(nullptr);
    ASSERT_TRUE(ok);
    // The link in /proc shows the resolved path, so the expected one must have its links resolved
    // as well.
    EXPECT_EQ(g_syncedFolder, QFileInfo(dir.path()).canonicalFilePath());
    EXPECT_EQ(g_targetAtSync, QStringLiteral("new"));
}

using CodePageSetting = zarp::testing::IsolatedTest;

TEST_F(CodePageSetting, AChangeCountsAtOnce)
{
    UserSettings settings;
    const QString app = QStringLiteral("ZARP"), section = QStringLiteral("Settings"), key = QStringLiteral("AnsiCodePage");
    const QByteArray aOgonek("\xB9");
    EXPECT_EQ(TextFile::decode(aOgonek), QStringLiteral("¹"));  // Windows-1252 without a setting
    // Nothing calls setAnsiCodePage here: saving the setting must be enough, even though a decode
    // just before has already used the old code page.
    ASSERT_TRUE(settings.save(app, section, key, QStringLiteral("Windows-1250")));
    EXPECT_EQ(TextFile::decode(aOgonek), QStringLiteral("ą"));
    EXPECT_EQ(TextFile::encodeRaw(QStringLiteral("ł"), TextEncoding::Ansi), QByteArray("\xB3"));
    ASSERT_TRUE(settings.save(app, section, key, QStringLiteral("Windows-1252")));
    EXPECT_EQ(TextFile::decode(aOgonek), QStringLiteral("¹"));
    // Windows-1252 has no such letter, so it turns into "?", which shows that encoding follows the
    // change as well as decoding.
    EXPECT_EQ(TextFile::encodeRaw(QStringLiteral("ł"), TextEncoding::Ansi), QByteArray("?"));
}

TEST(PathHelper, ResolvesCaseInsensitivelyInsideItsRoot)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Daten/Forms"));
    writeRaw(dir.filePath(QStringLiteral("Daten/VDA.zrp")), "x");
    const QString root = dir.path();
    // Parts that exist take the spelling on disk, and from the first missing one the given
    // spelling stays: "daten\\missing\\x.txt" becomes "Daten/missing/x.txt". Going up is allowed
    // while the path stays inside: ".\\daten\\..\\daten" is fine, but "daten\\..\\..\\x" goes up
    // two levels after one down and is refused.
    struct Case {
        const char* in;
        const char* expected;  // relative to root; nullptr = refused
    } cases[] = {
        {"daten\\vda.zrp", "Daten/VDA.zrp"},
        {"DATEN/forms", "Daten/Forms"},
        {"daten\\new.bfr", "Daten/new.bfr"},          // new files keep their spelling
        {"daten\\missing\\x.txt", "Daten/missing/x.txt"},
        {".\\daten\\..\\daten\\vda.zrp", "Daten/VDA.zrp"},
        {"..\\outside.txt", nullptr},
        {"daten\\..\\..\\x", nullptr},
        {"C:\\Windows\\win.ini", nullptr},
        {"\\\\server\\share\\x", nullptr},
        {"/etc/passwd", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const auto r = PathHelper::resolveInside(root, QString::fromUtf8(c.in));
        if (!c.expected)
            EXPECT_FALSE(r.has_value()) << r.value_or(QString()).toStdString();
        else
            EXPECT_EQ(r, QDir::cleanPath(root + u'/' + QString::fromUtf8(c.expected)));
    }
}

// The root however it is written, relative to the working folder too.
TEST(PathHelper, TheRootResolvesAlikeHoweverItIsWritten)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Daten"));
    writeRaw(dir.filePath(QStringLiteral("Daten/VDA.zrp")), "x");
    const QString expected = QDir::cleanPath(dir.path()) + QStringLiteral("/Daten/VDA.zrp");
    // Depends on the folder the test is started in; the expected result is the absolute path all
    // the same.
    const QString relative = QDir::current().relativeFilePath(dir.path());
    for (const QString& root : {dir.path(), dir.path() + u'/', dir.path() + QStringLiteral("//"), dir.path() + QStringLiteral("/./"),
                                dir.path() + QStringLiteral("/Daten/.."), relative, relative + u'/'}) {
        SCOPED_TRACE(root.toStdString());
        EXPECT_EQ(PathHelper::resolveInside(root, QStringLiteral("daten\\vda.zrp")), expected);
    }
}

// A name met in another case takes the entry the sorted folder list shows
// first, whether the folder holds one such entry or several.
TEST(PathHelper, AnotherCaseFindsTheFirstEntryOfTheSortedList)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir(root).mkpath(QStringLiteral("daten"));
    const QString daten = root + QStringLiteral("/daten");
    // Three of the names differ only in case, so asking for "vda.zrp", which is none of them, has
    // several candidates. "Sub" is an ordinary file here.
    for (const char* name : {"vda.ZRP", "VDA.zrp", "Vda.Zrp", "Only.frm", ".Hidden.kdn", "Sub"})
        writeRaw(daten + u'/' + QString::fromUtf8(name), "x");
    ASSERT_TRUE(QFile::link(daten + QStringLiteral("/nowhere"), daten + QStringLiteral("/Broken.lnk")));
    // System is needed for the broken link and Hidden for the name with a dot; without them the
    // expected entries would be missing from the list.
    const QStringList sorted =
        QDir(daten).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const char* asked : {"vda.zrp", "VDA.ZRP", "only.FRM", ".hidden.KDN", "sub", "broken.LNK", "none.kdn", "Only.frm"}) {
        SCOPED_TRACE(asked);
        const QString part = QString::fromUtf8(asked);
        QString expected = part;
        // A name that exists exactly as asked wins over the sorted list. exists follows links and
        // is false for a broken one, hence the second test.
        if (!QFileInfo::exists(daten + u'/' + part) && !QFileInfo(daten + u'/' + part).isSymLink()) {
            for (const QString& e : sorted)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    expected = e;
                    break;
                }
        }
        EXPECT_EQ(PathHelper::resolveInside(root, QStringLiteral("daten/") + part), daten + u'/' + expected);
    }
}

TEST(PathHelper, SymbolicLinksOutOfTheRootAreRefused)
{
    QTemporaryDir root;
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), root.filePath(QStringLiteral("link"))));
    // The text of the path never leaves the root, only the link does, so comparing names would not
    // be enough. The file need not exist for the refusal.
    EXPECT_FALSE(PathHelper::resolveInside(root.path(), QStringLiteral("link\\secret.txt")).has_value());
    EXPECT_FALSE(PathHelper::isInside(root.path(), root.filePath(QStringLiteral("link/secret.txt"))));
    EXPECT_TRUE(PathHelper::isInside(root.path(), root.filePath(QStringLiteral("a/b"))));
    // The sibling folder's path begins with the root's characters; the comparison must stop at a
    // separator, not merely match the beginning.
    EXPECT_FALSE(PathHelper::isInside(root.path(), root.path() + QStringLiteral("-other/a")));
}

namespace {

// Sets a folder's modification time an hour back, as an installation's
// folders are: only then may a resolution in it be kept.
void ageFolder(const QString& folder, const timespec* when = nullptr)
{
    timespec times[2];
    // The first element is the access time, the second the modification time. An hour is 3600
    // seconds; a given time replaces only the second.
    times[0].tv_sec = times[1].tv_sec = ::time(nullptr) - 3600;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    if (when)
        times[1] = *when;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0) << folder.toStdString();
}

// Returns the nanoseconds too, so that ageFolder can set exactly the same time again.
timespec modifiedOf(const QString& folder)
{
    struct stat st {};
    ::stat(QFile::encodeName(folder).constData(), &st);
    return st.st_mtim;
}

// A root holding the type file "Daten/VDA.zrp", named "daten\\vda.zrp" as
// report types name their files; aged, both folders are settled, so that a
// resolution in them is kept.
struct TypeFolder {
    // Must come first: members are initialised in the order of their declaration, and the paths
    // below are built from this one.
    QTemporaryDir dir;
    QString root = dir.path();
    QString daten = root + QStringLiteral("/Daten");
    QString name = QStringLiteral("daten\\vda.zrp");

    TypeFolder()
    {
        QDir(root).mkpath(QStringLiteral("Daten"));
        writeRaw(daten + QStringLiteral("/VDA.zrp"), "x");
        // Comes last, since creating an entry sets the modification time of its folder to now and
        // would undo the ageing.
        aged();
    }
    // Changes times on disk and no member, so it can be called on a const object.
    void aged() const
    {
        ageFolder(daten);
        ageFolder(root);
    }
};

}  // namespace

// Report types resolve the same names on every load, so a resolution is
// kept; every change to the folders it looked into shows at once.
TEST(PathHelper, AKeptResolutionFollowsChangesToItsFolders)
{
    const TypeFolder folder;
    const QString& root = folder.root;
    const QString& daten = folder.daten;
    const QString& name = folder.name;
    const auto aged = [&] { folder.aged(); };
    EXPECT_EQ(PathHelper::resolveInside(root, name), daten + QStringLiteral("/VDA.zrp"));
    EXPECT_EQ(PathHelper::resolveInside(root, name), daten + QStringLiteral("/VDA.zrp")) << "asked again";

    SCOPED_TRACE("a file of the exact name added");
    writeRaw(daten + QStringLiteral("/vda.zrp"), "y");
    EXPECT_EQ(PathHelper::resolveInside(root, name), daten + QStringLiteral("/vda.zrp"));

    SCOPED_TRACE("removed again, the folder's time set back as it was");
    // Adding the file made the folder look recently changed. It is aged again so that the next
    // resolution may be kept, which the following removal then has to overturn.
    aged();
    EXPECT_EQ(PathHelper::resolveInside(root, name), daten + QStringLiteral("/vda.zrp"));
    const timespec before = modifiedOf(daten);
    ASSERT_TRUE(QFile::remove(daten + QStringLiteral("/vda.zrp")));
    // The folder now shows the same modification time as before the removal, so a check of that
    // time alone would still answer with the removed file.
    ageFolder(daten, &before);
    EXPECT_EQ(PathHelper::resolveInside(root, name), daten + QStringLiteral("/VDA.zrp"));

    SCOPED_TRACE("the folder replaced by another");
    aged();
    EXPECT_EQ(PathHelper::resolveInside(root, name), daten + QStringLiteral("/VDA.zrp"));
    // The old folder lives on under another name with its file inside, so the kept path has lost
    // its folder while the asked name, differing only in case, fits the new one.
    ASSERT_TRUE(QDir(root).rename(QStringLiteral("Daten"), QStringLiteral("Alt")));
    QDir(root).mkpath(QStringLiteral("DATEN"));
    writeRaw(root + QStringLiteral("/DATEN/vda.ZRP"), "z");
    EXPECT_EQ(PathHelper::resolveInside(root, name), root + QStringLiteral("/DATEN/vda.ZRP"));
}

// A report load asks about each folder once (a FilePass): the kept
// resolution is checked at the first question of a load and stands for the
// rest of it; a folder changed between two loads shows at the next.
TEST(PathHelper, AKeptResolutionIsCheckedOnceALoad)
{
    const TypeFolder folder;
    const QString& root = folder.root;
    const QString& daten = folder.daten;
    const QString& name = folder.name;
    {
        const FilePass load;
        EXPECT_EQ(PathHelper::resolveInside(root, name), daten + QStringLiteral("/VDA.zrp"));
        // Written by another program during the load: seen at the next.
        writeRaw(daten + QStringLiteral("/vda.zrp"), "y");
        // Inside the pass the folder is not asked about again, so the earlier answer stands
        // although a file of the exact name is now there.
        EXPECT_EQ(PathHelper::resolveInside(root, name), daten + QStringLiteral("/VDA.zrp"));
    }
    {
        const FilePass load;
        EXPECT_EQ(PathHelper::resolveInside(root, name), daten + QStringLiteral("/vda.zrp"));
    }
    // Written by this program during the load: seen at once.
    ASSERT_TRUE(QFile::remove(daten + QStringLiteral("/vda.zrp")));
    // The removal has just changed the folder; ageing it lets the resolution in the new pass be
    // kept, so that the write below really has something to overturn.
    ageFolder(daten);
    const FilePass load;
    EXPECT_EQ(PathHelper::resolveInside(root, name), daten + QStringLiteral("/VDA.zrp"));
    // Unlike writeRaw, AtomicFile makes the running pass ask again, so the new file is found
    // without waiting for the next one.
    ASSERT_TRUE(AtomicFile::write(daten + QStringLiteral("/vda.zrp"), "z"));
    EXPECT_EQ(PathHelper::resolveInside(root, name), daten + QStringLiteral("/vda.zrp"));
}

TEST(PathHelper, AResolutionThroughALinkIsCheckedEveryTime)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString root = dir.path();
    QDir(root).mkpath(QStringLiteral("daten"));
    QDir(root).mkpath(QStringLiteral("a/b"));
    writeRaw(root + QStringLiteral("/a/b/form.frm"), "x");
    writeRaw(outside.filePath(QStringLiteral("form.frm")), "secret");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/a/b/form.frm"), root + QStringLiteral("/daten/form.frm")));
    // Both folders on the asked path are settled, so nothing but the link stands in the way of
    // keeping the resolution.
    ageFolder(root + QStringLiteral("/daten"));
    ageFolder(root);
    const QString name = QStringLiteral("daten\\form.frm");
    // The result is the path of the link itself, not of the file it points to.
    EXPECT_EQ(PathHelper::resolveInside(root, name), root + QStringLiteral("/daten/form.frm"));
    // Only a folder the resolution never looked into changes.
    ASSERT_TRUE(QDir(root + QStringLiteral("/a/b")).removeRecursively());
    // The link in "daten" still names the same path, but that path now leads outside. Neither
    // "daten" nor the root has changed, so a check of their times would notice nothing.
    ASSERT_TRUE(QFile::link(outside.path(), root + QStringLiteral("/a/b")));
    EXPECT_FALSE(PathHelper::resolveInside(root, name).has_value());
}

TEST(PathHelper, MapsWindowsPrefixes)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("vorlagen"));
    writeRaw(dir.filePath(QStringLiteral("vorlagen/Logo.bmp")), "x");
    PathHelper h;
    // The prefix is matched without regard to case, and the rest is then looked up on disk, where
    // it takes the real spelling.
    h.addMapping(QStringLiteral("C:\\Programme\\ZARP\\"), dir.path());
    EXPECT_EQ(h.toNative(QStringLiteral("c:\\programme\\zarp\\VORLAGEN\\logo.BMP")), dir.filePath(QStringLiteral("vorlagen/Logo.bmp")));
    // A relative name is looked up in the folder given as the second argument.
    EXPECT_EQ(h.toNative(QStringLiteral("vorlagen\\logo.bmp"), dir.path()), dir.filePath(QStringLiteral("vorlagen/Logo.bmp")));
    // No mapping fits, so only the separators are turned; drive and spelling stay as they are.
    EXPECT_EQ(h.toNative(QStringLiteral("D:\\other\\x.txt")), QStringLiteral("D:/other/x.txt"));
    // A mapped prefix must end at a separator.
    EXPECT_EQ(h.toNative(QStringLiteral("C:\\Programme\\ZARPX\\a")), QStringLiteral("C:/Programme/ZARPX/a"));
}

namespace zarp::platform {
namespace {

TEST(TextFile, ReadAtMostRefusesWhatIsLargerThanTheLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    // A size equal to the limit is read and one byte more is refused. Refusal means no value at
    // all, never a shortened content.
    struct Case {
        qint64 size;
        qint64 limit;
        bool read;
    };
    for (const Case& c : {Case{0, 10, true}, Case{10, 10, true}, Case{11, 10, false}, Case{200000, 150000, false}, Case{200000, 200000, true}}) {
        SCOPED_TRACE(c.size);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray(c.size, 'x'));
        out.close();
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const auto bytes = TextFile::readAtMost(in, c.limit);
        ASSERT_EQ(bytes.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(bytes->size(), c.size);
        }
    }
    // A sequential device gives no size beforehand: the limit still holds.
    QBuffer buffer;
    // One byte over the limit used below, the smallest excess that has to be refused.
    buffer.setData(QByteArray(300000, 'y'));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_FALSE(TextFile::readAtMost(buffer, 299999));
}

}  // namespace
}  // namespace zarp::platform
