#pragma once

#include "platform/com/ComObject.h"
#include "statgraph/IStatGraph.h"

#include <memory>

namespace zarp::statgraph {

class CStatGraph;

/// The common shell of the chart classes and the chart group: a chart state
/// of its own, to which the shared chart interface is forwarded unchanged
/// (Paint excepted), whose two events are raised again as the shell's own.
class StatGraphForwarder : public com::ComObject, public IStatGraph {
    Q_OBJECT
    Q_INTERFACES(zarp::statgraph::IStatGraph)
public:
    ~StatGraphForwarder() override;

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
    CStatGraph* memberState() override { return m_statGraph.get(); }

    /// One frequency per class of the shown classification, lowest first
    /// (Long array from 0).
    vb::Variant Frequencies() const;
    /// The shown classification's distribution function at `pQuantil`.
    double Distribution(const vb::Variant& pQuantil) const;

signals:
    void ClassedSampleChanged();
    void ScalesChanged();

protected:
    StatGraphForwarder();
    /// A look property: Empty and non-numeric values are ignored, numbers
    /// are rounded to Long and stored when within 0..maximum (beyond the
    /// Long range: overflow to the caller).
    static void letLook(vb::Variant& field, const vb::Variant& v, int32_t maximum);
    /// A look property that was never set reads as the Integer 0.
    static vb::Variant look(const vb::Variant& field);

private:
    std::shared_ptr<CStatGraph> m_statGraph;
    QMetaObject::Connection m_stateConnection;
};

}  // namespace zarp::statgraph
