#pragma once

#include "reportlib/foundation/ui/ModelDialog.h"

#include <QDialog>

#include <functional>

namespace zarp::iqs {

class frmIQS_ImportExport;

/// The IQS import and export dialog's window: it shows the headless
/// dialog's controls and hands every action to its handlers.
class IqsDialog : public foundation::ModelDialog<frmIQS_ImportExport> {
    Q_OBJECT
public:
    explicit IqsDialog(frmIQS_ImportExport& model, QWidget* parent = nullptr);
    ~IqsDialog() override;

    /// Makes this window the one that shows the IQS dialog modally.
    static void install();

public slots:
    /// Escape and the close box: Cancel.
    void reject() override;

private:

};

}  // namespace zarp::iqs
