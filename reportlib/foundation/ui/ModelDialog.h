#pragma once

#include "reportlib/foundation/ui/DialogControlView.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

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

    /// A frame with a bold caption, showing control c.
    QGroupBox* boldFrame(QWidget* parent, DialogControl& c, const char* name)
    {
        auto* frame = new QGroupBox(parent);
        QFont bold = frame->font();
        bold.setBold(true);
        frame->setFont(bold);
        m_controls.add(frame, c, name);
        return frame;
    }
    /// An option button standing alone: the model's rule, not Qt's
    /// grouping, keeps one of the dialog's options selected.
    QRadioButton* optionButton(QWidget* parent, DialogControl& c, const char* name, std::function<void()> click)
    {
        auto* r = new QRadioButton(parent);
        r->setAutoExclusive(false);
        m_controls.add(r, c, name);
        QObject::connect(r, &QRadioButton::clicked, this, [this, click = std::move(click)] { act(click); });
        return r;
    }
    /// A text box whose typing goes straight into the control's text.
    QLineEdit* textBox(QWidget* parent, DialogControl& c, const char* name)
    {
        auto* e = new QLineEdit(parent);
        m_controls.add(e, c, name);
        QObject::connect(e, &QLineEdit::textEdited, this, [&c](const QString& t) { c.text = t; });
        return e;
    }
    /// A button that is never the default by Enter.
    QPushButton* pushButton(QWidget* parent, DialogControl& c, const char* name, std::function<void()> click)
    {
        auto* b = new QPushButton(parent);
        m_controls.add(b, c, name);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, this, [this, click = std::move(click)] { act(click); });
        return b;
    }
    /// A list whose choice by the user sets the control's index and runs
    /// click; an editable one keeps the typed text in the control.
    QComboBox* listBox(QWidget* parent, DialogControl& c, const char* name, bool editable, std::function<void()> click)
    {
        auto* combo = new QComboBox(parent);
        combo->setEditable(editable);
        m_controls.add(combo, c, name);
        QObject::connect(combo, &QComboBox::activated, this, [this, &c, click = std::move(click)](int i) {
            if (m_refreshing)
                return;
            c.index = i;
            act(click);
        });
        if (editable)
            QObject::connect(combo, &QComboBox::editTextChanged, this, [this, &c](const QString& t) {
                if (!m_refreshing)
                    c.text = t;
            });
        return combo;
    }

    Model& m_model;
    DialogControls m_controls;
    /// True while the model is shown: widget signals then are not the user's.
    bool m_refreshing = false;
};

}  // namespace zarp::foundation
