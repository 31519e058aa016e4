#pragma once

#include "reportlib/foundation/ui/ModelDialog.h"

#include <QDialog>

#include <functional>

class QPlainTextEdit;

namespace zarp::exports {

class frmExport;

/// The export dialog's window: it shows the headless dialog's controls and
/// hands every action to its handlers; it keeps no state of its own.
class ExportDialog : public foundation::ModelDialog<frmExport> {
    Q_OBJECT
public:
    explicit ExportDialog(frmExport& model, QWidget* parent = nullptr);
    ~ExportDialog() override;

    /// Makes this window the one that shows export dialogs modally, and a
    /// list of the known addresses their address book.
    static void install();

public slots:
    /// Escape: Cancel.
    void reject() override;

protected:
    /// The close box: back to the wizard.
    void closeEvent(QCloseEvent* event) override;
    void showMore() override;

private:
    /// A path box typed into and not yet left is left now (before OK).
    void leaveTypedBoxes();

    QPlainTextEdit* m_note = nullptr;
    bool m_htmlTyped = false;
    bool m_fileTyped = false;
};

}  // namespace zarp::exports
