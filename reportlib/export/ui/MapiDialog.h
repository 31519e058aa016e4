#pragma once

#include "reportlib/foundation/ui/ModelDialog.h"

#include <QDialog>

#include <functional>

namespace zarp::exports {

class frmMapi;

/// The combined import, export and mail dialog's window: it shows the
/// headless dialog's controls and hands every action to its handlers.
class MapiDialog : public foundation::ModelDialog<frmMapi> {
    Q_OBJECT
public:
    explicit MapiDialog(frmMapi& model, QWidget* parent = nullptr);
    ~MapiDialog() override;

    /// Makes this window the one that shows the combined dialog modally.
    static void install();

public slots:
    /// Escape and the close box: Cancel.
    void reject() override;

private:

    bool m_htmlTyped = false;
};

}  // namespace zarp::exports
