#include "platform/cad/CadDrawing.h"
#include "platform/cad/formats/tests/FixtureSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarp::cad {
namespace {

using testing::fixture;

QList<MarkupShape> balloon()
{
    MarkupShape circle;
    circle.kind = MarkupShape::Kind::Circle;
    circle.centre = QPointF(400, 300);
    circle.radius = 6;
    circle.lineColour = qRgb(255, 0, 0);
    MarkupShape number;
    number.kind = MarkupShape::Kind::Text;
    number.centre = QPointF(397, 298);
    number.textHeight = 4;
    number.text = QStringLiteral("12 \u00d8");
    number.lineColour = qRgb(255, 0, 0);
    MarkupShape pointer;
    pointer.kind = MarkupShape::Kind::Polygon;
    pointer.points = QPolygonF{QPointF(400, 294), QPointF(380, 250), QPointF(350, 240)};
    MarkupShape box;
    box.kind = MarkupShape::Kind::Polygon;
    box.points = QPolygonF{QPointF(390, 310), QPointF(410, 310), QPointF(410, 320), QPointF(390, 320), QPointF(390, 310)};
    box.lineColour = qRgb(0, 0, 255);
    return {circle, number, pointer, box};
}

// ezdxf opens the copy, audits it and lists what lies on the markup layer.
QString ezdxfReport(const QString& python, const QString& path)
{
    const QString script = QStringLiteral(
        "import sys, ezdxf\n"
        "from ezdxf.lldxf.encoding import decode_dxf_unicode\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "auditor = doc.audit()\n"
        "print('errors', len(auditor.errors))\n"
        "print('layer', 'ZARP_MARKUP' in doc.layers)\n"
        "msp = doc.modelspace()\n"
        "print('types', ' '.join(sorted(e.dxftype() for e in msp.query('*[layer==\"ZARP_MARKUP\"]'))))\n"
        "print('texts', '|'.join(decode_dxf_unicode(e.dxf.text) for e in msp.query('TEXT[layer==\"ZARP_MARKUP\"]')))\n"
        "print('others', len(msp.query('*[layer!=\"ZARP_MARKUP\"]')))\n");
    QProcess p;
    // Print through UTF-8 whatever the locale of the test run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    p.setProcessEnvironment(env);
    p.start(python, {QStringLiteral("-c"), script, path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

TEST(DxfMarkupWriter, CopyOpensInEzdxfAndInOurLoaderWithTheMarkup)
{
    const QString python = testing::pythonWithEzdxf();
    struct Case {
        const char* file;
        const char* types;  // the markup entities ezdxf finds, sorted
    };
    const Case cases[] = {
        {"r12.dxf", "types CIRCLE POLYLINE POLYLINE TEXT"},
        {"r2000.dxf", "types CIRCLE LWPOLYLINE LWPOLYLINE TEXT"},
        {"r2004.dxf", "types CIRCLE LWPOLYLINE LWPOLYLINE TEXT"},
        {"r2018.dxf", "types CIRCLE LWPOLYLINE LWPOLYLINE TEXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto source = loadDrawing(fixture(QString::fromLatin1(c.file)), 1.0, nullptr);
        ASSERT_TRUE(source);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("part_stempel_1.dxf"));
        QString error;
        ASSERT_TRUE(writeDxfWithMarkup(source->sourceBytes, balloon(), path, &error)) << error.toStdString();

        // Our loader: the drawing as before plus the four shapes, the extents grown to the balloon.
        const auto copy = loadDrawing(path, 1.0, &error);
        ASSERT_TRUE(copy) << error.toStdString();
        EXPECT_EQ(copy->strokes.size(), source->strokes.size() + 3);
        EXPECT_EQ(copy->texts.size(), source->texts.size() + 1);
        EXPECT_NEAR(copy->extents.right(), 410, 1e-9);
        EXPECT_NEAR(copy->extents.bottom(), 320, 1e-9);
        EXPECT_EQ(copy->texts.last().text, QStringLiteral("12 \u00d8"));
        EXPECT_EQ(copy->strokes[source->strokes.size()].colour | 0xff000000u, qRgb(255, 0, 0));

        if (python.isEmpty())
            continue;  // checked below, once
        const QString report = ezdxfReport(python, path);
        EXPECT_TRUE(report.contains(QLatin1String("errors 0"))) << report.toStdString();
        EXPECT_TRUE(report.contains(QLatin1String("layer True"))) << report.toStdString();
        EXPECT_TRUE(report.contains(QLatin1String(c.types))) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("texts 12 \u00d8"))) << report.toStdString();
    }
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/setup.sh installs python3-ezdxf)";
}

TEST(DxfMarkupWriter, AnEntitiesOnlyFileGetsTheMarkupToo)
{
    // The smallest DXF: no header, no tables, no handles.
    const QByteArray source = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.dxf"));
    QString error;
    ASSERT_TRUE(writeDxfWithMarkup(source, balloon(), path, &error)) << error.toStdString();
    const auto copy = loadDrawing(path, 1.0, &error);
    ASSERT_TRUE(copy) << error.toStdString();
    EXPECT_EQ(copy->strokes.size(), 4);
    EXPECT_EQ(copy->texts.size(), 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_TRUE(written.startsWith(source.left(source.indexOf("0\nENDSEC"))));
    EXPECT_FALSE(written.contains("\n  5\n")) << "an R12 file without handles gets none";
    // The text is plain ASCII with the Unicode escape of R12.
    EXPECT_TRUE(written.contains("12 \\U+00D8"));
}

// A damaged section header with two names: the reader goes by the first,
// so the markup must not land in that section but in an entities section.
TEST(DxfMarkupWriter, MarkupLandsWhereTheReaderLooks)
{
    const char* const sources[] = {
        // A section header with two names: the first one counts.
        "0\nSECTION\n2\nBLOCKS\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n",
        // An ENTITIES section left open, then a section whose name is no group 2.
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nSECTION\n4\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n",
    };
    for (const char* text : sources) {
        SCOPED_TRACE(text);
        const QByteArray source(text);
        QTemporaryDir dir;
        const QString sourcePath = dir.filePath(QStringLiteral("odd.dxf"));
        ASSERT_TRUE(testing::writeFile(sourcePath, source));
        const auto before = loadDrawing(sourcePath, 1.0, nullptr);
        ASSERT_TRUE(before);
        const QString path = dir.filePath(QStringLiteral("copy.dxf"));
        QString error;
        ASSERT_TRUE(writeDxfWithMarkup(source, balloon(), path, &error)) << error.toStdString();
        const auto copy = loadDrawing(path, 1.0, &error);
        ASSERT_TRUE(copy) << error.toStdString();
        EXPECT_EQ(copy->strokes.size(), before->strokes.size() + 3);
        EXPECT_EQ(copy->texts.size(), before->texts.size() + 1);
    }
}

TEST(DxfMarkupWriter, RefusesASourceThatIsNotDxf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.dxf"));
    QString error;
    EXPECT_FALSE(writeDxfWithMarkup("%PDF-1.4\n", balloon(), path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace zarp::cad
