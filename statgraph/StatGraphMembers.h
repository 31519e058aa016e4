#pragma once

#include "platform/com/MemberRows.h"
#include "statgraph/StatGraphIds.h"

#include <vector>

namespace zarp::statgraph {

/// The members of the shared chart interface that every chart class
/// forwards to its chart state (IStatGraph).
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

/// The row of a shared chart member under the dispatch id a class gives
/// it: all its accessors in the interface's order, reaching the object's
/// IStatGraph unchanged.
com::MemberRow statGraphRow(StatGraphMember member, com::DispId id);

/// The shared chart members from Boundaries to AutoScale in the order the
/// chart classes declare them, numbered from `first` on.
com::RowList chartMemberRows(com::DispId first);

/// One table's rows from pieces, in order.
com::RowList joinRows(std::initializer_list<com::RowList> pieces);

/// The two chart events of a chart class, each raising its typed signal.
template <class Chart>
std::vector<com::EventInfo> statGraphEvents()
{
    const com::Rows<> rows;
    return {rows.event<&Chart::ClassedSampleChanged>("ClassedSampleChanged", events::ClassedSampleChanged),
            rows.event<&Chart::ScalesChanged>("ScalesChanged", events::ScalesChanged)};
}

}  // namespace zarp::statgraph
