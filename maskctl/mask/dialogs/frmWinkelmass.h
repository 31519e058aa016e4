#pragma once

#include "maskctl/mask/dialogs/WinkelmassModel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarp::mask {

/// The angle dialog: the nominal size of the shorter leg for one grid line.
/// Its labels are fixed German texts; only the buttons are translated.
class frmWinkelmass : public QDialog {
    Q_OBJECT
public:
    explicit frmWinkelmass(QWidget* parent = nullptr);

    WinkelmassModel& model() { return m_model; }
    void Form_Load();
    int showModal();

    QLabel* Label3;
    QLabel* lblMerkmalNr;
    QLabel* Label1;
    QLineEdit* txtBereich;
    QLabel* Label2;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    /// Esc and Cancel give -1; the close box leaves 0.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WinkelmassModel m_model;
    bool m_closing = false;
};

}  // namespace zarp::mask
