#pragma once

#include "reportlib/printform/output/DrawingSurface.h"

#include <QString>

#include <vector>

namespace zarp::printform::testenv {

/// A surface that also records every text with its pen and font size.
class RecordingSurface : public DrawingSurface {
public:
    struct Printed {
        QString text;
        double x, y, size;
    };
    std::vector<Printed> printed;
    using DrawingSurface::DrawingSurface;
    void Print(const QString& text) override
    {
        printed.push_back({text, CurrentX, CurrentY, FontSize()});
        DrawingSurface::Print(text);
    }
};

}  // namespace zarp::printform::testenv
