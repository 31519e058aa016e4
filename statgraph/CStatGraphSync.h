#pragma once

#include "platform/vb/Collection.h"
#include "statgraph/StatGraphForwarder.h"

#include <memory>
#include <vector>

namespace zarp::statgraph {

/// A group of charts ("HxStatGraph.CStatGraphSync") classified, scaled and
/// painted together: common class boundaries and scales over the pooled
/// range of its members, settings that members have not set themselves,
/// and a common sample for members without data of their own.
///
/// The group owns its members as a collection does: a chart added and
/// otherwise forgotten ("group.Add New CHistogram") stays a member until it
/// is removed or the group ends. A member's link back to its group is no
/// ownership (no cycle): a group that ends takes its members out first, so
/// that none of those that live on keeps a link to it.
class CStatGraphSync : public StatGraphForwarder, public IStatGraphGroup {
    Q_OBJECT
public:
    CStatGraphSync();
    ~CStatGraphSync() override;

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    /// Joins a chart (a class of this library) under an optional unique
    /// key; nothing happens for none or for a chart already in a group.
    void Add(const vb::Variant::ObjectRef& newGraph, const QString& key = {});
    /// The member at a 1-based position (number) or with a key (text).
    vb::Variant::ObjectRef Item(const vb::Variant& indexKey);
    int32_t Count();
    void Remove(const vb::Variant& indexKey);
    /// The members in collection order (an array of objects from 0).
    vb::Variant NewEnum();

    /// Paints every member; the group draws nothing of its own.
    void Paint() override;
    /// A group does not join another group.
    CStatGraph* memberState() override { return nullptr; }

    // What the members' chart states need of their group.
    IStatGraph& groupSettings() override;
    vb::Variant::ObjectRef groupActiveClassedSample() override;
    void Synchronize() override;

private:
    struct Member {
        std::shared_ptr<QObject> object;
        IStatGraph* chart;
        CStatGraph* state;
    };
    /// The members in collection order, held for the caller's run: a member
    /// removed meanwhile (from an event handler) stays valid until it ends.
    std::vector<Member> members() const;

    vb::Collection m_members;  // the member objects, with their keys
    int m_synchronizing = 0;
};

}  // namespace zarp::statgraph
