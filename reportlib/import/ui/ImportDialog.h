#pragma once

#include "reportlib/foundation/DialogControl.h"

#include "reportlib/foundation/ui/ModelDialog.h"

#include <QDialog>

#include <functional>
#include <vector>

namespace zarp::import {

class frmImport;
using ImportControl = foundation::DialogControl;

/// The import dialog's window: it shows the headless dialog's controls and
/// hands every action to its handlers; it keeps no state of its own.
class ImportDialog : public foundation::ModelDialog<frmImport> {
    Q_OBJECT
public:
    explicit ImportDialog(frmImport& model, QWidget* parent = nullptr);
    ~ImportDialog() override;

    /// Makes this window the one that shows import dialogs modally.
    static void install();

public slots:
    /// Escape and the close box: Cancel.
    void reject() override;

private:

};

}  // namespace zarp::import
