/*
 * Draws the two pointers of the mask's fields and runs a drag entirely through an event filter on
 * the application. begin installs the filter and an override cursor, the filter then swallows
 * mouse events until a release, and end undoes both. m_active pairs the two, so each override
 * cursor set is taken back once. The drop handler runs last, when the drag is already over.
 */
#include "maskctl/input/FieldDrag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace zarp::mask {

QCursor yesNoBoxCursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The arrow, tip at the hot spot.
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 18);
    arrow.lineTo(5.5, 14);
    arrow.lineTo(9, 21);
    arrow.lineTo(11.5, 20);
    arrow.lineTo(8, 13);
    arrow.lineTo(13.5, 13);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    // The ticked box.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // Without antialiasing the one-pixel frame stays sharp. It covers x 16 to 29 and y 17 to 30,
    // which still fits the 32 by 32 pixmap.
    p.drawRect(16, 17, 13, 13);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 128, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{QPointF(18.5, 23.5), QPointF(21.5, 27), QPointF(27, 19.5)});
    p.end();
    return QCursor(pm, 1, 1);
}

QCursor FieldDrag::outlineCursor(QSize size, QPoint hotSpot)
{
    // An outline of the control, as large as a pointer may sensibly be.
    const QSize shown(std::clamp(size.width(), 8, 128), std::clamp(size.height(), 8, 64));
    QPixmap pm(shown);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // A black dotted frame with a white one just inside it stays visible on both dark and light
    // backgrounds.
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(0, 0, shown.width() - 1, shown.height() - 1);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.drawRect(1, 1, shown.width() - 3, shown.height() - 3);
    p.end();
    // The press point may lie outside the reduced outline, so it is pulled back in: a 300 by 20
    // control gives 128 by 20, and a press at x = 200 becomes 127.
    return QCursor(pm, std::clamp(hotSpot.x(), 0, shown.width() - 1), std::clamp(hotSpot.y(), 0, shown.height() - 1));
}

FieldDrag::FieldDrag(QObject* parent) : QObject(parent) {}

FieldDrag::~FieldDrag() { end(); }

void FieldDrag::begin(QWidget* source, QPoint pressAt)
{
    end();
    if (!source || !qApp)
        return;
    m_source = source;
    m_active = true;
    qApp->installEventFilter(this);
    QGuiApplication::setOverrideCursor(outlineCursor(source->size(), pressAt));
}

void FieldDrag::end()
{
    // Without this guard a second call, for instance from the destructor, would pop an override
    // cursor that some other code had set.
    if (!m_active)
        return;
    m_active = false;
    m_source = nullptr;
    if (qApp) {
        qApp->removeEventFilter(this);
        QGuiApplication::restoreOverrideCursor();
    }
}

bool FieldDrag::eventFilter(QObject* watched, QEvent* e)
{
    // Windows pass the mouse on to their widgets and keep the press's grab
    // in step; only what reaches a widget belongs to the drag.
    if (m_active && e->type() == QEvent::ApplicationDeactivate) {
        end();
        return false;
    }
    if (!m_active || !watched->isWidgetType())
        return false;
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonRelease: {
        const QPoint global = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        // Copied first because end() clears m_source. The QPointer also turns null if the widget
        // is deleted, and then no drop is reported.
        QPointer<QWidget> source = m_source;
        // Ending before the handler is called lets it open a dialog or begin another drag with the
        // filter and the cursor already gone.
        end();
        QWidget* target = QApplication::widgetAt(global);
        if (m_drop && source)
            m_drop(source, target, target ? target->mapFromGlobal(global) : global);
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            end();
            return true;
        }
        return false;
    case QEvent::WindowDeactivate:
        end();
        return false;
    default:
        // The source was deleted or forgotten during the drag; the next event of another type to
        // reach a widget ends it.
        if (!m_source)
            end();
        return false;
    }
}

}  // namespace zarp::mask
