#pragma once

#include "statgraph/StatGraphForwarder.h"

#include <memory>

namespace zarp::statgraph {

class CHistogramPicture;

/// The histogram chart ("HxStatGraph.CHistogram"): a thin shell around its
/// chart state, to which it forwards the shared chart interface, with
/// three look properties, the class frequencies and distribution of the
/// shown classification, and Paint through its painter.
class CHistogram : public StatGraphForwarder {
    Q_OBJECT
public:
    CHistogram();
    ~CHistogram() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    /// 0: frequency axis vertical, 1: horizontal.
    vb::Variant Orientation() const { return look(m_orientation); }
    void letOrientation(const vb::Variant& v) { letLook(m_orientation, v, 1); }
    /// 0 flat bars, 1 3D bars, 2 no bars.
    vb::Variant Appearance() const { return look(m_appearance); }
    void letAppearance(const vb::Variant& v) { letLook(m_appearance, v, 2); }
    /// 0 none, 1 normal density, 2 cumulative normal, 3 both behind the bars.
    vb::Variant BackplaneStyle() const { return look(m_backplaneStyle); }
    void letBackplaneStyle(const vb::Variant& v) { letLook(m_backplaneStyle, v, 3); }

    void Paint() override;

    /// The painter, for the library's own checks.
    const CHistogramPicture& picture() const { return *m_picture; }

private:
    std::unique_ptr<CHistogramPicture> m_picture;
    vb::Variant m_orientation;
    vb::Variant m_appearance;
    vb::Variant m_backplaneStyle;
};

}  // namespace zarp::statgraph
