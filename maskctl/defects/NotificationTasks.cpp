#include "maskctl/defects/NotificationTasks.h"

#include "common/csvSep.h"
#include "maskctl/defects/SeriesTree.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Step.h"

#include <cmath>
#include <limits>

namespace zarp::mask::defects {

using foundation::TreeNode;
using foundation::TreeRelationship;

namespace {

QString item(const QString& record, int i)
{
    common::csvSep items;
    items.setQuellstring(record);
    return items.varis(int16_t(i));
}

}  // namespace

bool NotificationTasks::add(const QString& record)
{
    if (count() >= kMaxTasks)
        return false;
    m_records.push_back(record);
    return true;
}

int32_t NotificationTasks::nextNumber() const
{
    int32_t r = kFirstNumber;
    for (const QString& rec : m_records) {
        // Empty and non-numeric numbers, and numbers past 32 bits, do not count.
        const std::optional<double> v = vb::parseLocaleNumber(item(rec, 0));
        if (!v || std::isnan(*v) || std::abs(*v) >= double(std::numeric_limits<int32_t>::max()))
            continue;
        const int32_t n = vb::CLng(*v);
        if (n >= r)
            r = n + 1;
    }
    return r;
}

int NotificationTasks::find(const QString& nr) const
{
    for (int i = 0; i < count(); ++i)
        if (item(m_records[size_t(i)], 0) == nr)
            return i;
    return -1;
}

void NotificationTasks::show(int n)
{
    if (n < 0 || n >= count())
        return;
    // The frame is filled whole before it is bound, so a record it cannot
    // show completely never takes the frame's partial content.
    const QString& rec = m_records[size_t(n)];
    m_frame.loadSettings(item(rec, kSettingsItem));
    // A task the host made without settings has its name only in item 1,
    // and the name box writes item 1 back when the task is stored.
    if (m_frame.text(7).isEmpty())
        m_frame.setText(7, item(rec, 1));
    m_current = n;
}

void NotificationTasks::save()
{
    if (m_current < 0 || m_current >= count())
        return;
    QString& rec = m_records[size_t(m_current)];
    // A deleted task stays deleted.
    if (rec.isEmpty())
        return;
    common::csvSep items;
    items.setQuellstring(rec);
    items.setVaris(kSettingsItem, m_frame.settings());
    items.setVaris(1, m_frame.text(7));
    rec = items.quellstring();
}

void NotificationTasks::edit()
{
    m_frame.setEnabled(true);
    m_frame.focusName();
}

void NotificationTasks::addTaskNode(const QString& s, const QString& picture, int kind, int slot)
{
    foundation::TreeNodes& nodes = m_tree.nodes();
    common::csvSep items;
    items.setQuellstring(s);
    const foundation::ImageRef image = picture.isEmpty() ? foundation::ImageRef{} : foundation::ImageRef::byKey(picture);
    auto underKey = [&](QChar letter, const foundation::ImageRef& img) {
        // Every node whose key equals item 2 gets a child; the parents are
        // found first, so that the children made here are not among them.
        std::vector<TreeNode*> parents;
        for (int i = 1; i <= nodes.Count(); ++i)
            if (TreeNode* n = nodes.Item(i); n->Tag().mid(1) == items.varis(2))
                parents.push_back(n);
        for (TreeNode* parent : parents) {
            TreeNode* child = nodes.Add(parent, TreeRelationship::Child, QString(), items.varis(0), img);
            child->setExpanded(true);
            child->setTag(letter + items.varis(1));
        }
    };
    vb::step([&] {
        switch (kind) {
        case 0:
            if (!m_tree.root()) {
                TreeNode* root = nodes.Add(QString(), items.varis(1));
                m_tree.setRoot(root);
                root->setExpanded(true);
                root->setTag(u'X' + QString::number(slot));
            }
            break;
        case 1:
            if (TreeNode* root = m_tree.root()) {
                TreeNode* module = nodes.Add(root, TreeRelationship::Child, QString(), items.varis(0), image);
                module->setExpanded(true);
                module->setTag(u'M' + items.varis(1));
            }
            break;
        case 2:
            underKey(u'R', image);
            break;
        case 3:
            underKey(u'A', {});
            break;
        default:
            break;
        }
    });
}

void NotificationTasks::rebuildNodes()
{
    foundation::TreeNodes& nodes = m_tree.nodes();
    for (bool removed = true; removed;) {
        removed = false;
        for (int i = 1; i <= nodes.Count(); ++i) {
            if (nodes.Item(i)->Tag().startsWith(u'A')) {
                nodes.Remove(i);
                removed = true;
                break;
            }
        }
    }
    for (const QString& rec : m_records) {
        if (rec.isEmpty())
            continue;
        addTaskNode(item(rec, 1) + u'^' + item(rec, 0) + u'^' + item(rec, 2), QString(), 3, -1);
    }
}

void NotificationTasks::leave()
{
    save();
    m_frame.setEnabled(false);
    m_current = -1;
}

void NotificationTasks::select()
{
    leave();
    const TreeNode* node = selectedNode();
    if (!node || !node->Tag().startsWith(u'A'))
        return;
    // An unknown number binds no task: the frame stays disabled rather than
    // showing, and later overwriting, another task.
    const int n = find(node->Tag().mid(1));
    if (n < 0)
        return;
    show(n);
    m_frame.setEnabled(true);
}

void NotificationTasks::textLeft(int i)
{
    if (i != 2)
        return;
    save();
    rebuildNodes();
}

void NotificationTasks::setup()
{
    leave();
    rebuildNodes();
}

TreeNode* NotificationTasks::selectedNode() const { return m_tree.nodes().SelectedItem(); }

std::optional<NotificationTasks::MenuState> NotificationTasks::menuState() const
{
    const TreeNode* node = selectedNode();
    if (!node || node->Tag().isEmpty())
        return std::nullopt;
    switch (node->Tag().front().unicode()) {
    case u'X':
    case u'M':
        return MenuState{};
    case u'R':
        return MenuState{true, false, false, false};
    case u'A':
        return MenuState{false, true, true, true};
    default:
        return std::nullopt;
    }
}

bool NotificationTasks::addNew(const QString& name, const QString& key, const QString& reportText)
{
    const int32_t n = nextNumber();
    const QString numbered = name + u'(' + QString::number(n) + u')';
    // A full store takes no new task, and the frame stays with the task it shows.
    if (!add(QString::number(n) + u'^' + numbered + u'^' + key))
        return false;
    m_frame.setText(7, numbered);
    m_frame.setText(8, reportText);
    m_current = count() - 1;
    rebuildNodes();
    edit();
    return true;
}

void NotificationTasks::newTask()
{
    const TreeNode* node = selectedNode();
    if (!node)
        return;
    addNew(node->Text(), node->Tag().mid(1), node->Text());
}

void NotificationTasks::copyTask()
{
    const TreeNode* node = selectedNode();
    if (!node || m_current < 0 || m_current >= count() || m_records[size_t(m_current)].isEmpty())
        return;
    const QString source = m_records[size_t(m_current)];
    addNew(item(source, 1), item(source, 2), node->Text());
}

void NotificationTasks::deleteTask(const std::function<bool()>& confirm)
{
    const TreeNode* node = selectedNode();
    if (!node || !confirm())
        return;
    const QString key = node->Tag().mid(1);
    for (int i = 0; i < count(); ++i) {
        if (item(m_records[size_t(i)], 0) != key)
            continue;
        m_records[size_t(i)].clear();
        // The frame no longer stands for a task: its content must not fill the emptied slot.
        if (i == m_current)
            leave();
    }
    rebuildNodes();
}

QStringList NotificationTasks::recordsToSend()
{
    save();
    QStringList out;
    for (const QString& rec : m_records)
        out << rec;
    return out;
}

}  // namespace zarp::mask::defects
