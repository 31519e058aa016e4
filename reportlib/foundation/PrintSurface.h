#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace zarp::foundation {

/// A drawing surface as the forms runtime's printer and picture boxes offer
/// it: positions in twips from the top left of the printable area, a
/// current print position, a font, a drawing colour and a line width in
/// device pixels. The painter must be active on its device.
class PrintSurface {
public:
    /// scaleWidth and scaleHeight: the drawable size in twips; by default
    /// the painter's device.
    explicit PrintSurface(QPainter& painter, double scaleWidth = -1, double scaleHeight = -1);

    QPainter& painter() const { return m_painter; }
    double ScaleWidth() const { return m_scaleWidth; }
    double ScaleHeight() const { return m_scaleHeight; }

    double CurrentX = 0;
    double CurrentY = 0;
    /// Colour of lines and texts.
    QColor ForeColor = Qt::black;
    /// Line width in device pixels.
    int DrawWidth = 1;

    QFont& font() { return m_font; }
    const QFont& font() const { return m_font; }
    void setFontSize(double points) { m_font.setPointSizeF(points); }
    void setFontBold(bool bold) { m_font.setBold(bold); }

    /// A line from (x1, y1) to (x2, y2) in twips; the current position moves to its end.
    void Line(double x1, double y1, double x2, double y2);
    /// Height and width of a text in the current font, in twips.
    double TextHeight(const QString& text) const;
    double TextWidth(const QString& text) const;

    /// Device pixels of a position in twips.
    double toPixelsX(double twips) const;
    double toPixelsY(double twips) const;
    double toTwipsX(double pixels) const;
    double toTwipsY(double pixels) const;

private:
    QPainter& m_painter;
    double m_dpiX;
    double m_dpiY;
    double m_scaleWidth;
    double m_scaleHeight;
    QFont m_font;
};

}  // namespace zarp::foundation
