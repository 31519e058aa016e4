#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace zarp::dialogs {

class frmTextEingabe;

/// The window of the free text entry frmTextEingabe: one text box filling it.
class TextEingabeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TextEingabeDialog(frmTextEingabe& model, QWidget* parent = nullptr);
    QPlainTextEdit* box() const { return m_box; }
    static void install();

private:
    frmTextEingabe& m_model;
    QPlainTextEdit* m_box;
};

}  // namespace zarp::dialogs
