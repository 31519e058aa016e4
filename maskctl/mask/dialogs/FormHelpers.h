#pragma once

#include "common/ui/FormSprache.h"

#include <QString>
#include <QWidget>

namespace zarp::mask::forms {

/// Text numbers in tags, for Module1::LoadFormLanguage.
using common::ResourceModule::tagged;

/// A form measured in twips at the screen's 96 dots per inch.
inline int px(int twips) { return twips / 15; }

}  // namespace zarp::mask::forms

#include <QKeyEvent>
#include <QLineEdit>

#include <functional>

namespace zarp::mask::forms {

/// Filters the printable keys typed into a line edit: the function sees the
/// box's text and the key, may change the key, and returns false to drop it.
/// Control keys (Backspace, arrows) pass untouched.
class KeyFilter : public QObject {
public:
    using Fn = std::function<bool(const QString& text, QChar& key)>;
    KeyFilter(QLineEdit* box, Fn fn) : QObject(box), m_box(box), m_fn(std::move(fn)) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const auto* e = static_cast<QKeyEvent*>(event);
        const QString typed = e->text();
        if (typed.size() != 1 || typed.at(0).unicode() < 32 || (e->modifiers() & Qt::ControlModifier))
            return false;
        QChar key = typed.at(0);
        if (!m_fn(m_box->text(), key))
            return true;
        if (key != typed.at(0)) {
            m_box->insert(QString(key));
            return true;
        }
        return false;
    }

private:
    QLineEdit* m_box;
    Fn m_fn;
};

}  // namespace zarp::mask::forms
