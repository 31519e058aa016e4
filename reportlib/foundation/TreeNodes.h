#pragma once

#include <QColor>
#include <QString>

#include <QHash>

#include <memory>
#include <vector>

namespace zarp::foundation {

class TreeNodes;

/// Where Add places a node relative to another one (the tree view's values).
enum class TreeRelationship { First = 0, Last = 1, Next = 2, Previous = 3, Child = 4 };

/// A picture of an image list, by 1-based index or by key; neither set = none.
struct ImageRef {
    int index = 0;
    QString key;

    bool isNone() const { return index <= 0 && key.isEmpty(); }
    static ImageRef byKey(const QString& k) { return {0, k}; }
    static ImageRef byIndex(int i) { return {i, {}}; }
    bool operator==(const ImageRef&) const = default;
};

/// One node of a tree. Nodes belong to their TreeNodes collection, which
/// creates and deletes them; pointers stay valid until the node is removed.
class TreeNode {
public:
    const QString& Key() const { return m_key; }
    const QString& Text() const { return m_text; }
    void setText(const QString& text);
    const QString& Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    const ImageRef& Image() const { return m_image; }
    void setImage(const ImageRef& image);
    const ImageRef& ExpandedImage() const { return m_expandedImage; }
    void setExpandedImage(const ImageRef& image);
    /// The picture to show now: the expanded or selected one when set and
    /// the node is in that state, else Image.
    ImageRef currentImage() const;

    /// Invalid colours mean the view's own (window text on window).
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& c);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& c);
    bool Bold() const { return m_bold; }
    void setBold(bool bold);

    bool Expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    /// Selecting a node deselects the one selected before.
    bool Selected() const;
    void setSelected(bool selected);
    /// Expands every ancestor and asks the views to scroll the node into sight.
    void EnsureVisible();
    /// True when every ancestor is expanded.
    bool Visible() const;

    TreeNode* Parent() const { return m_parent; }
    /// The first child, or none.
    TreeNode* Child() const { return m_children.empty() ? nullptr : m_children.front(); }
    int Children() const { return int(m_children.size()); }
    const std::vector<TreeNode*>& childList() const { return m_children; }
    TreeNode* Next() const;
    TreeNode* Previous() const;
    TreeNode* FirstSibling() const;
    TreeNode* LastSibling() const;
    TreeNode* Root() const;
    /// 1-based place in the collection (in the order the nodes were added;
    /// renumbered when nodes are removed).
    int Index() const;
    /// Texts of the node and its ancestors from the root down, joined by separator.
    QString FullPath(const QString& separator = QStringLiteral("\\")) const;
    /// 0-based place among its siblings.
    int row() const;

    TreeNodes& owner() const { return *m_owner; }

private:
    friend class TreeNodes;
    TreeNode(TreeNodes* owner, QString key, QString text) : m_owner(owner), m_key(std::move(key)), m_text(std::move(text)) {}
    const std::vector<TreeNode*>& siblings() const;
    void changed();

    TreeNodes* m_owner;
    /// The node's place in its collection's adding order (0-based, kept up
    /// to date once removed nodes have been swept out).
    size_t m_place = 0;
    TreeNode* m_parent = nullptr;
    std::vector<TreeNode*> m_children;
    QString m_key;
    QString m_text;
    QString m_tag;
    ImageRef m_image;
    ImageRef m_selectedImage;
    ImageRef m_expandedImage;
    QColor m_foreColor;
    QColor m_backColor;
    bool m_bold = false;
    bool m_expanded = false;
};

/// The node collection of a tree view, without any widget: keys, parent and
/// child links, order, selection and expansion. Views follow it through an
/// observer.
class TreeNodes {
public:
    /// Told about every change, so that an item model can follow.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void nodeAboutToBeInserted(TreeNode* parent, int row) = 0;
        virtual void nodeInserted(TreeNode* node) = 0;
        virtual void nodeAboutToBeRemoved(TreeNode* node) = 0;
        virtual void nodeRemoved() = 0;
        virtual void aboutToBeCleared() = 0;
        virtual void cleared() = 0;
        /// Text, colours, images or font of the node changed.
        virtual void nodeChanged(TreeNode* node) = 0;
        virtual void expandedChanged(TreeNode* node) = 0;
        /// node is the new selected node, or none.
        virtual void selectionChanged(TreeNode* node) = 0;
        virtual void ensureVisibleRequested(TreeNode* node) = 0;
    };

    TreeNodes() = default;
    ~TreeNodes();
    TreeNodes(const TreeNodes&) = delete;
    TreeNodes& operator=(const TreeNodes&) = delete;

    /// Adds a node. Without a relative it becomes the last root node.
    /// Errors: 35602 when the key is already used, 35603 when a key is all
    /// digits (keys must not look like indices), 35601 for a relative of
    /// another collection.
    TreeNode* Add(TreeNode* relative, TreeRelationship relationship, const QString& key, const QString& text,
                  const ImageRef& image = {}, const ImageRef& selectedImage = {});
    /// A root node at the end.
    TreeNode* Add(const QString& key, const QString& text, const ImageRef& image = {});

    int Count() const { return int(m_all.size() - m_removed); }
    /// Node by 1-based index or by key (case-sensitive); error 35600 for an
    /// index out of range, 35601 for an unknown key. Both in constant time
    /// (the first look by index after removals sweeps them out once).
    TreeNode* Item(int index) const;
    TreeNode* Item(const QString& key) const;
    /// Node by key, or none.
    TreeNode* find(const QString& key) const;
    /// Removes the node and everything below it, in constant time per node
    /// removed (and a look for the node among its siblings); the places of
    /// the others are renumbered when next asked for.
    void Remove(TreeNode* node);
    void Remove(int index) { Remove(Item(index)); }
    void Remove(const QString& key) { Remove(Item(key)); }
    void Clear();

    const std::vector<TreeNode*>& roots() const { return m_roots; }
    TreeNode* SelectedItem() const { return m_selected; }
    /// Selects node (none clears the selection).
    void select(TreeNode* node);

    void setObserver(Observer* observer) { m_observer = observer; }

private:
    friend class TreeNode;
    void removeFromIndex(TreeNode* node);
    /// Drops the slots of removed nodes and renumbers the places.
    void sweep() const;
    std::vector<TreeNode*>& childrenOf(TreeNode* parent) { return parent ? parent->m_children : m_roots; }

    // In the order of adding; a removed node leaves an empty slot until the
    // next sweep.
    mutable std::vector<std::unique_ptr<TreeNode>> m_all;
    mutable size_t m_removed = 0;
    QHash<QString, TreeNode*> m_byKey;  // the nodes that have a key
    std::vector<TreeNode*> m_roots;
    TreeNode* m_selected = nullptr;
    Observer* m_observer = nullptr;
};

}  // namespace zarp::foundation
