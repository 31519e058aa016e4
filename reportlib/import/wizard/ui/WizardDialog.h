#pragma once

#include <QDialog>

#include <array>

class QPushButton;
class QRadioButton;

namespace zarp::import {

class frmAssistent;

/// The window of the wizard's start page frmAssistent: a header band, the
/// four options with their descriptions, Next and Cancel. Neither button is
/// the default or cancel button, and there is no close box; Escape cancels
/// only while an option has the focus.
class WizardDialog : public QDialog {
    Q_OBJECT
public:
    explicit WizardDialog(frmAssistent& page, QWidget* parent = nullptr);

    /// Option n (1 to 4): optImport, optImpExp, optImpDat, optExpDat.
    QRadioButton* option(int n) const { return m_options.at(std::size_t(n - 1)); }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* cancelButton() const { return m_cancel; }

    /// Makes the library's wizard show in this window.
    static void install();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showSelection();

    frmAssistent& m_page;
    std::array<QRadioButton*, 4> m_options{};
    QPushButton* m_next;
    QPushButton* m_cancel;
    bool m_filling = false;
};

}  // namespace zarp::import
