/*
 * Exercises archive building and flat extraction against real files in temporary folders. Input
 * comes either from ZipArchive's own createArchive, addFile and closeArchive sequence, or from
 * rawZip, which assembles an archive byte by byte from RawEntry values. Extraction tests write the
 * archive to disk, run Extract, then compare the exception or returned paths, the folder listings
 * and the file bytes. The refusal tests therefore check what is left on disk as well as the error.
 */
#include "platform/vb/VbError.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zarp::platform::zip::ExtractLimits;
using zarp::platform::zip::ExtractRefused;
using zarp::platform::zip::FlatName;
using zarp::platform::zip::ZipArchive;

namespace {

struct RawEntry {
    QByteArray name;
    QByteArray data;
    // The file type sits in the high bits of the mode: 0100644 is a regular file, while a test
    // passing 0120777 makes the entry a symbolic link.
    quint32 unixMode = 0100644;
};

// Computes the CRC-32 that ZIP headers carry, bit by bit and without a table. Starting from all
// ones and inverting at the end gives 0 for empty data.
quint32 crc32Of(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        // The cast matters where char is signed: a byte of 0x80 or above would otherwise
        // sign-extend and disturb the upper 24 bits.
        crc ^= quint8(ch);
        // The subtraction yields a mask of all ones when the low bit is set and zero when it is
        // not, so the polynomial is mixed in only if a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the low 16 bits, low byte first as ZIP requires; higher bits are dropped.
void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
// Low half first, so 0x04034b50 comes out as the bytes 50 4B 03 04, the "PK" mark of a local
// header.
void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

/// A stored (uncompressed) archive written byte by byte, so that tests can
/// hold names and attributes no well-behaved packer writes.
QByteArray rawZip(const QList<RawEntry>& entries, int declaredCount = -1)
{
    // Local headers with their data collect in out and directory records in central, which is
    // appended last. One pass can thus fill both.
    QByteArray out, central;
    for (const RawEntry& e : entries) {
        // Taken before the header is appended, because the directory record must point at the
        // header's start. With entries a.xml/"new" and b.cal/"cal" the offsets are 0 and 30 + 5 +
        // 3 = 38.
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32Of(e.data);
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        // A DOS date of 1 January 1980: year 0, month 1 shifted left by 5, day 1. A zero here
        // would mean month 0 and day 0.
        put16(out, 0x21);
        put32(out, crc);
        // Compressed and unpacked size are equal because the data is stored as is.
        put32(out, quint32(e.data.size()));
        put32(out, quint32(e.data.size()));
        put16(out, quint32(e.name.size()));
        put16(out, 0);
        out += e.name + e.data;

        put32(central, 0x02014b50);
        // The high byte 3 names Unix as the creating system, which gives the upper half of the
        // external attributes its meaning as a file mode.
        put16(central, (3 << 8) | 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, quint32(e.data.size()));
        put32(central, quint32(e.data.size()));
        put16(central, quint32(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        // The mode goes in the upper 16 bits: 0120777 is 0xA1FF and becomes 0xA1FF0000.
        put32(central, e.unixMode << 16);
        put32(central, offset);
        central += e.name;
    }
    // Must be read before central is appended, since the end record stores where the directory
    // begins.
    const quint32 cdOffset = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // A negative declaredCount means the true count; another value lets the end record contradict
    // the directory. The field has 16 bits, so 60000 still fits.
    const quint32 count = quint32(declaredCount < 0 ? entries.size() : declaredCount);
    put16(out, count);
    put16(out, count);
    put32(out, quint32(central.size()));
    put32(out, cdOffset);
    put16(out, 0);
    return out;
}

class ZipArchiveTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    // Replaces an existing file of that name. The file is closed when f goes out of scope, so the
    // bytes are on disk before the caller uses the returned path.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // The marker text keeps a file that cannot be opened distinct from an empty one in
    // comparisons.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Hidden entries are included so that leftover temporary files show up. A missing folder gives
    // an empty list, just like an empty folder.
    static QStringList listing(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QTemporaryDir m_dir;
};

TEST(ZipFlatName, StoredNamesMapToOneFileInTheTargetFolderOrAreRefused)
{
    using K = FlatName::Kind;
    struct Row {
        const char* stored;
        bool link;
        K kind;
        const char* name;
    };
    // Both separators count, and only a whole ".." part is refused, so "..name.xml" stays a file.
    // "c:x.xml" is refused although no separator follows the drive.
    const Row rows[] = {
        {"report.xml", false, K::File, "report.xml"},
        {"cad/part.igs", false, K::File, "part.igs"},
        {"cad\\part.cal", false, K::File, "part.cal"},
        {"..name.xml", false, K::File, "..name.xml"},
        {"cad/", false, K::Folder, ""},
        {"../report.xml", false, K::Refused, ""},
        {"cad/../../report.xml", false, K::Refused, ""},
        {"cad\\..\\x.xml", false, K::Refused, ""},
        {"/etc/passwd", false, K::Refused, ""},
        {"\\server\\x.xml", false, K::Refused, ""},
        {"C:\\temp\\x.xml", false, K::Refused, ""},
        {"c:x.xml", false, K::Refused, ""},
        {"cad/.", false, K::Refused, ""},
        {"", false, K::Refused, ""},
        {"link.xml", true, K::Refused, ""},
    };
    for (const Row& r : rows) {
        const FlatName f = ZipArchive::flatName(QString::fromUtf8(r.stored), r.link);
        EXPECT_EQ(f.kind, r.kind) << r.stored;
        EXPECT_EQ(f.name, QString::fromUtf8(r.name)) << r.stored;
        // A reason is present exactly when the entry is refused.
        EXPECT_EQ(f.reason.isEmpty(), r.kind != K::Refused) << r.stored;
    }
}

TEST_F(ZipArchiveTest, AnArchiveBuiltFileByFileUnpacksFlatWithTheSameBytes)
{
    // 7 and 256 share no factor, so every byte value occurs, and 70000 bytes exceed 64 KiB.
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary.append(char(i * 7));
    const QString xml = write(QStringLiteral("report.xml"), "<iqs/>");
    const QString igs = write(QStringLiteral("Part.IGS"), binary);
    ZipArchive zip;
    zip.createArchive(path(QStringLiteral("out.zip")));
    zip.addFile(xml, QString());
    // Backslashes at both ends must not leave empty folder parts: the stored name is expected to
    // be "cad/Part.IGS".
    zip.addFile(igs, QStringLiteral("\\cad\\"));
    zip.closeArchive();

    EXPECT_EQ(ZipArchive::entryNames(path(QStringLiteral("out.zip"))), (QStringList{"report.xml", "cad/Part.IGS"}));
    const QString target = path(QStringLiteral("unpacked"));
    const QStringList written = ZipArchive().Extract(path(QStringLiteral("out.zip")), target);
    // Written paths follow archive order, whereas the listing below is sorted by name.
    EXPECT_EQ(written, (QStringList{target + "/report.xml", target + "/Part.IGS"}));
    EXPECT_EQ(listing(target), (QStringList{"Part.IGS", "report.xml"}));
    EXPECT_EQ(read(target + "/report.xml"), "<iqs/>");
    EXPECT_EQ(read(target + "/Part.IGS"), binary);
}

TEST_F(ZipArchiveTest, AnArchiveWithOneBadEntryIsRefusedWholeAndWritesNothing)
{
    using R = ExtractRefused::Reason;
    struct Case {
        const char* what;
        QList<RawEntry> entries;
        ExtractLimits limits;
        R reason;
        const char* detail;
        int declaredCount = -1;  // what the end record claims; -1: the real count
    };
    const QByteArray big(5000, 'x');
    // Limits are given as entry bytes, total bytes, entry count. In "total too big" each 5000-byte
    // entry passes the 8000 cap, but the second brings the sum to 10000, so big.cal is the one
    // named.
    const Case cases[] = {
        {"parent folder", {{"ok.xml", "a"}, {"../escaped.xml", "b"}}, {}, R::BadEntry, "../escaped.xml"},
        {"deep parent", {{"ok.xml", "a"}, {"x/../../escaped.xml", "b"}}, {}, R::BadEntry, "x/../../escaped.xml"},
        {"absolute", {{"ok.xml", "a"}, {"/tmp/escaped.xml", "b"}}, {}, R::BadEntry, "/tmp/escaped.xml"},
        {"symbolic link", {{"ok.xml", "a"}, {"escaped.xml", "/etc/passwd", 0120777}}, {}, R::BadEntry, "escaped.xml"},
        {"entry too big", {{"ok.xml", "a"}, {"big.cal", big}}, {1000, 1 << 20, 100}, R::TooLarge, "big.cal"},
        {"total too big", {{"ok.xml", big}, {"big.cal", big}}, {8000, 8000, 100}, R::TooLarge, "big.cal"},
        {"too many entries", {{"ok.xml", "a"}, {"b.cal", "b"}, {"c.cal", "c"}}, {1000, 1000, 2}, R::TooManyEntries, "2"},
        // The end record is read first: a directory claiming 60000 entries
        // is refused for its count, not read (here it would be damaged).
        {"too many entries declared", {{"ok.xml", "a"}}, {1000, 1000, 500}, R::TooManyEntries, "500", 60000},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString zipFile = QDir(dir.path()).filePath("in.zip");
        QFile f(zipFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rawZip(c.entries, c.declaredCount));
        f.close();
        const QString target = QDir(dir.path()).filePath("iqs");
        QDir().mkpath(target);
        // The good first entry has this same name, so unpacking it before the refusal would
        // overwrite "old".
        QFile before(target + "/ok.xml");
        ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        before.write("old");
        before.close();

        try {
            ZipArchive(c.limits).Extract(zipFile, target);
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const ExtractRefused& e) {
            EXPECT_EQ(e.number(), 75) << c.what;
            EXPECT_EQ(e.reason(), c.reason) << c.what << ": " << e.description().toStdString();
            EXPECT_EQ(e.detail(), QString::fromUtf8(c.detail)) << c.what;
        }
        EXPECT_EQ(listing(target), QStringList{"ok.xml"}) << c.what;
        EXPECT_EQ(read(target + "/ok.xml"), "old") << c.what;
        // The parent folder is listed too, since "../escaped.xml" would land beside the target
        // rather than in it.
        EXPECT_EQ(listing(dir.path()), (QStringList{"in.zip", "iqs"})) << c.what;
    }
}

TEST_F(ZipArchiveTest, AHighlyCompressedEntryIsRefusedByItsDeclaredSizeBeforeAnythingIsWritten)
{
    // Three megabytes of zeros pack into a few kilobytes.
    QFile zeros(path(QStringLiteral("zeros.igs")));
    ASSERT_TRUE(zeros.open(QIODevice::WriteOnly));
    ASSERT_TRUE(zeros.resize(3 * 1024 * 1024));
    zeros.close();
    const QString xml = write(QStringLiteral("report.xml"), "<iqs/>");
    ZipArchive zip;
    zip.createArchive(path(QStringLiteral("bomb.zip")));
    zip.addFile(xml, QString());
    zip.addFile(zeros.fileName(), QString());
    zip.closeArchive();
    // Confirms the archive itself is far below the 1 MiB caps, so only the 3 MiB unpacked size can
    // cause the refusal.
    ASSERT_LT(QFileInfo(path(QStringLiteral("bomb.zip"))).size(), 64 * 1024);

    const QString target = path(QStringLiteral("t"));
    try {
        ZipArchive(ExtractLimits{1 << 20, 1 << 20, 10}).Extract(path(QStringLiteral("bomb.zip")), target);
        ADD_FAILURE() << "not refused";
    } catch (const ExtractRefused& e) {
        EXPECT_EQ(e.reason(), ExtractRefused::Reason::TooLarge);
        EXPECT_EQ(e.detail(), QStringLiteral("zeros.igs"));
    }
    // The target did not exist beforehand, so its absence shows the refusal came before the folder
    // was made.
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ZipArchiveTest, ATargetFolderThatIsALinkOrHoldsALinkAtAnEntrysNameIsRefused)
{
    const QString zipFile = write(QStringLiteral("in.zip"), rawZip({{"a.xml", "new"}, {"b.cal", "cal"}}));
    const QString victim = path(QStringLiteral("victim"));
    QDir().mkpath(victim);
    write(QStringLiteral("victim/a.xml"), "mine");
    struct Case {
        const char* what;
        QString target;
        QString link;  // planted to point at victim (a folder link) or victim/a.xml
        QString pointsAt;
    };
    const Case cases[] = {
        {"target folder is a link", path(QStringLiteral("t1")), path(QStringLiteral("t1")), victim},
        {"entry name is a link", path(QStringLiteral("t3")), path(QStringLiteral("t3/a.xml")), victim + QStringLiteral("/a.xml")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Creates t3 for the second case; for the first, the parent is the temporary folder
        // itself.
        QDir().mkpath(QFileInfo(c.link).absolutePath());
        ASSERT_TRUE(QFile::link(c.pointsAt, c.link));
        EXPECT_THROW(ZipArchive().Extract(zipFile, c.target), ExtractRefused);
        // Following the folder link would add b.cal here, and following either link would replace
        // the content of a.xml.
        EXPECT_EQ(listing(victim), QStringList{"a.xml"});
        EXPECT_EQ(read(victim + "/a.xml"), "mine");
    }
}

TEST_F(ZipArchiveTest, FolderEntriesAreSkippedAndALaterFileOfTheSameNameWins)
{
    const QString zipFile = write(QStringLiteral("in.zip"), rawZip({{"a/", ""}, {"a/data.xml", "first"}, {"b/data.xml", "second"}}));
    const QString target = path(QStringLiteral("t"));
    // Both data.xml entries share one flat path, which is reported once.
    EXPECT_EQ(ZipArchive().Extract(zipFile, target), QStringList{target + "/data.xml"});
    EXPECT_EQ(listing(target), QStringList{"data.xml"});
    EXPECT_EQ(read(target + "/data.xml"), "second");
}

TEST_F(ZipArchiveTest, DamagedArchivesFailWithAFileError)
{
    QByteArray flipped = rawZip({{"a.xml", "hello world"}});
    // Skips the 30-byte local header and the 5-byte name, then changes the third data byte, the
    // first "l" of "hello". The sizes stay valid.
    flipped[30 + 5 + 2] = 'X';  // a data byte: the CRC no longer matches
    const QByteArray inputs[] = {QByteArray("not an archive at all"), QByteArray(), flipped};
    for (const QByteArray& bytes : inputs) {
        const QString zipFile = write(QStringLiteral("bad.zip"), bytes);
        const QString target = path(QStringLiteral("t"));
        EXPECT_THROW(ZipArchive().Extract(zipFile, target), zarp::vb::VbError) << bytes.toHex().constData();
        EXPECT_TRUE(listing(target).isEmpty());
    }
}

TEST_F(ZipArchiveTest, AnArchiveNeverClosedLeavesTheOldFileAndNoPartialFile)
{
    const QString target = write(QStringLiteral("keep.zip"), "old archive");
    const QString file = write(QStringLiteral("a.xml"), "<iqs/>");
    {
        // Leaving this scope destroys the object without closeArchive, which must discard the
        // unfinished archive.
        ZipArchive zip;
        zip.createArchive(target);
        zip.addFile(file, QString());
    }
    EXPECT_EQ(read(target), "old archive");
    EXPECT_EQ(listing(m_dir.path()), (QStringList{"a.xml", "keep.zip"}));
    ZipArchive zip;
    zip.createArchive(target);
    EXPECT_THROW(zip.addFile(path(QStringLiteral("missing.cal")), QString()), zarp::vb::VbError);
    // Adding a file without a preceding createArchive has to throw as well.
    EXPECT_THROW(ZipArchive().addFile(file, QString()), zarp::vb::VbError);
}

}  // namespace
