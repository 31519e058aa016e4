// The ".zfs" archive of a report and the archive of an HTML mail, checked
// with the unzip program.
#include "reportlib/formats/zip/ZipPacker.h"

#include "platform/testsupport/IsolatedTest.h"
#include "platform/vb/VbError.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QProcess>
#include <QtEndian>

namespace zarp::zipexport {
namespace {

class ZipPackerTest : public zarp::testing::IsolatedTest {
protected:
    // Creates the folders on the way, so a test can name a file in any subfolder. The default
    // content serves tests that look at names only.
    QString make(const QString& name, const QByteArray& bytes = "x")
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        writeBytes(p, bytes);
        return p;
    }
};

// One entry as its headers store it: the general purpose flags and the name
// bytes of the local header and of the central directory's header.
struct StoredEntry {
    quint16 localFlags = 0;
    QByteArray localName;
    quint16 centralFlags = 0;
    QByteArray centralName;
};

// Walks the central directory from the end record (an archive without a
// comment) and follows each entry to its local header.
QList<StoredEntry> storedEntries(const QByteArray& zip)
{
    // Both readers take any offset, aligned or not, and check no bounds; the caller has to compare
    // the offset with the size first.
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    QList<StoredEntry> entries;
    // Without a comment the end record is exactly the last 22 bytes. The size is tested first, so
    // a shorter input gives an empty list and is not read.
    const qsizetype end = zip.size() - 22;
    if (end < 0 || u32(end) != 0x06054b50)
        return entries;
    qsizetype at = u32(end + 16);
    // Stops at the first header that does not fit or lacks its signature, so a damaged directory
    // gives fewer entries, which the caller notices by the count.
    for (int i = 0; i < u16(end + 10) && at + 46 <= zip.size() && u32(at) == 0x02014b50; ++i) {
        StoredEntry e;
        e.centralFlags = u16(at + 8);
        e.centralName = zip.mid(at + 46, u16(at + 28));
        const qsizetype local = u32(at + 42);
        // If no local header is found there, the local fields keep their defaults and the
        // comparison of names fails.
        if (local + 30 <= zip.size() && u32(local) == 0x04034b50) {
            e.localFlags = u16(local + 6);
            e.localName = zip.mid(local + 30, u16(local + 26));
        }
        entries << e;
        // The next header follows the 46 fixed bytes, the name, the extra field and the comment:
        // for "r.xml" without the last two that is 46 + 5 = 51 bytes on.
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    return entries;
}

TEST_F(ZipPackerTest, TifAttachmentsAreKnownByTheirExtension)
{
    // The false cases hold "tif" in a folder name, before another extension, and as a whole name
    // without a dot.
    const std::pair<const char*, bool> cases[] = {{"/a/b.tif", true},    {"/a/B.TIF", true},      {"/a/c.tiff", true}, {"/a/c.TiFf", true},
                                                  {"/a.tif/b.jpg", false}, {"/a/b.tif.txt", false}, {"/a/tif", false}};
    for (const auto& [p, tif] : cases) {
        SCOPED_TRACE(p);
        EXPECT_EQ(istTifAnhang(QLatin1String(p)), tif);
    }
}

TEST_F(ZipPackerTest, OnlyTheSuffixIsReplaced)
{
    // The first two paths also hold an extension in a folder name, which has to survive; the third
    // differs in case, and the last has no extension, so the new one is appended.
    EXPECT_EQ(mitEndung(QStringLiteral("/out/x.pdf.d/r.zfs"), QStringLiteral(".zfs"), QStringLiteral(".xml")), QStringLiteral("/out/x.pdf.d/r.xml"));
    EXPECT_EQ(mitEndung(QStringLiteral("/out/a.xml.d/r.xml"), QStringLiteral(".xml"), QStringLiteral(".pdf")), QStringLiteral("/out/a.xml.d/r.pdf"));
    EXPECT_EQ(mitEndung(QStringLiteral("/out/r.XML"), QStringLiteral(".xml"), QStringLiteral(".zfs")), QStringLiteral("/out/r.zfs"));
    EXPECT_EQ(mitEndung(QStringLiteral("/out/r"), QStringLiteral(".xml"), QStringLiteral(".zfs")), QStringLiteral("/out/r.zfs"));
}

TEST_F(ZipPackerTest, ZfsHoldsTheXmlTheExistingTifsAndThePdfAndReplacesAnOldOne)
{
    const QString xml = make(QStringLiteral("out/r.xml"), "<HxZarp/>");
    const QString pdf = make(QStringLiteral("out/r.pdf"), "%PDF");
    // Two of the five are packed: gone.tif is only a path and never created, photo.jpg has another
    // extension, and note.txt merely lies in a folder named like a picture.
    const QStringList attachments{make(QStringLiteral("att/X.TIF")), path(QStringLiteral("att/gone.tif")), make(QStringLiteral("att/photo.jpg")),
                                  make(QStringLiteral("att.tif.d/note.txt")), make(QStringLiteral("att/scan.tiff"))};
    // The old file is no archive at all, so the unzip check passes only if it was replaced and not
    // added to.
    const QString zfs = make(QStringLiteral("out/r.zfs"), "an older archive");
    packeZfs(zfs, xml, attachments, pdf);
    EXPECT_EQ(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tq"), zfs}), 0);
    EXPECT_EQ(platform::zip::ZipArchive::entryNames(zfs),
              (QStringList{QStringLiteral("r.xml"), QStringLiteral("X.TIF"), QStringLiteral("scan.tiff"), QStringLiteral("r.pdf")}));
}

TEST_F(ZipPackerTest, AttachmentsOfOneNameFromSeveralFoldersAreAllKeptUnderDistinctNames)
{
    const QString xml = make(QStringLiteral("out/r.xml"), "<HxZarp/>");
    // The third finds scan1.tif and scan1_2.tif taken without regard to case and becomes
    // SCAN1_3.TIF. The fourth finds its own name given to the second, so its whole base name gets
    // the number: scan1_2_2.tif.
    const QStringList attachments{make(QStringLiteral("a/scan1.tif"), "first"), make(QStringLiteral("b/scan1.tif"), "second"),
                                  make(QStringLiteral("c/SCAN1.TIF"), "third"), make(QStringLiteral("d/scan1_2.tif"), "fourth")};
    const QString zfs = path(QStringLiteral("out/r.zfs"));
    // An empty PDF path names no file, so no entry is added for it.
    packeZfs(zfs, xml, attachments, QString());
    EXPECT_EQ(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tq"), zfs}), 0);
    EXPECT_EQ(platform::zip::ZipArchive::entryNames(zfs), (QStringList{QStringLiteral("r.xml"), QStringLiteral("scan1.tif"), QStringLiteral("scan1_2.tif"),
                                                                       QStringLiteral("SCAN1_3.TIF"), QStringLiteral("scan1_2_2.tif")}));
    // Unpacked, each is its own file with its own content.
    const QString folder = path(QStringLiteral("unpacked"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-q"), zfs, QStringLiteral("-d"), folder}), 0);
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/scan1.tif")), QByteArray("first"));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/scan1_2.tif")), QByteArray("second"));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/SCAN1_3.TIF")), QByteArray("third"));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/scan1_2_2.tif")), QByteArray("fourth"));
}

TEST_F(ZipPackerTest, AFailedPackingKeepsTheOldArchive)
{
    const QString zfs = make(QStringLiteral("out/r.zfs"), "an older archive");
    // packeZfs skips a missing attachment or PDF but adds the XML unconditionally, so a missing
    // XML is what makes the packing fail.
    EXPECT_THROW(packeZfs(zfs, path(QStringLiteral("out/missing.xml")), {}, QString()), vb::VbError);
    EXPECT_EQ(bytesOf(zfs), QByteArray("an older archive"));
}

TEST_F(ZipPackerTest, NamesBeyondAsciiAreMarkedAsUtf8SoOtherReadersShowThem)
{
    const QString xml = make(QStringLiteral("out/r.xml"), "<HxZarp/>");
    const QString tif = make(QStringLiteral("att/Pr\u00fcfbild Ma\u00df.tif"), "II*");
    const QString zfs = path(QStringLiteral("out/r.zfs"));
    packeZfs(zfs, xml, {tif}, QString());

    // Bit 11 of the flags says the name is UTF-8, in both headers of the
    // entry; an ASCII name reads alike either way and stays unmarked.
    const QList<StoredEntry> entries = storedEntries(bytesOf(zfs));
    // Has to stop the test here, since the loop below indexes both entries.
    ASSERT_EQ(entries.size(), 2);
    // The second name is written as UTF-8 bytes. Its literal is split after \xbc because the "f"
    // that follows is a hex digit and would be read as part of the escape.
    const struct {
        QByteArray name;
        bool utf8;
    } expected[] = {{"r.xml", false}, {"Pr\xc3\xbc" "fbild Ma\xc3\x9f.tif", true}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(entries[i].localName, expected[i].name);
        EXPECT_EQ(entries[i].centralName, expected[i].name);
        // 0x0800 is 1 << 11, the bit named above.
        EXPECT_EQ(bool(entries[i].localFlags & 0x0800), expected[i].utf8);
        EXPECT_EQ(bool(entries[i].centralFlags & 0x0800), expected[i].utf8);
    }

    // Python's zipfile follows the ZIP rule: unmarked names are code page 437.
    QProcess python;
    // setProcessEnvironment replaces the whole environment, so the variable is added to a copy of
    // the system's.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Makes Python print in UTF-8 whatever the locale, as the output is decoded that way below.
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    python.setProcessEnvironment(env);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys, zipfile\nfor n in zipfile.ZipFile(sys.argv[1]).namelist(): print(n)"), zfs});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // print ends the last name with a newline too, which would otherwise give an empty third part.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("r.xml"), QStringLiteral("Pr\u00fcfbild Ma\u00df.tif")}));
    // The project's own reader has to agree with Python on the names.
    EXPECT_EQ(platform::zip::ZipArchive::entryNames(zfs), (QStringList{QStringLiteral("r.xml"), QStringLiteral("Pr\u00fcfbild Ma\u00df.tif")}));
}

}  // namespace
}  // namespace zarp::zipexport
