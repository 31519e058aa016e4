#pragma once

#include "platform/vb/Collection.h"
#include "statgraph/StatGraphForwarder.h"

#include <map>
#include <memory>
#include <vector>

namespace zarp::statgraph {

/// A group of charts ("HxStatGraph.CStatGraphSync") classified, scaled and
/// painted together: common class boundaries and scales over the pooled
/// range of its members, settings that members have not set themselves,
/// and a common sample for members without data of their own.
///
/// The links both ways are weak: the group does not keep its members alive
/// (a member that is released simply drops out), and a group that ends
/// first takes its members out, so that none keeps a link to it.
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
    struct Entry {
        std::weak_ptr<QObject> object;
        IStatGraph* chart = nullptr;  // valid while `object` lives
        CStatGraph* state = nullptr;
    };
    struct Live {
        std::shared_ptr<QObject> object;
        IStatGraph* chart;
        CStatGraph* state;
    };
    /// Drops released members and returns the others in collection order.
    std::vector<Live> liveMembers();
    int32_t entryId(const vb::Variant& indexKey) const;

    vb::Collection m_members;  // entry ids, with the members' keys
    std::map<int32_t, Entry> m_entries;
    int32_t m_nextId = 1;
    int m_synchronizing = 0;
};

}  // namespace zarp::statgraph
