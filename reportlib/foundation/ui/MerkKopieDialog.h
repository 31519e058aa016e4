#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace zarp::foundation {

class frmMerkKopie;

/// The window of the check list frmMerkKopie: the rows in report view with
/// multiple selection (all selected as it opens), Back, OK and Cancel at the
/// bottom. OK takes the selection over into the list; Escape and closing the
/// window cancel.
class MerkKopieDialog : public QDialog {
    Q_OBJECT
public:
    explicit MerkKopieDialog(frmMerkKopie& liste, QWidget* parent = nullptr);

    QTreeWidget* listView() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* backButton() const { return m_back; }

    void done(int result) override;

    /// Makes the library's check lists show in this window.
    static void install();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ordnen();

    frmMerkKopie& m_model;
    QTreeWidget* m_list;
    QPushButton* m_back;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_zurueck = false;
};

}  // namespace zarp::foundation
