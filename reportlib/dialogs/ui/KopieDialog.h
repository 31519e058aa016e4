#pragma once

#include "reportlib/dialogs/frmZarpKopie.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zarp::dialogs {

/// The window of the copy dialog frmZarpKopie: the master copy's tree on the
/// left, the open report's on the right, >>, << and New between them, Back,
/// Copy and Cancel below.
class KopieDialog : public QDialog {
    Q_OBJECT
public:
    explicit KopieDialog(frmZarpKopie& model, QWidget* parent = nullptr);

    QTreeWidget* quelle() const { return m_quelle; }
    QTreeWidget* ziel() const { return m_ziel; }
    QPushButton* button(const char* name) const;

    void done(int result) override;

    /// Makes the library's copy dialogs show in this window.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTrees();
    void fill(QTreeWidget* tree, frmZarpKopie::Node& root, QHash<QTreeWidgetItem*, frmZarpKopie::Node*>& map);
    void showState();
    void act(void (frmZarpKopie::*action)());

    frmZarpKopie& m_model;
    QTreeWidget* m_quelle;
    QTreeWidget* m_ziel;
    QLabel* m_phase1;
    QLabel* m_phase2;
    QPushButton* m_add;
    QPushButton* m_sub;
    QHash<QTreeWidgetItem*, frmZarpKopie::Node*> m_quellNodes, m_zielNodes;
    bool m_backPressed = false;
    // The Ctrl key alone was held when the mouse went down on the master tree.
    bool m_bStrg = false;
};

}  // namespace zarp::dialogs
