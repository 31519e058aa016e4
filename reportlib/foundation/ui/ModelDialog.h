#pragma once

#include "reportlib/foundation/ui/DialogControlView.h"

#include <QDialog>

#include <functional>

namespace zarp::foundation {

/// A fixed-size modal window over a headless dialog model that has a
/// Caption and a hidden flag. Its widgets show the model's controls; every
/// action runs a handler of the model and then closes the window when the
/// model hid itself, or shows the new state. The window keeps no state of
/// the dialog's own.
template <class Model>
class ModelDialog : public QDialog {
public:
    /// Shows the model's state again.
    void refresh()
    {
        m_refreshing = true;
        setWindowTitle(m_model.Caption);
        m_controls.show();
        showMore();
        m_refreshing = false;
    }

protected:
    ModelDialog(Model& model, QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_model(model)
    {
    }
    /// What a window shows beyond its controls.
    virtual void showMore() {}
    /// Runs a handler of the model, then closes or shows the new state.
    void act(const std::function<void()>& handler)
    {
        handler();
        if (m_model.hidden)
            done(0);
        else
            refresh();
    }

    Model& m_model;
    DialogControls m_controls;
    /// True while the model is shown: widget signals then are not the user's.
    bool m_refreshing = false;
};

}  // namespace zarp::foundation
