/*
 * Keeps a tree of nodes that can be reached by key, by adding order or through their links, and
 * reports changes to one observer. The collection owns the nodes in a slot list; parent, child,
 * root, key and selection links are plain pointers to them. Removal empties slots without closing
 * the gaps, and a later sweep closes them, so code that needs gap-free numbering sweeps first.
 * Insertions and removals are announced before and after they happen, changes of a node's state
 * only afterwards.
 */
#include "reportlib/foundation/TreeNodes.h"

#include "platform/vb/VbError.h"

#include <algorithm>

namespace zarp::foundation {

namespace {

vb::VbError indexOutOfBounds() { return {35600, QStringLiteral("Index out of bounds")}; }
vb::VbError elementNotFound() { return {35601, QStringLiteral("Element not found")}; }
vb::VbError keyNotUnique() { return {35602, QStringLiteral("Key is not unique in collection")}; }
vb::VbError invalidKey() { return {35603, QStringLiteral("Invalid key")}; }

bool allDigits(const QString& s)
{
    // An empty key does not count as all digits, so nodes without a key pass; "12" is refused and
    // "n12" accepted.
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

}  // namespace

// --- TreeNode ---

void TreeNode::changed()
{
    if (m_owner->m_observer)
        m_owner->m_observer->nodeChanged(this);
}

void TreeNode::setText(const QString& text)
{
    // Equal values return early, here and in the setters below, so the observer hears only of real
    // changes.
    if (m_text == text)
        return;
    m_text = text;
    changed();
}

void TreeNode::setImage(const ImageRef& image)
{
    if (m_image == image)
        return;
    m_image = image;
    changed();
}

void TreeNode::setExpandedImage(const ImageRef& image)
{
    if (m_expandedImage == image)
        return;
    m_expandedImage = image;
    changed();
}

ImageRef TreeNode::currentImage() const
{
    // The selected picture wins over the expanded one: a node in both states shows the expanded
    // picture only when it has no selected one.
    if (Selected() && !m_selectedImage.isNone())
        return m_selectedImage;
    if (m_expanded && !m_expandedImage.isNone())
        return m_expandedImage;
    return m_image;
}

void TreeNode::setForeColor(const QColor& c)
{
    if (m_foreColor == c)
        return;
    m_foreColor = c;
    changed();
}

void TreeNode::setBackColor(const QColor& c)
{
    if (m_backColor == c)
        return;
    m_backColor = c;
    changed();
}

void TreeNode::setBold(bool bold)
{
    if (m_bold == bold)
        return;
    m_bold = bold;
    changed();
}

void TreeNode::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    if (m_owner->m_observer)
        m_owner->m_observer->expandedChanged(this);
}

bool TreeNode::Selected() const { return m_owner->m_selected == this; }

void TreeNode::setSelected(bool selected)
{
    if (selected)
        m_owner->select(this);
    else if (Selected())
        m_owner->select(nullptr);
}

void TreeNode::EnsureVisible()
{
    // Ancestors open from the nearest up to the root, and only then is the view asked to scroll,
    // when no closed ancestor hides the node.
    for (TreeNode* p = m_parent; p; p = p->m_parent)
        p->setExpanded(true);
    if (m_owner->m_observer)
        m_owner->m_observer->ensureVisibleRequested(this);
}

bool TreeNode::Visible() const
{
    for (TreeNode* p = m_parent; p; p = p->m_parent)
        if (!p->m_expanded)
            return false;
    return true;
}

const std::vector<TreeNode*>& TreeNode::siblings() const { return m_parent ? m_parent->m_children : m_owner->m_roots; }

int TreeNode::row() const
{
    const auto& s = siblings();
    // A linear search among the siblings, so walking a long list with Next() costs quadratic time.
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

TreeNode* TreeNode::Next() const
{
    const auto& s = siblings();
    const int r = row();
    return r + 1 < int(s.size()) ? s[r + 1] : nullptr;
}

TreeNode* TreeNode::Previous() const
{
    const int r = row();
    return r > 0 ? siblings()[r - 1] : nullptr;
}

TreeNode* TreeNode::FirstSibling() const { return siblings().front(); }
TreeNode* TreeNode::LastSibling() const { return siblings().back(); }

TreeNode* TreeNode::Root() const
{
    const TreeNode* n = this;
    while (n->m_parent)
        n = n->m_parent;
    return const_cast<TreeNode*>(n);
}

int TreeNode::Index() const
{
    // Empty slots before this node would make its place too high until they are swept out.
    m_owner->sweep();
    return int(m_place) + 1;
}

QString TreeNode::FullPath(const QString& separator) const
{
    QString path = m_text;
    for (const TreeNode* p = m_parent; p; p = p->m_parent)
        path = p->m_text + separator + path;
    return path;
}

// --- TreeNodes ---

TreeNodes::~TreeNodes() { m_observer = nullptr; }

TreeNode* TreeNodes::Add(TreeNode* relative, TreeRelationship relationship, const QString& key, const QString& text,
                         const ImageRef& image, const ImageRef& selectedImage)
{
    // All checks come before the first notice, so a refused Add leaves tree and observer
    // untouched.
    if (relative && &relative->owner() != this)
        throw elementNotFound();
    if (allDigits(key))
        throw invalidKey();
    if (!key.isEmpty() && find(key))
        throw keyNotUnique();

    TreeNode* parent = nullptr;
    int row = 0;
    if (!relative) {
        // Without a relative only First matters; every other relationship appends to the roots.
        row = relationship == TreeRelationship::First ? 0 : int(m_roots.size());
    } else if (relationship == TreeRelationship::Child) {
        parent = relative;
        row = relative->Children();
    } else {
        parent = relative->m_parent;
        // With the relative at row 2, Next gives 3 and Previous gives 2, which pushes the relative
        // down.
        switch (relationship) {
        case TreeRelationship::First: row = 0; break;
        case TreeRelationship::Next: row = relative->row() + 1; break;
        case TreeRelationship::Previous: row = relative->row(); break;
        default: row = int(childrenOf(parent).size()); break;
        }
    }

    if (m_observer)
        m_observer->nodeAboutToBeInserted(parent, row);
    // Removed slots never outnumber the nodes for long.
    if (m_removed > m_all.size() / 2)
        sweep();
    m_all.push_back(std::unique_ptr<TreeNode>(new TreeNode(this, key, text)));
    TreeNode* node = m_all.back().get();
    // The slot number, empty slots counted; removeFromIndex relies on it to find the node.
    node->m_place = m_all.size() - 1;
    if (!key.isEmpty())
        m_byKey.insert(key, node);
    node->m_parent = parent;
    node->m_image = image;
    node->m_selectedImage = selectedImage;
    auto& list = childrenOf(parent);
    list.insert(list.begin() + row, node);
    if (m_observer)
        m_observer->nodeInserted(node);
    return node;
}

TreeNode* TreeNodes::Add(const QString& key, const QString& text, const ImageRef& image)
{
    return Add(nullptr, TreeRelationship::Last, key, text, image);
}

TreeNode* TreeNodes::Item(int index) const
{
    // Count() leaves out empty slots, so the check already holds before the sweep. With slots A,
    // empty, C, Item(2) passes and finds C once the gap is closed.
    if (index < 1 || index > Count())
        throw indexOutOfBounds();
    sweep();
    return m_all[size_t(index - 1)].get();
}

TreeNode* TreeNodes::Item(const QString& key) const
{
    TreeNode* n = find(key);
    if (!n)
        throw elementNotFound();
    return n;
}

TreeNode* TreeNodes::find(const QString& key) const
{
    return key.isEmpty() ? nullptr : m_byKey.value(key);
}

void TreeNodes::removeFromIndex(TreeNode* node)
{
    // Without recursion: a series tree nests deeper than a stack would.
    std::vector<TreeNode*> gone{node};
    while (!gone.empty()) {
        TreeNode* n = gone.back();
        gone.pop_back();
        // Children are put on the stack before reset() deletes the node that lists them.
        gone.insert(gone.end(), n->m_children.begin(), n->m_children.end());
        if (m_selected == n)
            m_selected = nullptr;
        if (!n->m_key.isEmpty())
            m_byKey.remove(n->m_key);
        // Emptying the slot keeps the other places valid; erasing it would shift each later node.
        m_all[n->m_place].reset();
        ++m_removed;
    }
}

void TreeNodes::sweep() const
{
    if (m_removed == 0)
        return;
    std::erase_if(m_all, [](const auto& p) { return !p; });
    for (size_t i = 0; i < m_all.size(); ++i)
        m_all[i]->m_place = i;
    m_removed = 0;
}

void TreeNodes::Remove(TreeNode* node)
{
    if (!node || &node->owner() != this)
        throw elementNotFound();
    // Decided before the removal, which clears m_selected and deletes parents that this walk
    // follows.
    const bool selectionGoes = m_selected && (m_selected == node || [&] {
        for (TreeNode* p = m_selected->m_parent; p; p = p->m_parent)
            if (p == node)
                return true;
        return false;
    }());
    // The observer can still read the node here; it is gone by nodeRemoved().
    if (m_observer)
        m_observer->nodeAboutToBeRemoved(node);
    auto& list = childrenOf(node->m_parent);
    // row() searches the sibling list, so the node must still be alive and listed.
    list.erase(list.begin() + node->row());
    removeFromIndex(node);
    if (m_observer) {
        m_observer->nodeRemoved();
        if (selectionGoes)
            m_observer->selectionChanged(nullptr);
    }
}

void TreeNodes::Clear()
{
    if (m_observer)
        m_observer->aboutToBeCleared();
    const bool hadSelection = m_selected != nullptr;
    m_selected = nullptr;
    m_roots.clear();
    m_byKey.clear();
    m_all.clear();
    m_removed = 0;
    if (m_observer) {
        m_observer->cleared();
        // The loss of the selection is reported once the tree is empty, and only when there was
        // one.
        if (hadSelection)
            m_observer->selectionChanged(nullptr);
    }
}

void TreeNodes::select(TreeNode* node)
{
    if (node && &node->owner() != this)
        throw elementNotFound();
    if (m_selected == node)
        return;
    // Set before the notice, so Selected() already answers for the new node.
    m_selected = node;
    if (m_observer)
        m_observer->selectionChanged(node);
}

}  // namespace zarp::foundation
