#pragma once

#include "platform/vb/Variant.h"

#include <QObject>

#include <cstdint>

namespace zarp::statgraph {

class CStatGraph;

/// The shared chart interface (_CStatGraph) as C++ callers in the library
/// use it: the chart state implements it, and every chart class forwards it
/// to its chart state (Paint excepted, which paints the chart). Settings
/// are Variants: Empty = not set (group value or default), Null = none.
class IStatGraph {
public:
    virtual ~IStatGraph() = default;

    virtual void Paint() = 0;
    virtual vb::Variant::ObjectRef Boundaries() const = 0;
    virtual void setBoundaries(vb::Variant::ObjectRef boundaries) = 0;
    virtual vb::Variant::ObjectRef OrderedSample() const = 0;
    virtual void setOrderedSample(vb::Variant::ObjectRef sample) = 0;
    virtual int32_t hdc() const = 0;
    virtual void letHdc(int32_t hdc) = 0;
    virtual vb::Variant Fontname() const = 0;
    virtual void letFontname(const vb::Variant& v) = 0;
    virtual vb::Variant Height() const = 0;
    virtual void letHeight(const vb::Variant& v) = 0;
    virtual vb::Variant Width() const = 0;
    virtual void letWidth(const vb::Variant& v) = 0;
    virtual vb::Variant Left() const = 0;
    virtual void letLeft(const vb::Variant& v) = 0;
    virtual vb::Variant Top() const = 0;
    virtual void letTop(const vb::Variant& v) = 0;
    virtual vb::Variant LSpecLimit() const = 0;
    virtual void letLSpecLimit(const vb::Variant& v) = 0;
    virtual vb::Variant USpecLimit() const = 0;
    virtual void letUSpecLimit(const vb::Variant& v) = 0;
    virtual vb::Variant ClassLimit() const = 0;
    virtual void letClassLimit(const vb::Variant& v) = 0;
    virtual vb::Variant Scales() const = 0;
    virtual void letScales(const vb::Variant& v) = 0;
    virtual vb::Variant ScaleMarks() const = 0;
    virtual void letScaleMarks(const vb::Variant& v) = 0;
    virtual vb::Variant ShowSpecLimits() const = 0;
    virtual void letShowSpecLimits(const vb::Variant& v) = 0;
    virtual vb::Variant AutoScale() const = 0;
    virtual void letAutoScale(const vb::Variant& v) = 0;

    /// The chart state a chart group joins when this object becomes one of
    /// its members; null for objects that cannot be members (a group).
    virtual CStatGraph* memberState() { return nullptr; }
};

/// What a chart state needs of the chart group it belongs to (or is the
/// own state of). The group outlives neither link: it clears both before
/// it ends.
class IStatGraphGroup {
public:
    virtual ~IStatGraphGroup() = default;
    /// The group's settings: its own chart state.
    virtual IStatGraph& groupSettings() = 0;
    /// The classed sample the group shows (a ClassedSample object).
    virtual vb::Variant::ObjectRef groupActiveClassedSample() = 0;
    /// Classifies and scales all members together.
    virtual void Synchronize() = 0;
};

}  // namespace zarp::statgraph

Q_DECLARE_INTERFACE(zarp::statgraph::IStatGraph, "de.tarvenwerk.HxStatGraph.IStatGraph/1.0")
