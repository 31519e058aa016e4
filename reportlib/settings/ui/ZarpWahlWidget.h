#pragma once

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridView.h"
#include "reportlib/foundation/TreeNodes.h"

#include <QHash>
#include <QWidget>

#include <map>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolBar;
class QAction;

namespace zarp::foundation {
class CtrlTreeView;
class ImageList;
}  // namespace zarp::foundation

namespace zarp::settings {

class ZarpWahl;

/// The report explorer on Qt widgets: the toolbar, the tree on a
/// CtrlTreeView, the list on a FlexGrid with its view, the splitter, the
/// busy bar and the count label, placed where the engine's layout puts
/// them. Every part carries its name (objectName). The tree mirrors the
/// engine's nodes; user input goes back to the engine.
class ZarpWahlWidget : public QWidget, private foundation::TreeNodes::Observer, private platform::FlexGridInput, private platform::FlexGridObserver {
    Q_OBJECT
public:
    explicit ZarpWahlWidget(ZarpWahl& control, QWidget* parent = nullptr);
    ~ZarpWahlWidget() override;

    /// Lets the explorer make this widget for a host window, measure its
    /// column captions and show its search dialog.
    static void install();

    QWidget* part(const QString& name) const;
    foundation::CtrlTreeView* treeView() const { return m_tree; }
    platform::FlexGrid& grid() { return m_grid; }
    /// The view's node that shows an engine node, and back.
    foundation::TreeNode* viewNode(const foundation::TreeNode* node) const { return m_toView.value(node); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void showList();
    void showLooks();
    void place(QWidget* w, const QString& name, int dy = 0, int dh = 0);
    int px(double twips) const;
    double twips(int pixels) const;

    // Tree mirror.
    void nodeAboutToBeInserted(foundation::TreeNode*, int) override {}
    void nodeInserted(foundation::TreeNode* node) override;
    void nodeAboutToBeRemoved(foundation::TreeNode* node) override;
    void nodeRemoved() override {}
    void aboutToBeCleared() override {}
    void cleared() override;
    void nodeChanged(foundation::TreeNode* node) override;
    void expandedChanged(foundation::TreeNode* node) override;
    void selectionChanged(foundation::TreeNode*) override {}
    void ensureVisibleRequested(foundation::TreeNode*) override {}
    void forget(const foundation::TreeNode* node);

    // List input.
    void keyDown(int16_t& keyCode, int16_t shift) override;
    void mouseDown(int16_t button, int16_t shift, float x, float y) override;
    void dblClick() override;
    void click() override { rowColChanged(); }
    void rowColChanged() override;
    void showSelection();

    ZarpWahl* m_control;
    std::unique_ptr<foundation::ImageList> m_images;
    QToolBar* m_toolbar = nullptr;
    std::map<QString, QAction*> m_actions;
    foundation::CtrlTreeView* m_tree = nullptr;
    platform::FlexGrid m_grid;
    platform::FlexGridView* m_view = nullptr;
    QWidget* m_handle = nullptr;
    QWidget* m_dragBar = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_enter = nullptr;
    std::map<QString, QWidget*> m_parts;
    QHash<const foundation::TreeNode*, foundation::TreeNode*> m_toView;
    QHash<const foundation::TreeNode*, foundation::TreeNode*> m_fromView;
    int16_t m_treeButton = 0;  // the button of the last press in the tree
    bool m_filling = false;    // the list is being shown: its moves are not the user's
    bool m_resizing = false;
};

}  // namespace zarp::settings
