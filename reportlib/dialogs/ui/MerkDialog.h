#pragma once

#include "reportlib/foundation/ui/ModelDialog.h"

#include <QDialog>

#include <functional>

namespace zarp::dialogs {

class frmMerk;

/// The window of the characteristics exchange dialog frmMerk: the test-plan
/// fields with the catalog button, the origin list and the module options,
/// the direction, the part report and the export options, then Back, OK and
/// Cancel. It shows the dialog's controls and hands every action to it.
class MerkDialog : public foundation::ModelDialog<frmMerk> {
    Q_OBJECT
public:
    explicit MerkDialog(frmMerk& model, QWidget* parent = nullptr);
    ~MerkDialog() override;

    /// Makes the library's exchange dialogs show in this window.
    static void install();

public slots:
    /// Escape: Cancel.
    void reject() override;

protected:
    /// The close box: the dialog ends without a result of its own.
    void closeEvent(QCloseEvent* event) override;

private:

};

}  // namespace zarp::dialogs
