#pragma once

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace zarp::dialogs {

class frmFormular;

/// The window of the form-type release dialog frmFormular: the form list
/// with check boxes on top; below it the released and the available print
/// languages of the current form type with "<<", ">>", "Alle" and "Neu"
/// between them; Accept (Enter) and Cancel (Escape, the close box).
class FormularDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormularDialog(frmFormular& model, QWidget* parent = nullptr);

    QTreeWidget* formList() const { return m_forms; }
    QTreeWidget* releasedList() const { return m_released; }
    QTreeWidget* availableList() const { return m_available; }

    void done(int result) override;

    /// Makes the library's release dialogs show in this window.
    static void install();

private:
    void showModel();
    int selectedRow(const QTreeWidget* list) const;

    frmFormular& m_model;
    QTreeWidget* m_forms;
    QTreeWidget* m_released;
    QTreeWidget* m_available;
    QLabel* m_current;
    bool m_filling = false;
};

}  // namespace zarp::dialogs
