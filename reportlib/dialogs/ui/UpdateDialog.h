#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zarp::dialogs {

class frmUpdate;

/// The window of the report-type update notice frmUpdate. The warning form
/// shows the warning texts with "Update Now" (Enter) and "Transfer later";
/// the information form the advice with "&Ok" (Escape). The report type and
/// both versions show in blue bold. The close box ends the notice without
/// touching its result.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpdateDialog(frmUpdate& model, QWidget* parent = nullptr);

    /// Makes the library's update notices show in this window.
    static void install();

private:
    frmUpdate& m_model;
};

}  // namespace zarp::dialogs
