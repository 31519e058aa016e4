// The ".zfs" archive of a report and the archive of an HTML mail, checked
// with the unzip program.
#include "reportlib/formats/zip/ZipPacker.h"

#include "platform/testsupport/IsolatedTest.h"
#include "platform/vb/VbError.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QProcess>

namespace zarp::zipexport {
namespace {

class ZipPackerTest : public zarp::testing::IsolatedTest {
protected:
    QString make(const QString& name, const QByteArray& bytes = "x")
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        writeBytes(p, bytes);
        return p;
    }
};

TEST_F(ZipPackerTest, TifAttachmentsAreKnownByTheirExtension)
{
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
    EXPECT_EQ(mitEndung(QStringLiteral("/out/a.xml.d/r.xml"), QStringLiteral(".xml"), QStringLiteral(".pdf")), QStringLiteral("/out/a.xml.d/r.pdf"));
    EXPECT_EQ(mitEndung(QStringLiteral("/out/r.XML"), QStringLiteral(".xml"), QStringLiteral(".zfs")), QStringLiteral("/out/r.zfs"));
    EXPECT_EQ(mitEndung(QStringLiteral("/out/r"), QStringLiteral(".xml"), QStringLiteral(".zfs")), QStringLiteral("/out/r.zfs"));
}

TEST_F(ZipPackerTest, ZfsHoldsTheXmlTheExistingTifsAndThePdfAndReplacesAnOldOne)
{
    const QString xml = make(QStringLiteral("out/r.xml"), "<HxZarp/>");
    const QString pdf = make(QStringLiteral("out/r.pdf"), "%PDF");
    const QStringList attachments{make(QStringLiteral("att/X.TIF")), path(QStringLiteral("att/gone.tif")), make(QStringLiteral("att/photo.jpg")),
                                  make(QStringLiteral("att.tif.d/note.txt")), make(QStringLiteral("att/scan.tiff"))};
    const QString zfs = make(QStringLiteral("out/r.zfs"), "an older archive");
    packeZfs(zfs, xml, attachments, pdf);
    EXPECT_EQ(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-tq"), zfs}), 0);
    EXPECT_EQ(platform::zip::ZipArchive::entryNames(zfs),
              (QStringList{QStringLiteral("r.xml"), QStringLiteral("X.TIF"), QStringLiteral("scan.tiff"), QStringLiteral("r.pdf")}));
}

TEST_F(ZipPackerTest, AttachmentsOfOneNameFromSeveralFoldersAreAllKeptUnderDistinctNames)
{
    const QString xml = make(QStringLiteral("out/r.xml"), "<HxZarp/>");
    const QStringList attachments{make(QStringLiteral("a/scan1.tif"), "first"), make(QStringLiteral("b/scan1.tif"), "second"),
                                  make(QStringLiteral("c/SCAN1.TIF"), "third"), make(QStringLiteral("d/scan1_2.tif"), "fourth")};
    const QString zfs = path(QStringLiteral("out/r.zfs"));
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
    EXPECT_THROW(packeZfs(zfs, path(QStringLiteral("out/missing.xml")), {}, QString()), vb::VbError);
    EXPECT_EQ(bytesOf(zfs), QByteArray("an older archive"));
}

}  // namespace
}  // namespace zarp::zipexport
