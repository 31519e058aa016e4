#pragma once

#include "reportlib/foundation/ui/DialogControlView.h"

#include <QDialog>

#include <functional>

namespace zarp::exports {

class frmMapi;

/// The combined import, export and mail dialog's window: it shows the
/// headless dialog's controls and hands every action to its handlers.
class MapiDialog : public QDialog {
    Q_OBJECT
public:
    explicit MapiDialog(frmMapi& model, QWidget* parent = nullptr);
    ~MapiDialog() override;

    void refresh();
    /// Makes this window the one that shows the combined dialog modally.
    static void install();

public slots:
    /// Escape and the close box: Cancel.
    void reject() override;

private:
    void act(const std::function<void()>& handler);

    frmMapi& m_model;
    foundation::DialogControls m_controls;
    bool m_refreshing = false;
    bool m_htmlTyped = false;
};

}  // namespace zarp::exports
