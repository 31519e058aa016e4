#include "platform/cad/CadDrawing.h"
#include "platform/cad/formats/tests/FixtureSupport.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zarp::cad {
namespace {

using testing::expected;
using testing::fixtureBytes;

// The fixture is written with CR LF; the same records with LF alone and
// with no line ends at all (80-column records back to back) read the same.
TEST(IgesGeometry, ReadsTheSameDrawingWhateverTheLineEnds)
{
    const QByteArray crlf = fixtureBytes(QStringLiteral("drawing.igs"));
    ASSERT_TRUE(crlf.contains("\r\n"));
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray none = crlf;
    none.replace("\r\n", "");
    ASSERT_EQ(none.size() % 80, 0);
    const QJsonObject want = expected(QStringLiteral("drawing.igs"));
    const QJsonArray box = want.value(QStringLiteral("extents")).toArray();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    for (const Case& c : {Case{"CR LF", crlf}, Case{"LF", lf}, Case{"no line ends", none}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("part.IGS"));  // extensions in any case
        ASSERT_TRUE(testing::writeFile(path, c.bytes));
        QString error;
        const auto d = loadDrawing(path, 1.0, &error);
        ASSERT_TRUE(d) << error.toStdString();
        EXPECT_EQ(d->format, QStringLiteral("igs"));
        EXPECT_EQ(d->strokes.size(), want.value(QStringLiteral("strokes")).toInt());
        ASSERT_EQ(d->texts.size(), want.value(QStringLiteral("texts")).toInt());
        EXPECT_NEAR(d->extents.left(), box[0].toDouble(), 1e-9);
        EXPECT_NEAR(d->extents.top(), box[1].toDouble(), 1e-9);
        EXPECT_NEAR(d->extents.right(), box[2].toDouble(), 1e-9);
        EXPECT_NEAR(d->extents.bottom(), box[3].toDouble(), 1e-9);
        // The note's Hollerith text keeps its comma and semicolon.
        EXPECT_EQ(d->texts.first().text, QStringLiteral("AB,C;D"));
        EXPECT_EQ(d->texts.first().position, QPointF(30, 80));
        EXPECT_DOUBLE_EQ(d->texts.first().height, 4);
    }
}

TEST(IgesGeometry, TransformationMatrixMovesTheCircleItPointsTo)
{
    const auto d = loadDrawing(testing::fixture(QStringLiteral("drawing.igs")), 2.0, nullptr);
    ASSERT_TRUE(d);
    // The circle r 15 round (10,0), turned 90 degrees and moved by (150,20): centre (150,30); scaled by 2.
    bool found = false;
    for (const DrawingStroke& s : d->strokes) {
        const QRectF r = s.path.boundingRect();
        if (std::abs(r.width() - 60) < 1e-6 && std::abs(r.height() - 60) < 1e-6) {
            EXPECT_NEAR(r.center().x(), 300, 1e-6);
            EXPECT_NEAR(r.center().y(), 60, 1e-6);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace zarp::cad
