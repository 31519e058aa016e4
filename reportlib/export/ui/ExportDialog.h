#pragma once

#include "reportlib/foundation/ui/DialogControlView.h"

#include <QDialog>

#include <functional>

class QPlainTextEdit;

namespace zarp::exports {

class frmExport;

/// The export dialog's window: it shows the headless dialog's controls and
/// hands every action to its handlers; it keeps no state of its own.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportDialog(frmExport& model, QWidget* parent = nullptr);
    ~ExportDialog() override;

    /// Shows the model's state again.
    void refresh();
    /// Makes this window the one that shows export dialogs modally, and a
    /// list of the known addresses their address book.
    static void install();

public slots:
    /// Escape: Cancel.
    void reject() override;

protected:
    /// The close box: back to the wizard.
    void closeEvent(QCloseEvent* event) override;

private:
    /// Runs a handler of the model, then closes or shows the new state.
    void act(const std::function<void()>& handler);
    /// A path box typed into and not yet left is left now (before OK).
    void leaveTypedBoxes();

    frmExport& m_model;
    foundation::DialogControls m_controls;
    QPlainTextEdit* m_note = nullptr;
    bool m_refreshing = false;
    bool m_htmlTyped = false;
    bool m_fileTyped = false;
};

}  // namespace zarp::exports
