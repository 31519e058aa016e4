/*
 * Exercises the text file layer on real files in the fixture's folder: telling encodings apart,
 * reading, appending, replacing, deleting, splitting paths and making dated names. Tests put raw
 * bytes in place, go through modTextFile and compare the bytes, permission bits or error numbers
 * that result. A file made with CreateTextFile takes its encoding from the shared UnicodeDateien
 * setting, while an existing one is read and extended in the encoding its first two bytes give.
 * Tests that compare permissions fix the umask first, and those that compare dated names replace
 * the clock.
 */
#include "CommonTestEnv.h"

#include "platform/vb/VbError.h"
#include "common/modTextFile.h"
#include "platform/text/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarp::common;
using zarp::platform::FileAccess;
using zarp::platform::TextEncoding;
using zarp::vb::VbError;

namespace {

using ModTextFile = testenv::CommonTest;

// Leaves the stream at its end, so that a test can go on to check what one more ReadLine does.
QStringList readAllLines(TextStream& s)
{
    QStringList lines;
    while (!s.AtEndOfStream())
        lines << s.ReadLine();
    return lines;
}

// Keeps just the permission bits and drops the file type. When stat fails the result is -1, which
// no real mode equals, so a missing file cannot pass a comparison by chance.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// The umask belongs to the whole process and takes part in the mode of new files: 0666 under 022
// becomes 0644. The destructor restores the earlier mask even when an ASSERT leaves the test
// early.
struct ScopedUmask {
    explicit ScopedUmask(mode_t mask) : old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old); }
    mode_t old;
};

// Returns 0 when nothing was thrown, so a comparison with an expected number also fails if the
// call succeeds. Exceptions of other types pass through and fail the test by themselves.
int errorNumberOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST_F(ModTextFile, TellsUnicodeFilesByTheirFirstTwoBytes)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool unicode;
    };
    // Byte arrays with zeros inside need an explicit length, as the constructor would otherwise
    // stop at the first zero. The mark counts only as the complete pair FF FE: a lone FF or the
    // reversed pair does not make a Unicode file.
    const Case cases[] = {
        {"FF FE alone", QByteArray("\xFF\xFE", 2), true},
        {"FF FE text", QByteArray("\xFF\xFE" "A\0", 4), true},
        {"one byte FF", QByteArray("\xFF", 1), false},
        {"empty", QByteArray(), false},
        {"big endian mark", QByteArray("\xFE\xFF", 2), false},
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBF" "a", 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(QStringLiteral("f.txt")), c.bytes);
        EXPECT_EQ(modTextFile::IsUnicodeFile(path(QStringLiteral("f.txt"))), c.unicode);
    }
    // A missing file is answered with false and raises no error.
    EXPECT_FALSE(modTextFile::IsUnicodeFile(path(QStringLiteral("missing.txt"))));
}

TEST_F(ModTextFile, ReadsEachFileInTheEncodingItsMarkGives)
{
    // The low byte comes first, so AC 20 is U+20AC, the euro sign. The text has no line end after
    // it, yet it must still come back as a line.
    writeBytes(path(QStringLiteral("w.txt")), QByteArray("\xFF\xFE" "A\0\r\0\n\0\xAC\x20", 10));
    writeBytes(path(QStringLiteral("mark.txt")), QByteArray("\xFF\xFE", 2));
    writeBytes(path(QStringLiteral("u8.txt")), QByteArray("\xEF\xBB\xBFMa\xDF\nletzte"));

    auto w = modTextFile::OpenTextFileForReading(path(QStringLiteral("w.txt")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->encoding(), TextEncoding::Utf16Le);
    EXPECT_EQ(readAllLines(*w), (QStringList{QStringLiteral("A"), QStringLiteral("€")}));
    // Reading past the end raises an error and does not return an empty line, so loops have to ask
    // AtEndOfStream first.
    EXPECT_EQ(errorNumberOf([&] { w->ReadLine(); }), 62);

    auto mark = modTextFile::OpenTextFileForReading(path(QStringLiteral("mark.txt")));
    ASSERT_TRUE(mark);
    // The mark is not part of the text: a file that holds nothing else is at its end at once and
    // yields no empty line.
    EXPECT_TRUE(mark->AtEndOfStream());

    // Backslashes in the path are folder separators.
    auto u8 = modTextFile::OpenTextFileForReading(dir.path() + QStringLiteral("\\u8.txt"));
    ASSERT_TRUE(u8);
    EXPECT_EQ(u8->encoding(), TextEncoding::Ansi);
    // A UTF-8 mark has no special meaning here; its three bytes are read as the ordinary
    // characters "ï»¿". A single line feed ends a line just as well as the pair.
    EXPECT_EQ(readAllLines(*u8), (QStringList{QStringLiteral("ï»¿Maß"), QStringLiteral("letzte")}));
    EXPECT_EQ(errorNumberOf([&] { u8->Write(QStringLiteral("x")); }), 54);

    // For reading, a missing file gives a null pointer and is not created, whereas appending and
    // creating report their failures by throwing.
    EXPECT_FALSE(modTextFile::OpenTextFileForReading(path(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.txt"))));
}

TEST_F(ModTextFile, ALargeFileReadsLineByLineAndTheRestAtOnce)
{
    // Far larger than a chunk read at a time: lines cross the borders.
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("MERK=%1^Maße %1^").arg(i) + QString(i % 50, u'x');
    // One line of 70000 characters takes 140000 bytes in UTF-16, and the empty line after it must
    // not get lost.
    lines << QString(70000, QChar(0x00FC)) << QString() << QStringLiteral("END");
    // The last joint is a bare line feed and the text has no final line end, so both kinds of line
    // end and an open last line occur in one file.
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\nletzte ohne Ende");
    for (const TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Utf16Le}) {
        SCOPED_TRACE(int(encoding));
        // encodeRaw adds no mark, so the UTF-16 file is written again with FF FE in front; without
        // it the reader would take the bytes for Ansi.
        writeBytes(path(QStringLiteral("gross.txt")), zarp::platform::TextFile::encodeRaw(text, encoding));
        if (encoding == TextEncoding::Utf16Le)
            writeBytes(path(QStringLiteral("gross.txt")), QByteArray("\xFF\xFE", 2) + zarp::platform::TextFile::encodeRaw(text, encoding));
        auto s = modTextFile::OpenTextFileForReading(path(QStringLiteral("gross.txt")));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->encoding(), encoding);
        EXPECT_EQ(readAllLines(*s), lines + QStringList{QStringLiteral("letzte ohne Ende")});
        EXPECT_EQ(errorNumberOf([&] { s->ReadLine(); }), 62);

        auto part = modTextFile::OpenTextFileForReading(path(QStringLiteral("gross.txt")));
        for (int i = 0; i < 15000; ++i)
            part->ReadLine();
        EXPECT_EQ(part->ReadAll(), text.section(QStringLiteral("\r\n"), 15000));
        EXPECT_TRUE(part->AtEndOfStream());
        part->Close();
        // After Close even the question for the end of the stream is an error.
        EXPECT_EQ(errorNumberOf([&] { part->AtEndOfStream(); }), 54);
    }
}

TEST_F(ModTextFile, AppendsInTheFilesEncodingAndCreatesAnsiFilesByTheirAccess)
{
    ScopedUmask mask(022);
    // Set to show that appending ignores it: the new file below still comes out as Ansi, with one
    // byte for "ß".
    commonState().UnicodeDateien = true;
    const QString fresh = path(QStringLiteral("neu.log"));
    {
        auto s = modTextFile::OpenTextFileForAppend(fresh);
        s->WriteLine(QStringLiteral("Maß"));
        s->Close();
    }
    EXPECT_EQ(bytesOf(fresh), QByteArray("Ma\xDF\r\n"));
    EXPECT_EQ(modeOf(fresh), mode_t(0644));
    const QString log = path(QStringLiteral("private.log"));
    // The stream is a temporary that dies at the end of this statement, which closes the file
    // before its mode is checked.
    modTextFile::OpenTextFileForAppend(log, FileAccess::Private)->WriteLine(QStringLiteral("x"));
    EXPECT_EQ(modeOf(log), mode_t(0600));

    const QString wide = path(QStringLiteral("wide.log"));
    writeBytes(wide, QByteArray("\xFF\xFE" "a\0", 4));
    {
        auto s = modTextFile::OpenTextFileForAppend(wide);
        s->WriteLine(QStringLiteral("€"));
    }  // closing by leaving the scope keeps what was written
    // The mark is not repeated, and the line end is written in two-byte units like the text.
    EXPECT_EQ(bytesOf(wide), QByteArray("\xFF\xFE" "a\0\xAC\x20\r\0\n\0", 10));

    EXPECT_EQ(errorNumberOf([&] { modTextFile::OpenTextFileForAppend(path(QStringLiteral("nix/x.log"))); }), 76);
}

TEST_F(ModTextFile, APrivateFileTakesLinesOnlyWhenItIsOursAlone)
{
    ScopedUmask mask(022);
    // Our own log of an earlier start, readable by all: kept, narrowed.
    const QString own = path(QStringLiteral("own.log"));
    // The umask makes this file 0644, so the check for 0600 below proves that opening it as
    // private took the rights of others away.
    writeBytes(own, "earlier\r\n");
    modTextFile::OpenTextFileForAppend(own, FileAccess::Private)->WriteLine(QStringLiteral("x"));
    EXPECT_EQ(bytesOf(own), QByteArray("earlier\r\nx\r\n"));
    EXPECT_EQ(modeOf(own), mode_t(0600));

    // Names planted where a log goes: none takes a line, none makes us wait.
    const QString victim = path(QStringLiteral("victim.txt"));
    writeBytes(victim, "theirs\n");
    const QString link = path(QStringLiteral("link.log"));
    // The three names differ in kind: a symbolic link leads to another file, a hard link is a
    // second name of the same file, and opening a pipe for writing normally blocks until someone
    // reads from it.
    ASSERT_TRUE(QFile::link(victim, link));
    const QString hard = path(QStringLiteral("hard.log"));
    ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(hard).constData()), 0);
    const QString fifo = path(QStringLiteral("pipe.log"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    for (const QString& planted : {link, hard, fifo}) {
        SCOPED_TRACE(planted.toStdString());
        EXPECT_EQ(errorNumberOf([&] { modTextFile::OpenTextFileForAppend(planted, FileAccess::Private); }), 70);
    }
    EXPECT_EQ(bytesOf(victim), QByteArray("theirs\n"));
    // The hard link shares its mode with the victim, so an unchanged 0644 shows that the refusal
    // came before any narrowing of rights.
    EXPECT_EQ(modeOf(victim), mode_t(0644));
}

TEST_F(ModTextFile, CreatesByTheLibrarySettingAndNeverLeavesHalfAFile)
{
    ScopedUmask mask(022);
    const QString f = path(QStringLiteral("bericht.bfr"));
    // The second round overwrites the Ansi file of the first, so the result must not keep any of
    // its bytes.
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode);
        commonState().UnicodeDateien = unicode;
        auto s = modTextFile::CreateTextFile(f);
        s->WriteLine(QStringLiteral("TYP=vda"));
        s->Close();
        EXPECT_EQ(bytesOf(f), unicode ? QByteArray("\xFF\xFE" "T\0Y\0P\0=\0v\0d\0a\0\r\0\n\0", 20) : QByteArray("TYP=vda\r\n"));
    }
    EXPECT_EQ(modeOf(f), mode_t(0644));
    const QString log = path(QStringLiteral("start.log"));
    {
        // No Close here: leaving the scope normally finishes the file, in contrast to leaving it
        // through an exception as below.
        auto s = modTextFile::CreateTextFile(log, FileAccess::Private);
        s->WriteLine(QStringLiteral("x"));
    }
    EXPECT_EQ(modeOf(log), mode_t(0600));

    // A writer that fails half-way leaves the old file as it was.
    const QByteArray before = bytesOf(f);
    // The exception destroys the stream before Close was called. That must discard the new text,
    // or a reader would find a report cut off in the middle.
    try {
        auto s = modTextFile::CreateTextFile(f);
        s->WriteLine(QStringLiteral("TYP=anders"));
        throw std::runtime_error("abgebrochen");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(bytesOf(f), before);

    EXPECT_EQ(errorNumberOf([&] { modTextFile::CreateTextFile(path(QStringLiteral("nix/x.txt"))); }), 76);
}

TEST_F(ModTextFile, ANewFileWrittenInManyPiecesReplacesTheOldOneOnlyOnClose)
{
    const QString f = path(QStringLiteral("gross.bfr"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up.
    auto filesInFolder = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    // Lines of mixed lengths, one far longer than a piece of the file.
    QStringList lines;
    for (int i = 0; i < 4000; ++i)
        lines << QStringLiteral("MERK=%1^Maß^").arg(i) + QString(i % 97, QChar(u'a' + i % 26));
    // In UTF-16 this line alone takes 614400 bytes.
    lines[1234] = QString(300 * 1024, u'€');
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode);
        commonState().UnicodeDateien = unicode;
        writeBytes(f, "old");
        QString text;
        for (const QString& l : lines)
            text += l + QStringLiteral("\r\n");
        const QByteArray expected = unicode ? QByteArray("\xFF\xFE", 2) + zarp::platform::TextFile::encodeRaw(text, TextEncoding::Utf16Le)
                                            : zarp::platform::TextFile::encodeRaw(text, TextEncoding::Ansi);
        {
            auto s = modTextFile::CreateTextFile(f);
            for (const QString& l : lines)
                s->WriteLine(l);
            // All lines are written by now, but under the final name the old content must still be
            // there; the exchange happens in Close.
            EXPECT_EQ(bytesOf(f), QByteArray("old"));
            s->Close();
        }
        EXPECT_EQ(bytesOf(f), expected);
        EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("gross.bfr")});

        // Abandoned after much of it reached the temporary file.
        try {
            auto s = modTextFile::CreateTextFile(f);
            // The shortened lines differ from the expected content, so the comparison below would
            // notice if the abandoned text had replaced the file.
            for (const QString& l : lines)
                s->WriteLine(l.left(10));
            throw std::runtime_error("abgebrochen");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(bytesOf(f), expected);
        EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("gross.bfr")});
    }
}

TEST_F(ModTextFile, DeletesQuietlyAndLeavesReadOnlyFiles)
{
    const QString f = path(QStringLiteral("weg.txt"));
    const QString ro = path(QStringLiteral("bleibt.txt"));
    writeBytes(f, "x");
    writeBytes(ro, "x");
    // On Unix, removing a file depends on the rights of its folder and not on those of the file,
    // so the system alone would not keep this one.
    QFile::setPermissions(ro, QFile::ReadOwner);
    modTextFile::DeleteFile(f);
    modTextFile::DeleteFile(ro);
    // Deleting a name that does not exist must not throw.
    modTextFile::DeleteFile(path(QStringLiteral("gibtsnicht.txt")));
    EXPECT_FALSE(QFileInfo::exists(f));
    EXPECT_TRUE(QFileInfo::exists(ro));
}

// The folder ends with the last separator of either kind and keeps it; the extension starts at the
// last dot after that. In "C:\\a.b\\c" the dot belongs to the folder, so the extension is empty,
// while ".cfg" is all extension and has no name.
TEST_F(ModTextFile, SplitsPathsIntoFolderNameAndExtension)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
    };
    const Case cases[] = {
        {"C:\\a\\b.c.txt", "C:\\a\\", "b.c", ".txt"},
        {"C:\\a.b\\c", "C:\\a.b\\", "c", ""},
        {"C:/a/b.txt", "C:/a/", "b", ".txt"},
        {"/var/log\\x.log", "/var/log\\", "x", ".log"},
        {".cfg", "", "", ".cfg"},
        {"x\\", "x\\", "", ""},
        {"name.", "", "name", "."},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The results start with a leftover text, so a part that SplitPath forgot to set would be
        // noticed, above all where an empty one is expected.
        QString folder = QStringLiteral("old"), name = folder, ext = folder;
        modTextFile::SplitPath(QString::fromUtf8(c.path), folder, name, ext);
        EXPECT_EQ(folder, QString::fromUtf8(c.folder));
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_EQ(ext, QString::fromUtf8(c.ext));
        // No character is lost or added, so callers can join the parts again without inserting a
        // separator or dot.
        EXPECT_EQ(folder + name + ext, QString::fromUtf8(c.path));
    }
}

// The stamp is the date and time as the default locale writes them, with "-" in place of the
// separators: 3/5/2024 9:07:02 AM becomes "3-5-2024_9-07-02 AM". Names from different locales
// therefore do not sort alike.
TEST_F(ModTextFile, UniqueNamesCarryTheRegionalDateAndTime)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7, 2));
    stopClock(at);
    struct Case {
        QLocale locale;
        const char* folderEnd;
        const char* stamp;
    };
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "", "_05-03-2024_09-07-02"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "\\", "_3-5-2024_9-07-02 AM"},
        // A folder ending with "/" still gets a "\".
        {QLocale(QLocale::German, QLocale::Germany), "/", "_05-03-2024_09-07-02"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        QLocale::setDefault(c.locale);
        // Each case gets its own folder because the first and third have the same stamp. With the
        // clock stopped, a name already taken would never become free by waiting.
        const QString sub = QStringLiteral("f%1").arg(n++);
        ASSERT_TRUE(QDir(dir.path()).mkdir(sub));
        const QString folder = path(sub) + QString::fromUtf8(c.folderEnd);
        const QString made = modTextFile::MakeUniqueFileName(folder, QStringLiteral("call"), QStringLiteral(".log"));
        const QString sep = folder.endsWith(u'\\') ? QString() : QStringLiteral("\\");
        EXPECT_EQ(made, folder + sep + QStringLiteral("call") + QString::fromUtf8(c.stamp) + QStringLiteral(".log"));
        // The call also creates the file, and the "\\" of the returned name stands for a real
        // folder separator on disk.
        EXPECT_TRUE(QFileInfo(path(sub) + QStringLiteral("/call") + QString::fromUtf8(c.stamp) + QStringLiteral(".log")).isFile());
    }
}

TEST_F(ModTextFile, ATakenNameWaitsForTheNextSecond)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7, 2));
    // With one reading per attempt, the first call takes 09:07:02. The second reads the same
    // second, finds the name in use and reads again, which gives 09:07:03.
    int calls = 0;
    // The first two readings fall in one second, later ones in the next.
    SystemClock::setForTesting([&] { return ++calls <= 2 ? at : at.addSecs(1); });
    const QString first = modTextFile::MakeUniqueFileName(dir.path(), QStringLiteral("call"), QStringLiteral(".log"));
    const QString second = modTextFile::MakeUniqueFileName(dir.path(), QStringLiteral("call"), QStringLiteral(".log"));
    EXPECT_TRUE(first.endsWith(QStringLiteral("\\call_05-03-2024_09-07-02.log")));
    EXPECT_TRUE(second.endsWith(QStringLiteral("\\call_05-03-2024_09-07-03.log")));
    // The returned names contain "\\", which Unix treats as an ordinary character, so they go
    // through nativePath before the file system is asked.
    EXPECT_TRUE(QFileInfo::exists(modTextFile::nativePath(first)));
    EXPECT_TRUE(QFileInfo::exists(modTextFile::nativePath(second)));
    // The new file is empty; its existence is what reserves the name against the next call.
    EXPECT_EQ(bytesOf(modTextFile::nativePath(second)), QByteArray());

    // A folder that is missing or not given yields an empty name and no exception, so the caller
    // has to check the result. The folder is not created along the way.
    EXPECT_EQ(modTextFile::MakeUniqueFileName(path(QStringLiteral("nix")), QStringLiteral("call"), QStringLiteral(".log")), QString());
    EXPECT_EQ(modTextFile::MakeUniqueFileName(QString(), QStringLiteral("call"), QStringLiteral(".log")), QString());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("nix"))));
}
