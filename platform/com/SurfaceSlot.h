#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class QWidget;

namespace zarp::com {

/// The surface widget of a control whose library does not link Qt Widgets.
/// The widget library installs, once per control class, how to make the
/// widget of a control (or give back the existing one under a new parent)
/// and how to see a widget as its QObject (platform::installSurfaceWidget
/// does both); each control keeps one slot, which knows when its widget is
/// gone.
template <class Control>
class SurfaceSlot {
public:
    using Factory = std::function<QWidget*(Control& control, QWidget* parent, QWidget* existing)>;
    using AsObject = std::function<QObject*(QWidget*)>;

    static void install(Factory factory, AsObject asObject)
    {
        installed().factory = std::move(factory);
        installed().asObject = std::move(asObject);
    }

    /// The control's widget under parent: made at the first call, the same
    /// one afterwards; null while no widget library installed a factory.
    QWidget* widget(Control& control, QWidget* parent)
    {
        QWidget* existing = m_object ? m_widget : nullptr;
        const Installed& in = installed();
        if (!in.factory)
            return existing;
        m_widget = in.factory(control, parent, existing);
        m_object = m_widget && in.asObject ? in.asObject(m_widget) : nullptr;
        return m_widget;
    }

    /// Deletes the widget unless it is gone already.
    void destroy() { delete m_object.data(); }

private:
    struct Installed {
        Factory factory;
        AsObject asObject;
    };
    static Installed& installed()
    {
        static Installed in;
        return in;
    }

    QWidget* m_widget = nullptr;
    QPointer<QObject> m_object;  // the same widget, to know when it is gone
};

}  // namespace zarp::com
