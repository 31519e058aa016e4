#pragma once

#include <QDialog>

class QProgressBar;

namespace zarp::dialogs {

class frmWaiting;

/// The window of frmWaiting: its caption and the progress bar, fixed
/// border, no close box; Escape does not close it either, only the
/// control's Hide does.
class WaitingDialog : public QDialog {
    Q_OBJECT
public:
    explicit WaitingDialog(frmWaiting& model, QWidget* parent = nullptr);
    ~WaitingDialog() override;

    QProgressBar* bar() const { return m_bar; }
    void reject() override {}

    /// Makes the library's waiting windows show in this window.
    static void install();

private:
    void follow();

    frmWaiting& m_model;
    QProgressBar* m_bar;
};

}  // namespace zarp::dialogs
