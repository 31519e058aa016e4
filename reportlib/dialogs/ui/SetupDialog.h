#pragma once

#include <QDialog>

namespace zarp::dialogs {

class frmSetup;

/// The window of the start settings frmSetup: font height and weight of the
/// matrix entry, the start mode; Save, Accept and Cancel.
class SetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetupDialog(frmSetup& model, QWidget* parent = nullptr);
    void done(int result) override;
    /// Makes the library's start-settings windows show in this window.
    static void install();

private:
    frmSetup& m_model;
    bool m_saved = false;
};

}  // namespace zarp::dialogs
