/*
 * Builds the member table rows that let a chart class publish the shared chart interface by
 * dispatch id. statGraphRow makes a single row, chartMemberRows makes the common run with
 * consecutive ids by calling it, and joinRows strings such runs together with a class's own rows.
 * Ids are fixed when a row is made, so the order of joining does not alter them.
 */
#include "statgraph/StatGraphMembers.h"

#include "statgraph/IStatGraph.h"

namespace zarp::statgraph {

com::MemberRow statGraphRow(StatGraphMember member, com::DispId id)
{
    const com::Rows<> rows(com::byVal("newVal"));
    using I = IStatGraph;
    // There is no default case, which lets a compiler warn when an enumerator is added without a
    // row.
    switch (member) {
    case StatGraphMember::Paint: return rows.method<&I::Paint>("Paint", id);
    case StatGraphMember::Boundaries: return rows.property<&I::setBoundaries, &I::Boundaries>("Boundaries", id);
    case StatGraphMember::OrderedSample: return rows.property<&I::setOrderedSample, &I::OrderedSample>("OrderedSample", id);
    case StatGraphMember::hdc: return rows.property<&I::letHdc, &I::hdc>("hdc", id);
    case StatGraphMember::Fontname: return rows.property<&I::letFontname, &I::Fontname>("Fontname", id);
    case StatGraphMember::Height: return rows.property<&I::letHeight, &I::Height>("Height", id);
    case StatGraphMember::Width: return rows.property<&I::letWidth, &I::Width>("Width", id);
    case StatGraphMember::Left: return rows.property<&I::letLeft, &I::Left>("Left", id);
    case StatGraphMember::Top: return rows.property<&I::letTop, &I::Top>("Top", id);
    case StatGraphMember::LSpecLimit: return rows.property<&I::letLSpecLimit, &I::LSpecLimit>("LSpecLimit", id);
    case StatGraphMember::USpecLimit: return rows.property<&I::letUSpecLimit, &I::USpecLimit>("USpecLimit", id);
    // From here on the getter is named before the setter, the reverse of the properties above; the
    // order is part of the row and should not be evened out.
    case StatGraphMember::ClassLimit: return rows.property<&I::ClassLimit, &I::letClassLimit>("ClassLimit", id);
    case StatGraphMember::Scales: return rows.property<&I::Scales, &I::letScales>("Scales", id);
    case StatGraphMember::ScaleMarks: return rows.property<&I::ScaleMarks, &I::letScaleMarks>("ScaleMarks", id);
    case StatGraphMember::ShowSpecLimits: return rows.property<&I::ShowSpecLimits, &I::letShowSpecLimits>("ShowSpecLimits", id);
    case StatGraphMember::AutoScale: return rows.property<&I::AutoScale, &I::letAutoScale>("AutoScale", id);
    }
    // Reached only by a value outside the enumeration, which gets a default row.
    return {};
}

com::RowList chartMemberRows(com::DispId first)
{
    // Position decides the id, and the order differs from the enumeration: with first = 10,
    // Boundaries gets 10, hdc 11 and AutoScale 24. Inserting or moving an entry renumbers those
    // after it. Paint is absent, so a class adds that row itself through statGraphRow.
    static constexpr StatGraphMember kOrder[] = {
            StatGraphMember::Boundaries,
            StatGraphMember::hdc,
            StatGraphMember::Fontname,
            StatGraphMember::Height,
            StatGraphMember::Left,
            StatGraphMember::LSpecLimit,
            StatGraphMember::OrderedSample,
            StatGraphMember::Top,
            StatGraphMember::USpecLimit,
            StatGraphMember::Width,
            StatGraphMember::ClassLimit,
            StatGraphMember::ShowSpecLimits,
            StatGraphMember::Scales,
            StatGraphMember::ScaleMarks,
            StatGraphMember::AutoScale,
    };
    com::RowList out;
    for (StatGraphMember m : kOrder)
        out.push_back(statGraphRow(m, first++));
    return out;
}

com::RowList joinRows(std::initializer_list<com::RowList> pieces)
{
    // Rows are copied because initializer list elements are const. Duplicate ids are not looked
    // for, so the pieces must use separate ranges.
    com::RowList out;
    for (const com::RowList& p : pieces)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace zarp::statgraph
