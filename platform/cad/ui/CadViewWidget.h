#pragma once

#include "platform/cad/viewer/DrawingDocument.h"

#include <QGraphicsView>
#include <QPointer>

class QRubberBand;
class QPagedPaintDevice;

namespace zarp::cad {

/// The markup tools the view drags with.
namespace tool {
constexpr int None = 0;
constexpr int Move = 22;    ///< a left drag moves the selected markup objects
constexpr int Rotate = 23;  ///< a left drag turns them about their circle's centre
}  // namespace tool

/// The drawing view: one page of a DrawingDocument in a QGraphicsView.
///
/// Page units: positions on the page in 1/100000 of its width (X, from the
/// left edge) and height (Y, from the top edge), as the visible area and
/// the mouse-point conversion give them.
///
/// Mouse: every press, release and move is reported (`mouse`) with the
/// button (1 left, 2 right, 4 middle), the keys held (1 Shift, 2 Ctrl,
/// 4 Alt) and the pixel position in the view. A left press and release
/// always report MouseDown, MouseUp and Click in this order, also after a
/// drag. With no tool active, a left drag that moves at least the system's
/// drag distance in both directions draws a zoom rectangle: on release the
/// view reports `userZoom` before MouseUp and Click, then shows that
/// rectangle unless a handler of those events set the zoom or the visible
/// area (pixel points of the gesture convert as the user saw them). A drag
/// along one direction only is no rectangle (a click at the release point
/// for the caller). With the move or rotate tool the left drag moves or
/// turns the selected markup objects instead.
class CadViewWidget : public QGraphicsView {
    Q_OBJECT
public:
    explicit CadViewWidget(QWidget* parent = nullptr);
    ~CadViewWidget() override;

    void setDrawingDocument(DrawingDocument* document);

    /// 3 the whole page, 1 one step (x1.5) closer, 2 one step farther.
    void zoom(int level);
    int zoomLevel() const { return m_zoomLevel; }

    /// The shown part of the page in page units: x1, y1, x2, y2. What was
    /// set is given back as set; the view shows at least that rectangle.
    double visibleArea(int edge) const;
    void setVisibleArea(int edge, double value);
    /// A pixel of the view in page units.
    QPointF toPageUnits(QPointF pixel) const;

    void setInverted(bool on);
    bool inverted() const { return m_inverted; }
    void setTool(int t) { m_tool = t; }
    int tool() const { return m_tool; }
    void refresh();

    /// Prints the page with its markup, fitted to the device's page.
    static bool printPage(const DrawingDocument& doc, QPagedPaintDevice& device, bool inverted, QString* error);

signals:
    void mouse(const QString& name, int button, int shift, int x, int y);
    void clicked();
    void userZoom();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    class PageItem;
    void documentChanged();
    void applyArea();
    void takeAreaFromView();
    QRectF currentAreaFromView() const;
    QPointF pageInchesAt(QPointF pixel) const;
    void dragSelection(QPointF from, QPointF to);

    QPointer<DrawingDocument> m_document;
    PageItem* m_page = nullptr;
    QRubberBand* m_band = nullptr;
    int m_zoomLevel = 3;
    bool m_inverted = false;
    int m_tool = tool::None;
    // The visible area as set or last shown, page units.
    QRectF m_area{0, 0, 100000, 100000};
    bool m_fitPending = true;
    // The left drag in progress.
    bool m_leftDown = false;
    bool m_banding = false;
    QPointF m_pressPixel;
    QPointF m_lastPixel;
    // Counts zooms and visible areas set, so that a release can tell whether
    // its handlers chose what to show.
    int m_viewChanges = 0;
};

}  // namespace zarp::cad
