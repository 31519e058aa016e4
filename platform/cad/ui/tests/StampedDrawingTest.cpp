/*
 * Checks the stamped drawing file format and the viewer's ini settings against real files in each
 * test's own folder. The format tests pack small XML parts into an archive, or let
 * writeStampedDrawing make one, and pass the path to readStampedDrawing, which gives either the
 * drawing with its layers or nothing and a reason. The settings tests write the ini bytes by hand
 * and look the values up through ViewerSettings, then store values and look again. This covers
 * both files made by the code itself and files edited by someone else.
 */
#include "ViewerTestEnv.h"

#include "platform/cad/viewer/StampedDrawing.h"
#include "platform/cad/viewer/ViewerSettings.h"
#include "platform/registry/RegistryStore.h"
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zarp::cad::testenv {
namespace {

// Supplies the three entries of a stamped drawing in their accepted form, so that a test can
// replace a single part and knows what caused the result.
class StampedDrawingFile : public testing::IsolatedTest {
protected:
    /// An archive of the given entries (name -> bytes).
    QString archive(const QString& name, const QList<std::pair<QString, QByteArray>>& entries)
    {
        // The entries are first written as files, because the archive is filled from files on
        // disk. The folder is named after the archive, which keeps the parts of several archives
        // in one test apart.
        const QString folder = path(name + QStringLiteral(".parts"));
        QDir().mkpath(folder);
        platform::zip::ZipArchive zip;
        const QString file = path(name);
        zip.createArchive(file);
        for (const auto& [entry, bytes] : entries) {
            writeBytes(folder + u'/' + entry, bytes);
            zip.addFile(folder + u'/' + entry, QString());
        }
        // Closed before the path is returned, since the callers read the finished archive at once.
        zip.closeArchive();
        return file;
    }
    // The defaults are the accepted version and format; passing another value spoils just that
    // attribute.
    static QByteArray manifest(const char* version = "1", const char* format = "zarp-stamped-drawing")
    {
        return QByteArray("<stampeddrawing format=\"") + format + "\" version=\"" + version +
               "\"><source format=\"dxf\" name=\"a.dxf\" scale=\"1\"/><description>Gestempelt</description></stampeddrawing>";
    }
    static QByteArray drawing() { return "<drawing kind=\"vector\" x=\"0\" y=\"0\" width=\"100\" height=\"50\" dpi=\"200\"/>"; }
    // Without arguments this still gives layer 2, only with no objects on it.
    static QByteArray markup(const QByteArray& objects = {})
    {
        return "<markup><layer number=\"2\">" + objects + "</layer></markup>";
    }
    // Circles from here differ in nothing but their identifier, so a pair with equal numbers tests
    // the identifier rule alone.
    static QByteArray circle(int id)
    {
        return "<object id=\"" + QByteArray::number(id) +
               "\" kind=\"circle\" x=\"1\" y=\"1\" radius=\"0.15\" lineColour=\"255\" fillColour=\"0\" lineStyle=\"1\" fillStyle=\"2\" "
               "lineWidth=\"0.1\"/>";
    }
};

// The identifiers 2 and 5 leave a gap, which shows that they are read from the file and not
// counted up, and that the objects keep their order.
TEST_F(StampedDrawingFile, AWellFormedFileReadsWithItsObjects)
{
    const QString file = archive(QStringLiteral("ok.smf"), {{QStringLiteral("manifest.xml"), manifest()},
                                                           {QStringLiteral("drawing.xml"), drawing()},
                                                           {QStringLiteral("markup.xml"), markup(circle(2) + circle(5))}});
    QString error;
    const auto read = readStampedDrawing(file, &error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->layers.size(), 1);
    EXPECT_EQ(read->layers[0].number, 2);
    ASSERT_EQ(read->layers[0].objects().size(), 2);
    EXPECT_EQ(read->layers[0].objects()[1].id, 5);
    EXPECT_EQ(read->description, QStringLiteral("Gestempelt"));
    EXPECT_EQ(read->drawing.format, QStringLiteral("dxf"));
}

// Keeps the fuzzing corpus useful: each seed must still open and have the listed number of layers
// and of objects on its first layer.
TEST_F(StampedDrawingFile, TheFuzzSeedsAreReadableStampedDrawings)
{
    const struct {
        const char* file;
        int layers;
        int objectsOnFirst;
    } seeds[] = {{"balloons_dxf.smf", 2, 6}, {"picture_tif.smf", 1, 3}, {"empty_markup.smf", 0, 0}};
    for (const auto& s : seeds) {
        SCOPED_TRACE(s.file);
        QString error;
        const auto read = readStampedDrawing(QStringLiteral(ZARP_SOURCE_DIR "/fuzz/corpus/stampeddrawing/") + QLatin1String(s.file), &error);
        ASSERT_TRUE(read) << error.toStdString();
        ASSERT_EQ(read->layers.size(), s.layers);
        // The seed with empty markup has no layers, so there is no first one to look at.
        if (s.layers > 0) {
            EXPECT_EQ(read->layers[0].objects().size(), s.objectsOnFirst);
        }
    }
}

// Each case departs from the format in one respect. The reason is a piece of the expected message,
// so a file refused for some other cause fails the test.
TEST_F(StampedDrawingFile, FilesOutsideTheFormatAreRefusedWithAReason)
{
    // Declares a document type with an external entity. The expected reason is the document type
    // itself, whatever the entity refers to.
    const QByteArray dtd = "<?xml version=\"1.0\"?><!DOCTYPE markup [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><markup>&x;</markup>";
    const struct {
        const char* name;
        QList<std::pair<QString, QByteArray>> entries;
        const char* reason;
    } cases[] = {
        {"unknown entry",
         {{QStringLiteral("manifest.xml"), manifest()}, {QStringLiteral("drawing.xml"), drawing()}, {QStringLiteral("markup.xml"), markup()},
          {QStringLiteral("run.sh"), "echo"}},
         "unknown"},
        {"no manifest", {{QStringLiteral("drawing.xml"), drawing()}, {QStringLiteral("markup.xml"), markup()}}, "missing"},
        {"newer version",
         {{QStringLiteral("manifest.xml"), manifest("2")}, {QStringLiteral("drawing.xml"), drawing()}, {QStringLiteral("markup.xml"), markup()}},
         "version"},
        {"another format",
         {{QStringLiteral("manifest.xml"), manifest("1", "other")}, {QStringLiteral("drawing.xml"), drawing()}, {QStringLiteral("markup.xml"), markup()}},
         "another format"},
        {"markup with a document type and an external entity",
         {{QStringLiteral("manifest.xml"), manifest()}, {QStringLiteral("drawing.xml"), drawing()}, {QStringLiteral("markup.xml"), dtd}},
         "document type"},
        {"repeated object identifier",
         {{QStringLiteral("manifest.xml"), manifest()}, {QStringLiteral("drawing.xml"), drawing()},
          {QStringLiteral("markup.xml"), markup(circle(3) + circle(3))}},
         "repeated"},
        {"layer number zero",
         {{QStringLiteral("manifest.xml"), manifest()}, {QStringLiteral("drawing.xml"), drawing()},
          {QStringLiteral("markup.xml"), "<markup><layer number=\"0\"/></markup>"}},
         "layer number"},
        {"layer given twice",
         {{QStringLiteral("manifest.xml"), manifest()}, {QStringLiteral("drawing.xml"), drawing()},
          {QStringLiteral("markup.xml"), "<markup><layer number=\"2\"/><layer number=\"2\"/></markup>"}},
         "layer number"},
        {"damaged stroke",
         {{QStringLiteral("manifest.xml"), manifest()},
          {QStringLiteral("drawing.xml"), "<drawing kind=\"vector\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"><stroke d=\"C 1 2\"/></drawing>"},
          {QStringLiteral("markup.xml"), markup()}},
         "stroke"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, for example "no manifest" gives no_manifest.smf, so
        // the archives do not overwrite each other.
        const QString file = archive(QString::fromLatin1(c.name).replace(u' ', u'_') + QStringLiteral(".smf"), c.entries);
        QString error;
        EXPECT_FALSE(readStampedDrawing(file, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
    // Not an archive at all.
    writeBytes(path(QStringLiteral("plain.smf")), "just text");
    // For a file that is no archive the wording is left open; there only has to be some message.
    QString error;
    EXPECT_FALSE(readStampedDrawing(path(QStringLiteral("plain.smf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Writes a picture with a single black pixel and reads it back. Size, resolution and that pixel
// must survive, as must a text with characters outside ASCII and its angle.
TEST_F(StampedDrawingFile, ARasterDrawingKeepsItsPage)
{
    CadDrawing r;
    r.kind = CadDrawing::Kind::Raster;
    r.format = QStringLiteral("tif");
    r.image = QImage(64, 32, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled before the one pixel is set.
    r.image.fill(Qt::white);
    r.image.setPixel(10, 5, qRgb(0, 0, 0));
    r.dpi = 300;
    MarkupLayer l{0, 2};
    MarkupObject t;
    t.kind = MarkupObject::Kind::Text;
    t.id = 3;
    t.text = QStringLiteral("Ø 12 ±0,1");
    t.angle = 30;
    l.append(t);
    QString error;
    ASSERT_TRUE(writeStampedDrawing(path(QStringLiteral("r.smf")), r, 1.0, {l}, QStringLiteral("Gestempelt"), &error)) << error.toStdString();
    const auto read = readStampedDrawing(path(QStringLiteral("r.smf")), &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->drawing.kind, CadDrawing::Kind::Raster);
    EXPECT_EQ(read->drawing.image.size(), QSize(64, 32));
    EXPECT_EQ(qGray(read->drawing.image.pixel(10, 5)), 0);
    EXPECT_DOUBLE_EQ(read->drawing.dpi, 300);
    EXPECT_EQ(read->layers[0].objects()[0].text, t.text);
    EXPECT_DOUBLE_EQ(read->layers[0].objects()[0].angle, 30);
}

// Separate from the archive fixture because these tests need only the isolated folder.
class ViewerSettingsFile : public testing::IsolatedTest {};

TEST_F(ViewerSettingsFile, ScalesComeFromTheIniBesideTheUserSettingsWithOneAsDefault)
{
    // Created while there is no ini file yet: the scale is then 1.0 as a number and "1" as a text.
    const ViewerSettings settings;
    EXPECT_EQ(QFileInfo(settings.path()).absolutePath(), QFileInfo(platform::RegistryStore::user().filePath()).absolutePath());
    EXPECT_DOUBLE_EQ(settings.inputScale(QStringLiteral("dxf")), 1.0);
    EXPECT_EQ(settings.scaleText(QStringLiteral("igs")), QStringLiteral("1"));
    // A file written by hand, keys with their spaces.
    QDir().mkpath(QFileInfo(settings.path()).absolutePath());
    // The DXF line holds a zero on purpose: it is present but not usable as a scale, so the
    // default has to apply.
    writeBytes(settings.path(), "[File]\r\nIGS Input Scale Factor=2.5\r\nDXF Input Scale Factor=0\r\n");
    // "IGES" finds the value stored under the IGS key, whatever the case of the format name; "jpg"
    // has no line in the file and gets 1.0.
    const struct {
        const char* format;
        double scale;
    } cases[] = {{"igs", 2.5}, {"IGES", 2.5}, {"dxf", 1.0 /* zero is no scale */}, {"jpg", 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // Each lookup uses a new ViewerSettings, so the value has to come from the file and not
        // from an earlier object.
        EXPECT_DOUBLE_EQ(ViewerSettings().inputScale(QString::fromLatin1(c.format)), c.scale);
    }
    // Changing one scale must leave the other line as it was: IGS still reads 2.5 afterwards.
    ViewerSettings().setScaleText(QStringLiteral("dxf"), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(ViewerSettings().inputScale(QStringLiteral("dxf")), 1.5);
    EXPECT_DOUBLE_EQ(ViewerSettings().inputScale(QStringLiteral("igs")), 2.5);
    // The file stays readable by hand.
    EXPECT_TRUE(bytesOf(settings.path()).contains("DXF Input Scale Factor=1.5")) << bytesOf(settings.path()).toStdString();
}

TEST_F(ViewerSettingsFile, AnyValueByTheProfileRulesAndNothingFromAFileThatCannotBeRead)
{
    const QString file = path(QStringLiteral("image.ini"));
    // Both sections hold the same key, and [Other] comes first, so a lookup that ignored the
    // section would return "a". The line "key = b " also shows that spaces around key and value
    // are dropped.
    writeBytes(file, "[Other]\r\nKey=a\r\n[File]\r\nkey = b \r\n");
    ViewerSettings settings(file);
    // Section and key are matched without regard to case: "file" and "KEY" find [File] and key.
    EXPECT_EQ(settings.value(QStringLiteral("file"), QStringLiteral("KEY"), QStringLiteral("d")), QStringLiteral("b"));
    EXPECT_EQ(settings.value(QStringLiteral("Other"), QStringLiteral("key"), QStringLiteral("d")), QStringLiteral("a"));
    EXPECT_EQ(settings.value(QStringLiteral("File"), QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
    // A missing file is treated like a missing key: both give the caller's default.
    EXPECT_EQ(ViewerSettings(path(QStringLiteral("none.ini"))).value(QStringLiteral("File"), QStringLiteral("key"), QStringLiteral("d")),
              QStringLiteral("d"));
    // Storing into a section that does not exist creates it and keeps the other sections.
    settings.setValue(QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(settings.value(QStringLiteral("New"), QStringLiteral("K"), QString()), QStringLiteral("v"));
    EXPECT_EQ(settings.value(QStringLiteral("Other"), QStringLiteral("Key"), QString()), QStringLiteral("a"));

    // A folder in the file's place cannot be read: no value, and nothing written.
    const QString folder = path(QStringLiteral("folder.ini"));
    QDir().mkpath(folder);
    ViewerSettings unreadable(folder);
    // An empty result differs from the default: it tells the caller that the settings could not be
    // read, while "d" would mean that the key is not there.
    EXPECT_FALSE(unreadable.value(QStringLiteral("File"), QStringLiteral("key"), QStringLiteral("d")).has_value());
    unreadable.setValue(QStringLiteral("File"), QStringLiteral("key"), QStringLiteral("v"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

}  // namespace
}  // namespace zarp::cad::testenv
