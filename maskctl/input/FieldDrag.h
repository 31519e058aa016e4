#pragma once

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zarp::mask {

/// The pointer over a yes/no box: an arrow with a ticked box beside it, so
/// that the box reads as something to click.
QCursor yesNoBoxCursor();

/// Dragging a header field, memo, display field or yes/no box with Ctrl
/// held: the control stays where it is; an outline of it follows the mouse
/// until a button is released, and the widget under the mouse then receives
/// the drop. Esc, or the application losing the mouse, ends the drag
/// without a drop. The drag lives inside the mask's window; nothing is put
/// on the system's drag-and-drop.
///
/// While a drag runs, the mouse moves and the release are the drag's: the
/// control that was pressed neither selects text nor sees the release.
class FieldDrag : public QObject {
public:
    /// What a drop reaches: the dragged control and the widget under the
    /// mouse (null outside the application's windows), with the drop point
    /// in that widget's coordinates.
    using DropHandler = std::function<void(QWidget* source, QWidget* target, QPoint at)>;

    explicit FieldDrag(QObject* parent = nullptr);
    ~FieldDrag() override;

    void setDropHandler(DropHandler handler) { m_drop = std::move(handler); }
    /// Starts dragging source, pressed at pressAt (its own coordinates).
    /// A drag that runs already is ended first, without a drop.
    void begin(QWidget* source, QPoint pressAt);
    bool active() const { return m_active; }
    /// The widget is gone for the mask (put aside): a drag it started runs
    /// on without a source, as after the widget's deletion, and drops nothing.
    void forget(const QWidget* w)
    {
        if (m_source == w)
            m_source = nullptr;
    }
    /// The outline that follows the mouse while source is dragged.
    static QCursor outlineCursor(QSize size, QPoint hotSpot);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void end();

    DropHandler m_drop;
    QPointer<QWidget> m_source;
    bool m_active = false;
};

}  // namespace zarp::mask
