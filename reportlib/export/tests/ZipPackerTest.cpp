// The ".zfs" archive of a report and the archive of an HTML mail, checked
// with the unzip program.
#include "reportlib/export/ZipPacker.h"

#include "platform/testsupport/IsolatedTest.h"
#include "platform/vb/VbError.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QProcess>

namespace zarp::exports {
namespace {

// Adds one helper to the shared fixture. A file a test needs is made under path(), and a path()
// that was never made stands for a missing file.
class ZipPackerTest : public zarp::testing::IsolatedTest {
protected:
    QString make(const QString& name, const QByteArray& bytes = "x")
    {
        const QString p = path(name);
        // Names such as att/X.TIF lie in subfolders, so the parent folders are made before the
        // file is written.
        QDir().mkpath(QFileInfo(p).absolutePath());
        writeBytes(p, bytes);
        return p;
    }
};

TEST_F(ZipPackerTest, TifAttachmentsAreKnownByTheirExtension)
{
    // Only the end of the file name counts, in upper or lower case: /a.tif/b.jpg has the extension
    // in a folder, /a/b.tif.txt has it in the middle, and /a/tif has no dot.
    const std::pair<const char*, bool> cases[] = {{"/a/b.tif", true},    {"/a/B.TIF", true},      {"/a/c.tiff", true}, {"/a/c.TiFf", true},
                                                  {"/a.tif/b.jpg", false}, {"/a/b.tif.txt", false}, {"/a/tif", false}};
    for (const auto& [p, tif] : cases) {
        SCOPED_TRACE(p);
        EXPECT_EQ(istTifAnhang(QLatin1String(p)), tif);
    }
}

TEST_F(ZipPackerTest, OnlyTheSuffixIsReplaced)
{
    EXPECT_EQ(mitEndung(QStringLiteral("/out/x.pdf.d/r.zfs"), QStringLiteral(".zfs"), QStringLiteral(".xml")), QStringLiteral("/out/x.pdf.d/r.xml"));
    // The folder name holds the suffix too; replacing every occurrence would give
    // /out/a.pdf.d/r.pdf.
    EXPECT_EQ(mitEndung(QStringLiteral("/out/a.xml.d/r.xml"), QStringLiteral(".xml"), QStringLiteral(".pdf")), QStringLiteral("/out/a.xml.d/r.pdf"));
    EXPECT_EQ(mitEndung(QStringLiteral("/out/r.XML"), QStringLiteral(".xml"), QStringLiteral(".zfs")), QStringLiteral("/out/r.zfs"));
    // With no old suffix to cut, the new one is appended.
    EXPECT_EQ(mitEndung(QStringLiteral("/out/r"), QStringLiteral(".xml"), QStringLiteral(".zfs")), QStringLiteral("/out/r.zfs"));
}

TEST_F(ZipPackerTest, ZfsHoldsTheXmlTheExistingTifsAndThePdfAndReplacesAnOldOne)
{
    const QString xml = make(QStringLiteral("out/r.xml"), "<HxZarp/>");
    const QString pdf = make(QStringLiteral("out/r.pdf"), "%PDF");
    // Two of the five qualify: gone.tif was never made, photo.jpg has another extension, and
    // note.txt merely lies in a folder with .tif in its name.
    const QStringList attachments{make(QStringLiteral("att/X.TIF")), path(QStringLiteral("att/gone.tif")), make(QStringLiteral("att/photo.jpg")),
                                  make(QStringLiteral("att.tif.d/note.txt")), make(QStringLiteral("att/scan.tiff"))};
    const QString zfs = make(QStringLiteral("out/r.zfs"), "an older archive");
    packeZfs(zfs, xml, attachments, pdf);
    // The exit code is 0 only if unzip finds the archive sound. A program that cannot be started
    // gives a negative value, so that fails here too.
    EXPECT_EQ(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tq"), zfs}), 0);
    // Entries carry no folder names. The XML comes first, the images follow in the order of the
    // attachment list, and the PDF is last.
    EXPECT_EQ(platform::zip::ZipArchive::entryNames(zfs),
              (QStringList{QStringLiteral("r.xml"), QStringLiteral("X.TIF"), QStringLiteral("scan.tiff"), QStringLiteral("r.pdf")}));
}

TEST_F(ZipPackerTest, AFailedPackingKeepsTheOldArchive)
{
    const QString zfs = make(QStringLiteral("out/r.zfs"), "an older archive");
    // The XML was never made, so packing has to throw, and the old bytes must still be there
    // afterwards.
    EXPECT_THROW(packeZfs(zfs, path(QStringLiteral("out/missing.xml")), {}, QString()), vb::VbError);
    EXPECT_EQ(bytesOf(zfs), QByteArray("an older archive"));
}

}  // namespace
}  // namespace zarp::exports
