/*
 * Checks that loading a path with no file gives no drawing and a non-empty error text.
 */
#include "platform/cad/CadDrawing.h"

#include <gtest/gtest.h>

namespace zarp::cad {
namespace {

TEST(DrawingFormats, AMissingFileIsRefusedWithAReason)
{
    QString error;
    EXPECT_FALSE(loadDrawing(QStringLiteral("/nonexistent/drawing.dxf"), 1.0, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace zarp::cad
