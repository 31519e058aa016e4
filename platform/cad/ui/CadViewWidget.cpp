/*
 * Shows one drawing page in a graphics view and turns mouse input into zooming, banding, markup
 * drags and reported events. The scene holds a single item that asks the bound document for its
 * page rectangle and painting. The shown part is kept as an area in page units: zooming reads it
 * back from the view, while setting an edge pushes it to the view. A resize follows either the
 * whole-page fit or that area, depending on m_fitPending. Drags change the selected markup in the
 * document, whose change signal then redraws the view. Printing paints the same document straight
 * onto a paged device.
 */
#include "platform/cad/ui/CadViewWidget.h"

#include "platform/text/ResourceModule.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>

#include <cmath>

namespace zarp::cad {

using platform::ResourceModule::ResText;

namespace {
// Page units run from 0 to 100000 along each axis separately, so on a page that is not square one
// unit across is not as long as one unit down.
constexpr double kPageUnits = 100000.0;
constexpr double kZoomStep = 1.5;

// The codes add up, so left and right held together give 3. Press and release pass the one button
// that changed, moves pass those held down.
int buttonCode(Qt::MouseButtons b)
{
    int code = 0;
    if (b & Qt::LeftButton)
        code |= 1;
    if (b & Qt::RightButton)
        code |= 2;
    if (b & Qt::MiddleButton)
        code |= 4;
    return code;
}

// Shift, Control and Alt add up in the same way: Shift with Alt gives 5.
int shiftCode(Qt::KeyboardModifiers m)
{
    int code = 0;
    if (m & Qt::ShiftModifier)
        code |= 1;
    if (m & Qt::ControlModifier)
        code |= 2;
    if (m & Qt::AltModifier)
        code |= 4;
    return code;
}
}  // namespace

// Reads the page rectangle from the document on each call and stores none of it. An empty
// rectangle stands for "no open page", which the view's methods test before they divide by the
// page size.
class CadViewWidget::PageItem : public QGraphicsItem {
public:
    explicit PageItem(CadViewWidget& view) : m_view(view) {}
    QRectF boundingRect() const override
    {
        const DrawingDocument* d = m_view.m_document;
        return d && d->isOpen() ? d->pageRect() : QRectF();
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        if (const DrawingDocument* d = m_view.m_document)
            d->paint(*p, m_view.m_inverted, true);
    }
    void changed() { prepareGeometryChange(); }

private:
    CadViewWidget& m_view;
};

CadViewWidget::CadViewWidget(QWidget* parent) : QGraphicsView(parent)
{
    // The view owns the scene as its parent and the scene owns the page item, so neither needs
    // deleting by hand.
    setScene(new QGraphicsScene(this));
    m_page = new PageItem(*this);
    scene()->addItem(m_page);
    setBackgroundBrush(QColor(128, 128, 128));
    setRenderHint(QPainter::Antialiasing);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // Without tracking, Qt would deliver moves only while a button is held, and the mouse signal
    // would miss plain pointer movement.
    setMouseTracking(true);
    // A child of the viewport, so its geometry takes the same pixel coordinates that the mouse
    // events carry.
    m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
}

CadViewWidget::~CadViewWidget() = default;

// Binding the document already bound does nothing and so keeps the current zoom. A different one
// drops the old connections first, then starts fitted to the page. Null is accepted and leaves an
// empty view.
void CadViewWidget::setDrawingDocument(DrawingDocument* document)
{
    if (m_document == document)
        return;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document)
        connect(m_document, &DrawingDocument::changed, this, &CadViewWidget::documentChanged);
    documentChanged();
    zoom(3);
}

void CadViewWidget::documentChanged()
{
    m_page->changed();
    QRectF page = m_page->boundingRect();
    // With no page the scene still needs an extent, because zoom(3) then fits the scene rectangle
    // instead.
    if (page.isEmpty())
        page = QRectF(0, 0, 297, 210);
    if (scene()->sceneRect() != page)
        scene()->setSceneRect(page);
    viewport()->update();
}

void CadViewWidget::refresh()
{
    scene()->update();
    viewport()->update();
}

// Level 3 fits the page, 1 enlarges by 1.5 and 2 shrinks by the same factor, so 1 followed by 2
// restores the scale. Other levels change nothing, not even the stored level.
void CadViewWidget::zoom(int level)
{
    if (level == 3) {
        // applyArea may have widened the scene beyond the page; this takes it back to the page
        // before fitting.
        if (!m_page->boundingRect().isEmpty())
            scene()->setSceneRect(m_page->boundingRect());
        fitInView(m_page->boundingRect().isEmpty() ? scene()->sceneRect() : m_page->boundingRect(), Qt::KeepAspectRatio);
        // Keeps the fit alive across resizes until a step, a wheel turn, a band or a set edge
        // chooses something else.
        m_fitPending = true;
        ++m_viewChanges;
    } else if (level == 1 || level == 2) {
        ++m_viewChanges;
        const double f = level == 1 ? kZoomStep : 1 / kZoomStep;
        scale(f, f);
        m_fitPending = false;
    } else {
        return;
    }
    m_zoomLevel = level;
    takeAreaFromView();
}

// On a page 400 wide with scene x from 100 to 300 in view, the edges are 25000 and 75000. Values
// below 0 or above 100000 occur when the viewport shows space beside the page. Without a page the
// full range is returned.
QRectF CadViewWidget::currentAreaFromView() const
{
    const QRectF page = m_page->boundingRect();
    if (page.isEmpty())
        return {0, 0, kPageUnits, kPageUnits};
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
    return QRectF(QPointF((shown.left() - page.left()) / page.width() * kPageUnits, (shown.top() - page.top()) / page.height() * kPageUnits),
                  QPointF((shown.right() - page.left()) / page.width() * kPageUnits,
                          (shown.bottom() - page.top()) / page.height() * kPageUnits));
}

void CadViewWidget::takeAreaFromView() { m_area = currentAreaFromView(); }

double CadViewWidget::visibleArea(int edge) const
{
    switch (edge) {
    case 0: return m_area.left();
    case 1: return m_area.top();
    case 2: return m_area.right();
    default: return m_area.bottom();
    }
}

void CadViewWidget::setVisibleArea(int edge, double value)
{
    // Edges are kept as given (x2 before x1 is allowed while the caller
    // sets them one by one); the view follows once the area has extent.
    QPointF tl = m_area.topLeft(), br = m_area.bottomRight();
    switch (edge) {
    case 0: tl.setX(value); break;
    case 1: tl.setY(value); break;
    case 2: br.setX(value); break;
    default: br.setY(value); break;
    }
    m_area = QRectF(tl, br);
    m_fitPending = false;
    // Lets mouseReleaseEvent notice that a handler chose the view during its signals.
    ++m_viewChanges;
    applyArea();
}

// The inverse of currentAreaFromView. The area is not read back after fitting, so visibleArea
// returns the edges as they were set, even if the viewport's shape shows more. An area without
// positive extent leaves the view as it is: with edges 0 and 100000, setting x1 to 120000 waits
// until x2 goes beyond it.
void CadViewWidget::applyArea()
{
    const QRectF page = m_page->boundingRect();
    if (page.isEmpty() || m_area.width() <= 0 || m_area.height() <= 0)
        return;
    const QRectF scenePart(page.left() + m_area.left() / kPageUnits * page.width(), page.top() + m_area.top() / kPageUnits * page.height(),
                           m_area.width() / kPageUnits * page.width(), m_area.height() / kPageUnits * page.height());
    // An area reaching past the page's edges is shown as asked, centred on
    // its middle: the scene has room around it for the view's other shape.
    scene()->setSceneRect(page.united(scenePart.adjusted(-scenePart.width(), -scenePart.height(), scenePart.width(), scenePart.height())));
    fitInView(scenePart, Qt::KeepAspectRatio);
}

// Gives the origin when there is no page, which also avoids dividing by zero.
QPointF CadViewWidget::toPageUnits(QPointF pixel) const
{
    const QRectF page = m_page->boundingRect();
    if (page.isEmpty())
        return {};
    const QPointF s = mapToScene(pixel.toPoint());
    return QPointF((s.x() - page.left()) / page.width() * kPageUnits, (s.y() - page.top()) / page.height() * kPageUnits);
}

// Scene coordinates are millimetres, and markup is moved and turned in inches.
QPointF CadViewWidget::pageInchesAt(QPointF pixel) const { return mapToScene(pixel.toPoint()) / kMmPerInch; }

void CadViewWidget::setInverted(bool on)
{
    if (m_inverted == on)
        return;
    m_inverted = on;
    refresh();
}

void CadViewWidget::resizeEvent(QResizeEvent* e)
{
    QGraphicsView::resizeEvent(e);
    // The base class runs first so that fitting uses the new viewport size.
    if (m_fitPending)
        fitInView(m_page->boundingRect().isEmpty() ? scene()->sceneRect() : m_page->boundingRect(), Qt::KeepAspectRatio);
    else
        applyArea();
}

void CadViewWidget::wheelEvent(QWheelEvent* e)
{
    const double f = e->angleDelta().y() > 0 ? kZoomStep : 1 / kZoomStep;
    // The point under the pointer stays where it is.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    scale(f, f);
    // Put back so that zoom() goes on scaling about the centre of the view.
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    m_fitPending = false;
    takeAreaFromView();
    e->accept();
}

void CadViewWidget::mousePressEvent(QMouseEvent* e)
{
    const QPointF pos = e->position();
    if (e->button() == Qt::LeftButton) {
        m_leftDown = true;
        m_banding = false;
        m_pressPixel = m_lastPixel = pos;
    }
    emit mouse(QStringLiteral("MouseDown"), buttonCode(e->button()), shiftCode(e->modifiers()), int(std::lround(pos.x())),
               int(std::lround(pos.y())));
    e->accept();
}

// Qt sends a double click in place of the second press, so passing it on gives the second release
// its matching MouseDown.
void CadViewWidget::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void CadViewWidget::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF pos = e->position();
    if (m_leftDown && (e->buttons() & Qt::LeftButton)) {
        if (m_tool == tool::Move || m_tool == tool::Rotate) {
            // Works in steps from the last position, not from the press, since each step has
            // already altered the objects.
            dragSelection(m_lastPixel, pos);
        } else {
            const QPointF d = pos - m_pressPixel;
            const int minimum = QApplication::startDragDistance();
            // Both directions must reach the drag distance: with a distance of 10, a drag of 30 by
            // 4 starts no band. Once started, the band stays until release even if it shrinks
            // again.
            if (!m_banding && std::abs(d.x()) >= minimum && std::abs(d.y()) >= minimum)
                m_banding = true;
            if (m_banding) {
                m_band->setGeometry(QRectF(m_pressPixel, pos).normalized().toRect());
                m_band->show();
            }
        }
        m_lastPixel = pos;
    }
    emit mouse(QStringLiteral("MouseMove"), buttonCode(e->buttons()), shiftCode(e->modifiers()), int(std::lround(pos.x())),
               int(std::lround(pos.y())));
    e->accept();
}

void CadViewWidget::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    const QPointF pos = e->position();
    const bool left = e->button() == Qt::LeftButton && m_leftDown;
    // Taken before the signals below, so that any zoom or edge set by their handlers shows up as a
    // difference.
    const int viewChanges = m_viewChanges;
    QRectF zoomTo;
    if (left) {
        m_leftDown = false;
        if (m_tool == tool::Move || m_tool == tool::Rotate)
            dragSelection(m_lastPixel, pos);
        const QRectF band = QRectF(m_pressPixel, pos).normalized();
        if (m_banding) {
            m_band->hide();
            m_banding = false;
            if (band.width() > 0 && band.height() > 0) {
                // Converted to scene coordinates now, because a handler may change the view's
                // transform before the rectangle is used.
                zoomTo = mapToScene(band.toRect()).boundingRect();
                emit userZoom();
            }
        }
    }
    // A handler may delete this widget, so members are touched after the signal only while the
    // guard still holds.
    const QPointer<CadViewWidget> alive(this);
    emit mouse(QStringLiteral("MouseUp"), buttonCode(e->button()), shiftCode(e->modifiers()), int(std::lround(pos.x())),
               int(std::lround(pos.y())));
    if (left && alive)
        emit clicked();
    // The rectangle is shown once the gesture has been reported, so that its
    // pixel points are converted where the user saw them; a handler that chose
    // what to show meanwhile keeps its choice.
    if (alive && !zoomTo.isEmpty() && m_viewChanges == viewChanges) {
        fitInView(zoomTo, Qt::KeepAspectRatio);
        m_fitPending = false;
        takeAreaFromView();
    }
}

void CadViewWidget::dragSelection(QPointF from, QPointF to)
{
    if (!m_document || from == to)
        return;
    const QPointF a = pageInchesAt(from), b = pageInchesAt(to);
    // Iterating the layers gives const objects, so each selected one is looked up again by layer
    // and object identifier to get a pointer that can be changed.
    QList<MarkupObject*> selected;
    for (const MarkupLayer& l : m_document->layers())
        for (const MarkupObject& o : l.objects())
            if (o.selected)
                selected.append(m_document->layer(l.id)->find(o.id));
    if (selected.isEmpty())
        return;
    if (m_tool == tool::Move) {
        for (MarkupObject* o : selected)
            o->translate(b - a);
    } else {
        // A balloon turns about its circle; other selections about their middle.
        QPointF pivot;
        // The first selected circle in layer order is the pivot, even when several are selected.
        bool found = false;
        QRectF all;
        for (MarkupObject* o : selected) {
            all = all.united(o->bounds());
            if (!found && o->kind == MarkupObject::Kind::Circle) {
                pivot = o->centre;
                found = true;
            }
        }
        if (!found)
            pivot = all.center();
        // The angle swept about the pivot between the two points. With the pivot at (2, 2), going
        // from (3, 2) to (2, 3) gives 90 degrees, clockwise on screen as Y points down. Crossing
        // the half-turn can give -358 instead of 2, which is the same turn.
        const double degrees = (std::atan2(b.y() - pivot.y(), b.x() - pivot.x()) - std::atan2(a.y() - pivot.y(), a.x() - pivot.x())) * 180 / M_PI;
        for (MarkupObject* o : selected)
            o->rotate(pivot, degrees);
    }
    // One notification after all objects have changed; a drag with nothing selected returns
    // earlier and sends none.
    m_document->notifyChanged();
}

bool CadViewWidget::printPage(const DrawingDocument& doc, QPagedPaintDevice& device, bool inverted, QString* error)
{
    const QRectF page = doc.pageRect();
    if (!doc.isOpen() || page.isEmpty()) {
        if (error)
            *error = ResText(101);
        return false;
    }
    // Set before the painter begins, so that the viewport read below already has the page's
    // orientation. A square page prints as portrait.
    device.setPageOrientation(page.width() > page.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&device)) {
        if (error)
            *error = ResText(116);
        return false;
    }
    const QRect vp = p.viewport();
    // The smaller ratio keeps the whole page on the sheet: a 400 by 200 page on a 4000 by 3000
    // viewport gets min(10, 15) = 10.
    const double s = std::min(vp.width() / page.width(), vp.height() / page.height());
    p.setRenderHint(QPainter::Antialiasing);
    // These apply to page points in reverse order: the page centre moves to the origin, is scaled,
    // then lands on the centre of the viewport.
    p.translate(QRectF(vp).center());
    p.scale(s, s);
    p.translate(-page.center());
    doc.paint(p, inverted, false);
    // A failure on finishing is returned as false but leaves the error text unset, unlike the two
    // failures above.
    return p.end();
}

}  // namespace zarp::cad
