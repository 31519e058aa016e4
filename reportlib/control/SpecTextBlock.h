#pragma once

#include "reportlib/model/DisplayText.h"

#include <QStringList>

namespace zarp::control {

/// The requirement text block of the current characteristic (PaSpec): keeps its
/// entries; the drawing display of the defect-history library takes its
/// place once it is bound to the control's surface.
class SpecTextBlock : public model::DisplayText {
public:
    void Clear() override { m_lines.clear(); }
    void AddSpec(const QString& sText, int32_t) override
    {
        if (m_lines.size() < 50)
            m_lines << sText;
    }
    void Display() override {}
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

}  // namespace zarp::control
