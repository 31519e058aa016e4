#pragma once

#include <QWidget>

#include <array>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QToolBar;
class QTreeWidget;

namespace zarp::platform {
class FlexGridView;
}

namespace zarp::mask::defects {

class Fehlhist;

/// The defect history's surface: frames, labels, the history grid, the
/// embedded mask's widget, placeholders for the trees and the toolbar,
/// placed in twips as the control's layout says (15 twips per pixel, the
/// surface the mask measures on). The user's clicks go back to the control.
class FehlhistWidget : public QWidget {
    Q_OBJECT
public:
    FehlhistWidget(Fehlhist& control, QWidget* parent);
    ~FehlhistWidget() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void sync();
    void syncRecordList();
    void syncDocuments();
    void makeTaskMenu();
    /// The tree's menu of the task view, for the selected node, when it offers one.
    void showTaskMenu(const QPoint& globalPos);
    QWidget* part(int p) const { return m_parts[size_t(p)]; }

    Fehlhist& m_control;
    std::array<QWidget*, 18> m_parts{};
    QToolBar* m_toolbar = nullptr;
    std::map<QString, QAction*> m_actions;
    std::map<int, QPushButton*> m_captioned;  ///< text number -> button
    QPushButton* m_btnEra = nullptr;
    QTreeWidget* m_lstView = nullptr;
    QMenu* m_taskMenu = nullptr;
    int m_listRevision = 0;
    QListWidget* m_lstDoku = nullptr;
    int m_docRevision = 0;
    QLabel* m_lblFilter = nullptr;
    QPushButton* m_btnLeft = nullptr;
    QPushButton* m_btnRight = nullptr;
    platform::FlexGridView* m_gridView = nullptr;
    struct GridInput;
    std::unique_ptr<GridInput> m_gridInput;
};

/// Lets every defect history control of the library show this surface.
void installFehlhistWidget();

}  // namespace zarp::mask::defects
