#pragma once

#include "statgraph/StatGraphForwarder.h"

#include <memory>

namespace zarp::statgraph {

class CProbabilityPlotPicture;

/// The normal probability plot ("HxStatGraph.CProbabilityPlot"): the single
/// values of the ordered sample at their plotting positions, or the classed
/// distribution at the inner class boundaries, on a probability grid. A
/// shell around its chart state like the histogram; Paint through its
/// painter.
class CProbabilityPlot : public StatGraphForwarder {
    Q_OBJECT
public:
    CProbabilityPlot();
    ~CProbabilityPlot() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    /// True: the single values; False: the classed distribution.
    bool SingleValued() const { return m_singleValued; }
    void letSingleValued(bool v) { m_singleValued = v; }
    /// 0 or 1; only makes the painter draw anew, the picture is the same.
    vb::Variant Orientation() const { return look(m_orientation); }
    void letOrientation(const vb::Variant& v) { letLook(m_orientation, v, 1); }

    void Paint() override;

    /// The painter, for the library's own checks.
    const CProbabilityPlotPicture& picture() const { return *m_picture; }

private:
    std::unique_ptr<CProbabilityPlotPicture> m_picture;
    bool m_singleValued = false;
    vb::Variant m_orientation;
};

}  // namespace zarp::statgraph
