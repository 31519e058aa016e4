#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zarp::dialogs {

class frmProp;

/// The window of the report properties dialog frmProp: identifier,
/// creation, last change, "Closed", and the history table that
/// "Advanced..." opens below.
class PropDialog : public QDialog {
    Q_OBJECT
public:
    explicit PropDialog(frmProp& model, QWidget* parent = nullptr);

    QLineEdit* field(const char* name) const;
    QLabel* sperreLabel() const { return m_sperre; }
    QPushButton* moreButton() const { return m_more; }
    QPushButton* cancelButton() const { return m_cancel; }
    QTreeWidget* history() const { return m_list; }

    /// Makes the library's properties dialogs show in this window.
    static void install();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showHistory();
    void layOut();

    frmProp& m_model;
    QLabel* m_sperre;
    QTreeWidget* m_list;
    QPushButton* m_more;
    QPushButton* m_cancel;
};

}  // namespace zarp::dialogs
