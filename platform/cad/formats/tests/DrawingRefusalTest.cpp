#include "platform/cad/CadDrawing.h"
#include "platform/cad/formats/FormatLimits.h"
#include "platform/cad/formats/tests/FixtureSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarp::cad {
namespace {

using testing::fixtureBytes;

// Every refused file ends with nothing and a reason naming the problem.
TEST(DrawingRefusal, RefusedFilesGiveAReason)
{
    const QByteArray r12 = fixtureBytes(QStringLiteral("r12.dxf"));
    const QByteArray igs = fixtureBytes(QStringLiteral("drawing.igs"));
    const QByteArray selfInsert = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nLOOP\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nLOOP\n10\n1\n20\n0\n"
                                  "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nLOOP\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
    QList<QByteArray> igsLines = igs.split('\n');
    for (qsizetype i = igsLines.size() - 1; i >= 0; --i)
        if (igsLines[i].size() > 72 && igsLines[i][72] == 'D') {
            igsLines.removeAt(i);  // the last directory record: an entry with one line
            break;
        }
    const QByteArray igsOddDirectory = igsLines.join('\n');
    const QByteArray igsWithoutEnd = igs.left(igs.lastIndexOf('\n', igs.lastIndexOf("T      1")) + 1);
    // A global section beyond the limit both IGES readers keep.
    QByteArray igsLongGlobal = igs;
    {
        QByteArray records;
        for (qsizetype i = 0; i <= formats::kMaxIgesSectionChars / 72; ++i)
            records += QByteArray(72, 'X') + "G      1\r\n";
        const qsizetype firstGlobal = igs.lastIndexOf('\n', igs.indexOf("G      1")) + 1;
        igsLongGlobal.insert(firstGlobal, records);
    }
    // The first frame line starting at x = 1e300, in the same columns.
    QByteArray igsFarLine = igs;
    igsFarLine.replace("110,0,0,0,200,0,0;  ", "110,1E300,0,0,2,0,0;");
    struct Case {
        const char* name;
        const char* file;
        QByteArray bytes;
        const char* reason;  // a part of the text the user sees
        double scale = 1.0;
    };
    const Case cases[] = {
        {"DWG drawing", "part.DWG", "AC1032\0\0\0", "DWG"},
        {"Excel workbook", "list.xls", "\xd0\xcf\x11\xe0", "Excel"},
        {"stamped drawing", "part_stempel_1.smf", "SMF", "stamped drawing"},
        {"unknown extension", "notes.txt", "hello", "not a drawing format"},
        {"DXF cut off inside the entities", "cut.dxf", r12.left(r12.size() / 2), "ends early"},
        {"DXF cut inside a pair", "odd.dxf", "0\nSECTION\n2\n", "ends early"},
        {"DXF with a word for a group code", "word.dxf", "0\nSECTION\nTWO\nENTITIES\n", "not a group code"},
        {"DXF with a damaged number", "number.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.2.3\n0\nENDSEC\n0\nEOF\n", "no valid number"},
        {"DXF with an endless line", "long.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n" + QByteArray(formats::kMaxLineLength + 1, 'x') + "\n0\nENDSEC\n0\nEOF\n",
            "too long"},
        {"DXF whose block scale overflows", "scale.dxf",
            "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDBLK\n0\nENDSEC\n"
            "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n41\n1e308\n42\n1e308\n0\nENDSEC\n0\nEOF\n",
            "out of range"},
        {"IGES line far off the sheet", "far.igs", igsFarLine, "out of range"},
        {"IGES global section without end", "global.igs", igsLongGlobal, "global section of the IGES file is longer"},
        {"binary DXF", "binary.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22), "Binary DXF"},
        {"block that places itself", "loop.dxf", selfInsert, "nests blocks deeper than 16"},
        {"IGES without its terminate record", "cut.igs", igsWithoutEnd, "terminate"},
        {"IGES directory cut in an entry", "odd.igs", igsOddDirectory, "directory"},
        {"text that is not IGES", "text.igs", "just some words\n", "shorter than 73"},
        {"picture that is not a JPEG", "photo.jpg", "not a picture", "JPEG"},
        {"TIFF with a broken header", "scan.tif", "II*\0\x08\0\0\0\xff\xff", "TIFF"},
        {"CALS without a header", "scan.cal", "rtype: 1", "CALS"},
        {"PDF that is not one", "sheet.pdf", "%PDF-1.4 garbage", "PDF"},
        {"scale of zero", "zero.dxf", r12, "scale", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(testing::writeFile(path, c.bytes));
        QString error;
        EXPECT_FALSE(loadDrawing(path, c.scale, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

TEST(DrawingRefusal, OversizedFilesAreRefusedBeforeReading)
{
    for (const QString& name : {QStringLiteral("huge.dxf"), QStringLiteral("huge.igs"), QStringLiteral("huge.tif")}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(formats::kMaxFileBytes + 1));  // sparse: costs no disk
        f.close();
        QString error;
        EXPECT_FALSE(loadDrawing(f.fileName(), 1.0, &error));
        EXPECT_TRUE(error.contains(QLatin1String("larger than 64 MB"))) << error.toStdString();
    }
}

TEST(DrawingRefusal, TooManyElementsEndTheReading)
{
    // Ten references per level over six levels: a million lines from a tiny file.
    QByteArray blocks = "0\nBLOCK\n2\nL0\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
    for (int level = 1; level <= 6; ++level) {
        blocks += "0\nBLOCK\n2\nL" + QByteArray::number(level) + "\n10\n0\n20\n0\n";
        for (int i = 0; i < 10; ++i)
            blocks += "0\nINSERT\n8\n0\n2\nL" + QByteArray::number(level - 1) + "\n10\n" + QByteArray::number(i) + "\n20\n0\n";
        blocks += "0\nENDBLK\n";
    }
    const QByteArray dxf = "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nL6\n10\n0\n20\n0\n"
                                                               "0\nINSERT\n8\n0\n2\nL6\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomb.dxf"));
    ASSERT_TRUE(testing::writeFile(path, dxf));
    QString error;
    EXPECT_FALSE(loadDrawing(path, 1.0, &error));
    EXPECT_TRUE(error.contains(QLatin1String("more than 1000000 elements"))) << error.toStdString();
}

}  // namespace
}  // namespace zarp::cad
