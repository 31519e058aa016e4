#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace zarp::dialogs {

class frmKatalog;

/// The window of the pick list frmKatalog: the list on the left, OK and
/// Cancel on the right. OK, a double click and Enter choose the selected
/// entry; Cancel, Escape and closing the window cancel.
class KatalogDialog : public QDialog {
    Q_OBJECT
public:
    explicit KatalogDialog(frmKatalog& list, QWidget* parent = nullptr);

    QListWidget* listWidget() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }

    void done(int result) override;

    /// Makes the library's pick lists show in this window.
    static void install();

private:
    frmKatalog& m_model;
    QListWidget* m_list;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace zarp::dialogs
