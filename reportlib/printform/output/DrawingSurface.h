#pragma once

#include "reportlib/printform/layout/FormTarget.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <optional>

class QPainter;

namespace zarp::printform {

/// A page in twips on a painter: the picture box of the form views and the
/// printer page. Positions and sizes are twips; the text calls that the
/// renderers make on the device context (TextExtentPixels, TextOutPixels)
/// take device pixels, as ScaleX/ScaleY convert them. Drawing a line or a box
/// leaves the pen at its second corner, a circle at its centre; text output
/// never moves it.
class DrawingSurface : public FormTextTarget {
public:
    /// Line flags: a line, a box outline, a filled box.
    static constexpr int kLine = 4, kBox = 20, kFilledBox = 36;
    /// Scale modes of ScaleX/ScaleY.
    static constexpr int kTwips = 1, kPoints = 2, kPixels = 3;

    /// painter: active on the target; dpi: its device pixels per inch.
    DrawingSurface(QPainter& painter, double dpiX, double dpiY);

    QColor ForeColor = Qt::black;

    void Line(int flags, double x1, double y1, double x2, double y2);
    void Circle(double x, double y, double radius);
    void PaintPicture(const QImage& picture, double x, double y, double width, double height) override;
    /// Width in twips in the current font.
    double TextWidth(const QString& text) const override;
    /// Draws the text with its top left at the pen (rounded to whole pixels,
    /// halves to even); the pen stays.
    void Print(const QString& text) override;
    double ScaleX(double value, int from, int to) const;
    double ScaleY(double value, int from, int to) const;
    /// Width of a text in device pixels (GetTextExtentPoint32W).
    double TextExtentPixels(const QString& text) const;
    /// Draws a text with its top left at (x, y) device pixels (ExtTextOutW).
    void TextOutPixels(double x, double y, const QString& text);
    double FontSize() const { return Font.pointSizeF(); }
    void setFontSize(double points);

    double dpiX() const { return m_dpiX; }
    double dpiY() const { return m_dpiY; }
    QPainter& painter() { return m_painter; }

    /// The private-use code points of the circled modifier letters drawn with
    /// the bundled fonts' circled letters.
    static QString shownText(const QString& text);

private:
    const QFontMetricsF& metrics() const;
    void selectPainterFont();

    QPainter& m_painter;
    double m_dpiX;
    double m_dpiY;
    mutable QFont m_metricsFont;   ///< Font when last measured
    mutable QFont m_measuredFont;  ///< the same without what widths ignore
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable double m_ascent = 0;  ///< of m_metrics: every text is placed by it
    /// Widths in device pixels of the texts measured in m_measuredFont: a
    /// page measures its units, tolerances and ratings row after row.
    mutable QHash<QString, double> m_widths;
    QFont m_painterFont;
    bool m_painterFontSet = false;
};

}  // namespace zarp::printform
