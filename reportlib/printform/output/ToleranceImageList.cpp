/*
 * Draws the tolerance bars and process-step symbols on demand and keeps each under its number.
 * ListImages looks in the cache and lets draw make what is missing; draw asks barOf whether the
 * number is a bar and otherwise tries it as a step symbol. A number that is neither yields a null
 * image, which is cached too.
 */
#include "reportlib/printform/output/ToleranceImageList.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zarp::printform {

namespace {

// Four times the size on screen (1 px = 15 twips).
constexpr int kBarWidth = 1550 * 4 / 15;
// Whole-number arithmetic, multiplied before dividing: 920 / 15 gives 61 pixels, the fraction
// dropped.
constexpr int kBarHeight = 230 * 4 / 15;
constexpr int kStepWidth = 400 * 4 / 15;
constexpr int kStepHeight = 350 * 4 / 15;

// The sign does not matter. Exactly 85 and exactly 100 are both amber; red starts only above 100.
QColor colourFor(double percent)
{
    const double a = std::fabs(percent);
    if (a > 100)
        return QColor(220, 0, 0);
    if (a >= 85)
        return QColor(240, 180, 0);
    return QColor(0, 160, 0);
}

}  // namespace

// For a number that is no bar, such as 9, 18, 27 or 28, percent and kind are left as they were.
bool ToleranceImageList::barOf(int index, double& percent, int& kind)
{
    if (index == 4 || index == 5 || index == 6 || index == 7 || index == 8 || (index >= 10 && index <= 17) ||
        (index >= 19 && index <= 26)) {
        kind = 0;
        switch (index) {
        // 101 merely has to lie above 100, which selects red and the arrow in draw.
        case 4: percent = -101; break;
        case 5: percent = 101; break;
        case 6: percent = 0; break;
        case 7: percent = -92.5; break;
        case 8: percent = 92.5; break;
        // Steps of ten on either side of the nominal: 12 gives 30, 20 gives -70.
        default: percent = index <= 17 ? (index - 9) * 10.0 : (index - 27) * 10.0; break;
        }
        return true;
    }
    if (index >= 29 && index <= 50) {
        kind = 1;
        // Steps of five from the nominal up: 35 gives 30 and 49 gives 100, while 50 stands for
        // beyond the limit.
        percent = index == 50 ? 101 : (index - 29) * 5.0;
        return true;
    }
    if (index >= 51 && index <= 72) {
        kind = 2;
        // Negative, because this bar has its nominal at the right end and grows to the left: 55
        // gives -20.
        percent = index == 72 ? -101 : -(index - 51) * 5.0;
        return true;
    }
    return false;
}

const QImage& ToleranceImageList::ListImages(int index) const
{
    auto it = m_images.find(index);
    // The reference returned points into the hash, and adding another picture may move the
    // entries; copy the image to keep it across calls.
    if (it == m_images.end())
        it = m_images.insert(index, draw(index));
    return *it;
}

QImage ToleranceImageList::draw(int index) const
{
    double percent = 0;
    int kind = 0;
    if (barOf(index, percent, kind)) {
        // A bar from one limit to the other (kind 0, nominal in the middle),
        // or from the nominal to the one limit; the marker shows where the
        // value lies, green inside, amber near a limit, red beyond.
        QImage img(kBarWidth, kBarHeight, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const double margin = 6;
        const QRectF bar(margin, 4, kBarWidth - 2 * margin, kBarHeight - 8);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(bar);
        double zero = 0, unit = 0;  // x of the nominal, pixels per percent
        if (kind == 0) {
            zero = bar.center().x();
            // The bar spans -100 to 100 percent, hence 200 units. At 401 pixels wide, 30 percent
            // lies about 60 pixels right of the centre.
            unit = bar.width() / 200;
        } else if (kind == 1) {
            zero = bar.left();
            unit = bar.width() / 100;
        } else {
            zero = bar.right();
            unit = bar.width() / 100;
        }
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(zero, bar.top() - 3), QPointF(zero, bar.bottom() + 3));
        // Clamped for the position only, so that 101 fills just up to the end of the bar; the
        // colour below takes the unclamped value.
        const double clamped = std::clamp(percent, -100.0, 100.0);
        const double x = zero + clamped * unit;
        const QColor c = colourFor(percent);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // min and fabs keep the width positive for values left of the nominal. At 0 percent the
        // fill has no width and only the marker shows.
        p.drawRect(QRectF(std::min(zero, x), bar.top() + 3, std::fabs(x - zero), bar.height() - 6));
        // The marker; beyond a limit an arrow points out of the bar.
        if (std::fabs(percent) > 100) {
            const double dir = percent > 0 ? 1 : -1;
            // The tip lies one pixel inside the picture's edge and the base 10 pixels further in;
            // dir mirrors the arrow for negative values. It is filled with the brush set for the
            // bar, so it is red.
            const double tip = percent > 0 ? kBarWidth - 1.0 : 1.0;
            QPainterPath arrow;
            arrow.moveTo(tip, kBarHeight / 2.0);
            arrow.lineTo(tip - dir * 10, 1);
            arrow.lineTo(tip - dir * 10, kBarHeight - 1.0);
            arrow.closeSubpath();
            p.drawPath(arrow);
        } else {
            p.setBrush(Qt::black);
            p.drawRect(QRectF(x - 2, bar.top() - 2, 4, bar.height() + 4));
        }
        return img;
    }
    // Relies on kLager being the lowest and kVorgang the highest step number.
    if (index < kLager || index > kVorgang)
        return {};
    // Process-step symbols: operation a circle, transport an arrow,
    // inspection a square, storage a triangle; an unused step a small ring.
    QImage img(kStepWidth, kStepHeight, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(30, 70, 160));
    const QRectF box(img.rect().adjusted(8, 8, -8, -8));
    // The shorter side decides, so circle and square are not distorted: a box of 90 x 77 pixels
    // gives a centred square of 77.
    const double side = std::min(box.width(), box.height());
    const QRectF sq(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    switch (index) {
    case kVorgang: p.drawEllipse(sq); break;
    case kPruef: p.drawRect(sq); break;
    case kLager: {
        QPainterPath t;
        t.moveTo(sq.topLeft());
        t.lineTo(sq.topRight());
        t.lineTo(sq.center().x(), sq.bottom());
        t.closeSubpath();
        p.drawPath(t);
        break;
    }
    case kTrans: {
        QPainterPath a;
        const double y = sq.center().y();
        // The shaft is a third of the side high and the head half a side long; the corners run
        // clockwise from the shaft's upper left.
        a.moveTo(box.left(), y - side / 6);
        a.lineTo(box.right() - side / 2, y - side / 6);
        a.lineTo(box.right() - side / 2, sq.top());
        a.lineTo(box.right(), y);
        a.lineTo(box.right() - side / 2, sq.bottom());
        a.lineTo(box.right() - side / 2, y + side / 6);
        a.lineTo(box.left(), y + side / 6);
        a.closeSubpath();
        p.drawPath(a);
        break;
    }
    default:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(150, 150, 150), 2));
        // A quarter taken off each edge leaves a ring of half the size.
        p.drawEllipse(sq.adjusted(side / 4, side / 4, -side / 4, -side / 4));
        break;
    }
    return img;
}

}  // namespace zarp::printform
