#pragma once

#include <QObject>

namespace zarp::printform {

/// A scroll bar without a widget, with the property names of Qt's scroll
/// bar ("minimum", "maximum", "value", "singleStep", "pageStep", "visible"),
/// so that the sheets set it by name like any bar of a form view. A widget
/// shows it and hands the user's moves back through setValue.
class ViewScrollBar : public QObject {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum NOTIFY changed)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum NOTIFY changed)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int singleStep READ singleStep WRITE setSingleStep NOTIFY changed)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep NOTIFY changed)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY changed)

public:
    using QObject::QObject;

    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int value() const { return m_value; }
    int singleStep() const { return m_small; }
    int pageStep() const { return m_large; }
    bool visible() const { return m_visible; }

    void setMinimum(int v);
    void setMaximum(int v);
    /// Kept inside minimum..maximum; a new value raises valueChanged.
    void setValue(int v);
    void setSingleStep(int v);
    void setPageStep(int v);
    void setVisible(bool v);

signals:
    /// Range, steps or visibility changed.
    void changed();
    /// The position changed (by the program or by the user).
    void valueChanged(int value);

private:
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    int m_small = 1;
    int m_large = 10;
    bool m_visible = true;
};

}  // namespace zarp::printform
