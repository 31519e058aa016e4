#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zarp::dialogs {

class frmExtraCharInput;

/// The window of the special characters and text blocks dialog
/// frmExtraCharInput: the single-line edit box, the maximum length, the
/// special-character list and the buttons Save as, Insert, Delete, OK
/// (Enter) and Cancel (Escape).
class ExtraCharInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExtraCharInputDialog(frmExtraCharInput& model, QWidget* parent = nullptr);

    QLineEdit* textBox() const { return m_text; }
    QListWidget* list() const { return m_list; }

    /// Makes the library's special-character dialogs show in this window.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The model's box into the edit box, and the edit box into the model.
    void showBox();
    void takeBox();

    frmExtraCharInput& m_model;
    QLineEdit* m_text;
    QLabel* m_maxChars;
    QListWidget* m_list;
};

}  // namespace zarp::dialogs
