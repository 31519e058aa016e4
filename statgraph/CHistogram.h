#pragma once

#include "platform/com/ComObject.h"
#include "statgraph/IStatGraph.h"

#include <memory>

namespace zarp::statgraph {

class CStatGraph;
class CHistogramPicture;

/// The histogram chart ("HxStatGraph.CHistogram"): a thin shell around its
/// chart state, to which it forwards the shared chart interface, with
/// three look properties, the class frequencies and distribution of the
/// shown classification, and Paint through its painter.
class CHistogram : public com::ComObject, public IStatGraph {
    Q_OBJECT
    Q_INTERFACES(zarp::statgraph::IStatGraph)
public:
    CHistogram();
    ~CHistogram() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    /// One frequency per class, lowest first (Long array from 0).
    vb::Variant Frequencies() const;
    /// The classed distribution function at `pQuantil`.
    double Distribution(const vb::Variant& pQuantil) const;

    /// 0: frequency axis vertical, 1: horizontal.
    vb::Variant Orientation() const { return look(m_orientation); }
    void letOrientation(const vb::Variant& v) { letLook(m_orientation, v, 1); }
    /// 0 flat bars, 1 3D bars, 2 no bars.
    vb::Variant Appearance() const { return look(m_appearance); }
    void letAppearance(const vb::Variant& v) { letLook(m_appearance, v, 2); }
    /// 0 none, 1 normal density, 2 cumulative normal, 3 both behind the bars.
    vb::Variant BackplaneStyle() const { return look(m_backplaneStyle); }
    void letBackplaneStyle(const vb::Variant& v) { letLook(m_backplaneStyle, v, 3); }

    // The shared chart interface, forwarded to the chart state.
    void Paint() override;
    vb::Variant::ObjectRef Boundaries() const override;
    void setBoundaries(vb::Variant::ObjectRef boundaries) override;
    vb::Variant::ObjectRef OrderedSample() const override;
    void setOrderedSample(vb::Variant::ObjectRef sample) override;
    int32_t hdc() const override;
    void letHdc(int32_t hdc) override;
    vb::Variant Fontname() const override;
    void letFontname(const vb::Variant& v) override;
    vb::Variant Height() const override;
    void letHeight(const vb::Variant& v) override;
    vb::Variant Width() const override;
    void letWidth(const vb::Variant& v) override;
    vb::Variant Left() const override;
    void letLeft(const vb::Variant& v) override;
    vb::Variant Top() const override;
    void letTop(const vb::Variant& v) override;
    vb::Variant LSpecLimit() const override;
    void letLSpecLimit(const vb::Variant& v) override;
    vb::Variant USpecLimit() const override;
    void letUSpecLimit(const vb::Variant& v) override;
    vb::Variant ClassLimit() const override;
    void letClassLimit(const vb::Variant& v) override;
    vb::Variant Scales() const override;
    void letScales(const vb::Variant& v) override;
    vb::Variant ScaleMarks() const override;
    void letScaleMarks(const vb::Variant& v) override;
    vb::Variant ShowSpecLimits() const override;
    void letShowSpecLimits(const vb::Variant& v) override;
    vb::Variant AutoScale() const override;
    void letAutoScale(const vb::Variant& v) override;

    /// The chart state, for a chart group of this library.
    CStatGraph& statGraph() const { return *m_statGraph; }
    /// The painter, for the library's own checks.
    const CHistogramPicture& picture() const { return *m_picture; }

signals:
    void ClassedSampleChanged();
    void ScalesChanged();

private:
    static vb::Variant look(const vb::Variant& field) { return field.isEmpty() ? vb::Variant(int16_t(0)) : field; }
    static void letLook(vb::Variant& field, const vb::Variant& v, int32_t maximum);

    std::shared_ptr<CStatGraph> m_statGraph;
    QMetaObject::Connection m_stateConnection;
    std::unique_ptr<CHistogramPicture> m_picture;
    vb::Variant m_orientation;
    vb::Variant m_appearance;
    vb::Variant m_backplaneStyle;
};

}  // namespace zarp::statgraph
