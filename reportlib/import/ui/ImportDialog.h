#pragma once

#include "reportlib/foundation/DialogControl.h"

#include "reportlib/foundation/ui/DialogControlView.h"

#include <QDialog>

#include <functional>
#include <vector>

namespace zarp::import {

class frmImport;
using ImportControl = foundation::DialogControl;

/// The import dialog's window: it shows the headless dialog's controls and
/// hands every action to its handlers; it keeps no state of its own.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportDialog(frmImport& model, QWidget* parent = nullptr);
    ~ImportDialog() override;

    /// Shows the model's state again.
    void refresh();
    /// Makes this window the one that shows import dialogs modally.
    static void install();

public slots:
    /// Escape and the close box: Cancel.
    void reject() override;

private:
    /// Runs a handler of the model, then closes or shows the new state.
    void act(const std::function<void()>& handler);

    frmImport& m_model;
    foundation::DialogControls m_controls;
    bool m_refreshing = false;
};

}  // namespace zarp::import
