#pragma once

#include "maskctl/defects/TaskFrame.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zarp::foundation {
class TreeNode;
}

namespace zarp::mask::defects {

class SeriesTree;

/// The notification tasks of the defect history's task mode: the task
/// records the host hands in, the task shown in the task editor, the task
/// view of the series tree (modules, report types and their tasks) and the
/// commands of the tree's menu. A task record is a "^" list: number, name,
/// report-type key, items the host keeps, and at item 10 the editor's
/// settings list.
class NotificationTasks {
public:
    static constexpr int kMaxTasks = 300;
    /// Tasks made here are numbered from this on; the host's lower numbers do not count.
    static constexpr int32_t kFirstNumber = 100000;
    static constexpr int kSettingsItem = 10;

    explicit NotificationTasks(SeriesTree& tree) : m_tree(tree) {}

    TaskFrame& frame() { return m_frame; }
    const TaskFrame& frame() const { return m_frame; }

    // --- the store ---
    /// Appends a task record; a full store ignores it (false).
    bool add(const QString& record);
    int count() const { return int(m_records.size()); }
    const QString& record(int slot) const { return m_records[size_t(slot)]; }
    /// The slot shown in the editor, -1 none.
    int current() const { return m_current; }
    /// The highest task number + 1, at least kFirstNumber.
    int32_t nextNumber() const;
    /// The first slot whose number is exactly nr, -1 when none is.
    int find(const QString& nr) const;

    // --- the editor ---
    /// Loads task slot n into the editor and binds the editor to it.
    void show(int n);
    /// Writes the editor back into the task it shows: name and settings list.
    void save();
    /// Enables the editor and gives its name box the focus.
    void edit();

    // --- the task view of the series tree ---
    /// A node of the task view from a record of the host's tree data or of a
    /// task (kind 0 root, 1 module, 2 report type, 3 task); slot is the
    /// record's place in the control's record store.
    void addTaskNode(const QString& s, const QString& picture, int kind, int slot);
    /// Removes the task nodes and makes them again from the task records.
    void rebuildNodes();
    /// Writes the shown task back and unbinds the editor.
    void leave();
    /// A click on the tree's selected node: the shown task is written back
    /// and the clicked task, if it is one, shown.
    void select();
    /// The editor's text box i lost the focus.
    void textLeft(int i);
    /// Writes the shown task back and lays the task view out anew.
    void setup();

    // --- the tree's menu ---
    struct MenuState {
        bool neu = false, work = false, era = false, copy = false;
    };
    /// Which entries a right click offers for the selected node; none when no menu opens.
    std::optional<MenuState> menuState() const;
    void newTask();
    void copyTask();
    /// Asks with question and empties the slots of the selected task.
    void deleteTask(const std::function<bool()>& confirm);

    /// Every slot's record in order, deleted ones as empty strings, after
    /// writing the shown task back.
    QStringList recordsToSend();

private:
    foundation::TreeNode* selectedNode() const;
    /// New record for a task; false when the store is full.
    bool addNew(const QString& name, const QString& key, const QString& reportText);

    SeriesTree& m_tree;
    TaskFrame m_frame;
    std::vector<QString> m_records;
    int m_current = -1;
};

}  // namespace zarp::mask::defects
