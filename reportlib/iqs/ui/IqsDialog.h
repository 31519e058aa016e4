#pragma once

#include "reportlib/foundation/ui/DialogControlView.h"

#include <QDialog>

#include <functional>

namespace zarp::iqs {

class frmIQS_ImportExport;

/// The IQS import and export dialog's window: it shows the headless
/// dialog's controls and hands every action to its handlers.
class IqsDialog : public QDialog {
    Q_OBJECT
public:
    explicit IqsDialog(frmIQS_ImportExport& model, QWidget* parent = nullptr);
    ~IqsDialog() override;

    void refresh();
    /// Makes this window the one that shows the IQS dialog modally.
    static void install();

public slots:
    /// Escape and the close box: Cancel.
    void reject() override;

private:
    void act(const std::function<void()>& handler);

    frmIQS_ImportExport& m_model;
    foundation::DialogControls m_controls;
    bool m_refreshing = false;
};

}  // namespace zarp::iqs
