/*
 * Draws one measured value as text with its label and, when both tolerances are set, a scale with
 * a bar showing how much of the tolerance the value uses. The setters only store state; Display()
 * lays everything out afresh from it on the picture box's image. Layout is calculated in twips and
 * divided by kTw only when painting. What was last drawn is kept in the m_last members, also in
 * twips.
 */
#include "reportlib/values/ui/DisplayUrwert.h"

#include "common/MessModuleValues.h"
#include "reportlib/values/ui/PictureBox.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zarp::values {

namespace {
constexpr double kTw = PictureBox::kTwipsPerPixel;

QFont arial(int pt, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(pt);
    f.setBold(bold);
    return f;
}

/// Width and height of a text in twips, measured on the box's image.
double textWidth(const QFont& f, const QImage& img, const QString& s) { return QFontMetricsF(f, &img).horizontalAdvance(s) * kTw; }
double textHeight(const QFont& f, const QImage& img, const QString& s)
{
    Q_UNUSED(s);
    return QFontMetricsF(f, &img).height() * kTw;
}

// With the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long roundEven(double v) { return std::lrint(v); }
}  // namespace

void DisplayUrwert::setIO(bool inside)
{
    if (inside) {
        m_valueColour = QColor(0, 128, 0);
        m_barColour = QColor(0, 255, 0);
    } else {
        m_valueColour = QColor(255, 0, 0);
        m_barColour = QColor(255, 0, 0);
    }
}

void DisplayUrwert::Clear()
{
    m_isvari = m_isot = m_isut = false;
    m_urwert.clear();
}

void DisplayUrwert::Display()
{
    // These are reset before any early return, so they never describe a bar or scale from an
    // earlier call.
    m_lastBar.reset();
    m_lastScale.reset();
    m_lastScaleCaptions.clear();
    if (!m_picBox)
        return;
    m_picBox->Cls();
    if (m_urwert.isEmpty())
        return;
    QImage& img = m_picBox->image();
    switch (m_fontSize) {
    case 0: m_captionPt = 6, m_valuePt = 8; break;
    case 1: m_captionPt = 8, m_valuePt = 12; break;
    case 2: m_captionPt = 12, m_valuePt = 16; break;
    default: break;  // the pair of the previous layout
    }
    const QFont caption = arial(m_captionPt, false), value = arial(m_valuePt, true);
    const double xw = textWidth(arial(m_valuePt, false), img, QStringLiteral("x"));
    const double hv = textHeight(arial(m_valuePt, false), img, QStringLiteral("X"));
    const double hc = textHeight(caption, img, QStringLiteral("X"));

    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // Text is printed with its top edge at y, as a picture box prints.
    auto print = [&](const QFont& f, const QColor& c, double x, double y, const QString& s) {
        if (s.isEmpty())
            return;
        p.setFont(f);
        p.setPen(c);
        p.drawText(QPointF(x / kTw, y / kTw + QFontMetricsF(f, &img).ascent()), s);
    };
    print(caption, Qt::black, xw, 0.1 * hv, m_label);
    const double wc = textWidth(caption, img, m_label);
    print(value, m_valueColour, xw, hc, m_urwert);
    const double wv = textWidth(value, img, m_urwert);
    const double w = std::max(wc, wv) + xw;
    const double pEdge = double(roundEven(m_picBox->scaleWidth() - 1.1 * w));
    if (!m_isvari || !m_isot || !m_isut)
        return;  // without both tolerances there is no scale and no visible bar

    // The scale takes the room right of the text. With a box 6000 wide, w 1000 and xw 100, pEdge
    // is 4900, x0 is 1100 and L is 4700, so the scale ends at 5800.
    const double x0 = w + xw, L = pEdge - 2 * xw;
    const double top = textHeight(caption, img, QStringLiteral("1"));
    const double bottom = m_picBox->scaleHeight() - 70;
    // The scale speaks the shop floor's abbreviations in every language.
    const QString lower = QStringLiteral("UT"), upper = QStringLiteral("OT"), nominal = QStringLiteral("SOLL");
    print(caption, Qt::black, x0, 0, lower);
    print(caption, Qt::black, x0 + L - textWidth(caption, img, upper), 0, upper);
    print(caption, Qt::black, x0 + L / 2 - textWidth(caption, img, nominal) / 2, 0, nominal);
    m_lastScaleCaptions = {lower, nominal, upper};
    p.setPen(Qt::black);
    p.drawLine(QPointF(x0 / kTw, top / kTw), QPointF((x0 + L) / kTw, top / kTw));
    // 21 ticks make 20 equal parts, with tick 10 at the nominal value in the middle.
    for (int i = 0; i <= 20; ++i) {
        const double x = x0 + i * L / 20;
        p.drawLine(QPointF(x / kTw, (top - 15) / kTw), QPointF(x / kTw, (top + 30) / kTw));
    }
    m_lastScale = QRect(int(std::lround(x0)), int(std::lround(top)), int(std::lround(L)), 1);

    // A tolerance of 0 on the value's side has no share: no bar.
    const double v = common::MessModule::ZahlWert(m_urwert);
    const double divisor = v > m_soll ? m_ot : m_ut;
    if (divisor == 0)
        return;
    // The deviation becomes a percentage of the tolerance on its side, and its sign gives the
    // bar's direction. With nominal 10, m_ot 0.2 and m_ut -0.2, a value of 10.1 gives 50 and 9.9
    // gives -50. The clamp keeps larger deviations within the scale.
    double t = v > m_soll ? (v - m_soll) * 100 / m_ot : (m_soll - v) * 100 / m_ut;
    t = std::clamp<double>(double(roundEven(t)), -100, 100);
    const long xc = roundEven(x0 + L / 2);
    // The bar runs from the centre to e less 10 twips. With x0 1100 and L 4700 the centre is 3450;
    // t = 50 gives e = 1175 and an end at 4615, t = -50 an end at 2265. At t = 0 a bar 10 twips
    // wide remains.
    const long e = roundEven(L / 2 * t / 100);
    const double left = std::min<double>(xc, xc + e - 10), right = std::max<double>(xc, xc + e - 10);
    const QRectF bar(left / kTw, (top + 40) / kTw, (right - left) / kTw, (bottom - top - 40) / kTw);
    p.fillRect(bar, m_barColour);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar);
    m_lastBar = QRect(QPoint(int(left), int(top + 40)), QPoint(int(right), int(bottom)));
    p.end();
    m_picBox->update();
}

}  // namespace zarp::values
