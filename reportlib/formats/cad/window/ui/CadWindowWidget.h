#pragma once

#include "reportlib/formats/cad/window/frmCAD.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QToolBar;
class QAction;
class QBoxLayout;
class QMenu;
class QMenuBar;

namespace zarp::foundation {
class CtrlTreeView;
}

namespace zarp::cadimport {

/// The drawing window on screen: the characteristic tree on the left, the
/// viewer's page on the right, buttons and counters below; in view-only
/// mode the page alone. All rules live in the frmCAD engine; this widget
/// shows its state and hands clicks to it.
class CadWindowWidget : public QDialog {
    Q_OBJECT
public:
    /// The engine must not have loaded yet: its tree becomes this widget's tree view.
    explicit CadWindowWidget(frmCAD& engine, QWidget* parent = nullptr);
    ~CadWindowWidget() override;

    /// Places the viewer's page once the engine's Work has made the controls.
    void attachView();

    foundation::CtrlTreeView* treeView() const { return m_tree; }
    QWidget* viewWidget() const { return m_view; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* backButton() const { return m_back; }
    QToolBar* toolBar() const { return m_toolbar; }
    QLabel* countLabel() const { return m_count; }
    QMenu* balloonMenu() const { return m_menu; }
    QSplitter* splitter() const { return m_splitter; }
    // --- Tools menu ---
    QMenuBar* menuBar() const { return m_menuBar; }
    QMenu* toolsMenu() const { return m_tools; }
    /// An entry of the Tools menu by key: "mnu_nullpunkt", "mnu_ersetzen", "mnu_print", "mnu_scalefaktor".
    QAction* toolsAction(const QString& key) const { return m_toolsActions.value(key); }
    /// The zero point row: "Zero Coordinates:" with lblX and lblY.
    QWidget* zeroRow() const { return m_zeroRow; }
    QLabel* zeroXLabel() const { return m_zeroX; }
    QLabel* zeroYLabel() const { return m_zeroY; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showState();
    void openBalloonMenu(int16_t button);
    void storeSplitter(int position);
    // --- toolbar ---
    /// The toolbar's buttons and the layer drop-down, each handing its key
    /// to the engine.
    void buildToolbar();
    /// The hourglass while the engine is busy; always taken back.
    void showBusy(bool busy);
    bool m_busy = false;
    // --- picking ---
    void setUpPicking(QBoxLayout* bottom);
    void connectViewEvents();
    void showPickState();
    QWidget* m_zeroRow = nullptr;
    QLabel* m_zeroX = nullptr;
    QLabel* m_zeroY = nullptr;

    frmCAD& m_engine;
    foundation::CtrlTreeView* m_tree;
    QSplitter* m_splitter;
    QWidget* m_view = nullptr;
    QToolBar* m_toolbar;
    QLineEdit* m_file;
    QLabel* m_countCaption;
    QLabel* m_count;
    QPushButton* m_back;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QMenu* m_menu;
    QMap<QString, QAction*> m_actions;
    // --- Tools menu ---
    void buildToolsMenu();
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_tools = nullptr;
    QMap<QString, QAction*> m_toolsActions;
};

}  // namespace zarp::cadimport
