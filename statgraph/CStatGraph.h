#pragma once

#include "platform/com/ComObject.h"
#include "statgraph/IStatGraph.h"

#include <memory>

namespace zarp::statsample {
class IClassedSample;
class IClassification;
}  // namespace zarp::statsample

namespace zarp::statgraph {

/// The chart state: everything a chart knows apart from its look. It owns
/// a ClassedSample with a Classification of the sample library (created by
/// ProgID), shows either that one or its group's, listens to the shown
/// one's events, and runs the automatic classification and scaling on
/// setting and sample changes. Not creatable by clients: each chart class
/// and each chart group creates one.
class CStatGraph : public com::ComObject, public IStatGraph {
    Q_OBJECT
    Q_INTERFACES(zarp::statgraph::IStatGraph)
public:
    CStatGraph();
    ~CStatGraph() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The shared chart interface.
    void Paint() override {}
    vb::Variant::ObjectRef Boundaries() const override;
    void setBoundaries(vb::Variant::ObjectRef boundaries) override;
    vb::Variant::ObjectRef OrderedSample() const override;
    void setOrderedSample(vb::Variant::ObjectRef sample) override;
    int32_t hdc() const override;
    void letHdc(int32_t hdc) override { m_hdc = hdc; }
    vb::Variant Fontname() const override;
    void letFontname(const vb::Variant& v) override { m_fontname = v; }
    vb::Variant Height() const override { return ownOrGroup(m_height, &IStatGraph::Height, vb::Variant()); }
    void letHeight(const vb::Variant& v) override { letSize(m_height, v); }
    vb::Variant Width() const override { return ownOrGroup(m_width, &IStatGraph::Width, vb::Variant()); }
    void letWidth(const vb::Variant& v) override { letSize(m_width, v); }
    vb::Variant Left() const override { return ownOrGroup(m_left, &IStatGraph::Left, vb::Variant()); }
    void letLeft(const vb::Variant& v) override { letPosition(m_left, v); }
    vb::Variant Top() const override { return ownOrGroup(m_top, &IStatGraph::Top, vb::Variant()); }
    void letTop(const vb::Variant& v) override { letPosition(m_top, v); }
    vb::Variant LSpecLimit() const override { return ownOrGroup(m_lSpecLimit, &IStatGraph::LSpecLimit, vb::Variant::null()); }
    void letLSpecLimit(const vb::Variant& v) override { letSpecLimit(m_lSpecLimit, v); }
    vb::Variant USpecLimit() const override { return ownOrGroup(m_uSpecLimit, &IStatGraph::USpecLimit, vb::Variant::null()); }
    void letUSpecLimit(const vb::Variant& v) override { letSpecLimit(m_uSpecLimit, v); }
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

    // Internal operations for the chart classes and the group.
    /// The classed sample the chart shows (a ClassedSample object).
    vb::Variant::ObjectRef ActiveClassedSample() const { return m_activeObject; }
    /// Joins a group (or leaves it with null); may switch the shown sample.
    void setStatGraphSync(IStatGraphGroup* group);
    IStatGraphGroup* StatGraphSync() const { return m_group; }
    /// The group whose own state this is (null for a chart's state).
    void setOwner(IStatGraphGroup* owner) { m_owner = owner; }
    IStatGraphGroup* Owner() const { return m_owner; }
    /// In a group, with the group's Boundaries object as its own.
    bool IsSynchronized() const;
    /// The automatic classification and scaling (see AutoClassify.cpp).
    void AutoClassify();
    /// Gives the own classification a Boundaries object whatever AutoScale
    /// reads (a group's own state taking the common boundaries).
    void adoptBoundaries(vb::Variant::ObjectRef boundaries);
    /// Switches classifying on for the shown classed sample.
    void switchClassifyingOn();

    /// Beyond this many classes on the resolution grid the grid is given up
    /// for the automatic class count. A range that wide comes from an
    /// outlier (a mistyped value millions of steps off), and its count
    /// would overflow a Long or build millions of boundaries; an ordinary
    /// histogram of a few hundred steps stays on the grid it was measured on.
    static constexpr double MaxGridClasses = 10000;

signals:
    void ClassedSampleChanged();
    void ScalesChanged();

private:
    vb::Variant ownOrGroup(const vb::Variant& own, vb::Variant (IStatGraph::*get)() const, const vb::Variant& fallback) const;
    static void letSize(vb::Variant& field, const vb::Variant& v);
    static void letPosition(vb::Variant& field, const vb::Variant& v);
    void letSpecLimit(vb::Variant& field, const vb::Variant& v);
    bool autoScaleOn() const;
    /// A recalculation whose errors end the calling let silently.
    void recalculateQuietly();

    bool ownIsEmpty() const;
    void activate(vb::Variant::ObjectRef classedSample);
    void onActiveEvent(int dispId);

    vb::Variant m_uSpecLimit;
    vb::Variant m_lSpecLimit;
    vb::Variant m_top;
    vb::Variant m_left;
    vb::Variant m_width;
    vb::Variant m_height;
    int32_t m_hdc = 0;
    vb::Variant m_fontname;
    vb::Variant m_classLimit;
    vb::Variant m_scaleMarks;
    vb::Variant m_showSpecLimits;
    vb::Variant m_autoScale;
    IStatGraphGroup* m_group = nullptr;
    vb::Variant::ObjectRef m_classedSampleObject;
    statsample::IClassedSample* m_classedSample = nullptr;
    vb::Variant::ObjectRef m_classificationObject;
    statsample::IClassification* m_classification = nullptr;
    vb::Variant m_scales;
    IStatGraphGroup* m_owner = nullptr;
    vb::Variant::ObjectRef m_activeObject;
    QMetaObject::Connection m_activeConnection;
    int m_classifyDepth = 0;
};

}  // namespace zarp::statgraph
