#pragma once

#include "platform/com/MemberTable.h"

#include <vector>

namespace zarp::statgraph {

/// The members of the shared chart interface that every chart class
/// forwards to its chart state. Each member is added with all its
/// accessors, in the interface's accessor order, under one dispatch id;
/// the calls reach the object's IStatGraph unchanged.
enum class StatGraphMember {
    Paint,
    Boundaries,
    OrderedSample,
    hdc,
    Fontname,
    Height,
    Width,
    Left,
    Top,
    LSpecLimit,
    USpecLimit,
    ClassLimit,
    Scales,
    ScaleMarks,
    ShowSpecLimits,
    AutoScale,
};

/// Appends `member` with dispatch id `id`; `slot` counts the entries of
/// the interface's table of operations and is advanced.
void appendStatGraphMember(std::vector<com::Member>& out, StatGraphMember member, com::DispId id, int& slot);

/// The two chart events for a class's member table, each with the function
/// that emits the class's typed signal.
using EventEmitter = void (*)(com::ComObject& self, com::Args& args);
std::vector<com::EventInfo> statGraphEvents(EventEmitter classedSampleChanged, EventEmitter scalesChanged);

}  // namespace zarp::statgraph
