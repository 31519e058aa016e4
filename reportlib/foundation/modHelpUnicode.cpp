/*
 * Maps Windows-style text drawing, printing and message box calls onto Qt. DrawTextUnicode keeps a
 * fixed order: cut the text, measure it if asked, pad and fill the background, then draw.
 * PrintUnicode works in device pixels taken from the print surface instead, and MsgBoxUnicode
 * unpacks a bit-coded button value for the current prompter.
 */
#include "reportlib/foundation/modHelpUnicode.h"

#include "common/CommonState.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/PrintSurface.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace zarp::foundation::modHelpUnicode {

namespace {

// When both bits are set, DT_CENTER wins over DT_RIGHT and DT_VCENTER over DT_BOTTOM.
int qtFlags(int32_t format)
{
    int f = 0;
    f |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    // Vertical placement only means something on a single line, as with DrawText.
    if (format & DT_SINGLELINE)
        f |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    else
        f |= Qt::AlignTop;
    if (format & DT_WORDBREAK)
        f |= Qt::TextWordWrap;
    if (format & DT_NOCLIP)
        f |= Qt::TextDontClip;
    return f;
}

}  // namespace

std::optional<WinRect> padRect(WinRect& rc, int32_t padX, int32_t padY)
{
    if (padX == 0 && padY == 0)
        return std::nullopt;
    // Built before rc moves: rc (10, 10, 50, 30) with pads 2 and 3 gives the box (10, 10, 54, 36),
    // while rc becomes (12, 13, 50, 30).
    const WinRect box{rc.left, rc.top, rc.right + 2 * padX, rc.bottom + 2 * padY};
    rc.left += padX;
    rc.top += padY;
    return box;
}

void PadRect(QPainter& dc, WinRect& rc, int32_t padX, int32_t padY)
{
    if (const auto box = padRect(rc, padX, padY))
        dc.fillRect(box->toQRect(), dc.background().color());
}

int32_t DrawTextUnicode(QPainter& dc, const QString& text, int32_t length, WinRect& rc, int32_t format, bool measure,
                        int32_t padX, int32_t padY)
{
    // QString::left returns the whole text for a negative count, so a negative length is raised to
    // 0 to give no text.
    const QString s = text.left(std::max(0, length));
    const int flags = qtFlags(format);
    const QFontMetrics fm(dc.font(), dc.device());
    if (measure) {
        // Extent of the text: width of the widest line, height of all lines.
        const QRect extent = s.isEmpty() ? QRect(0, 0, 0, fm.height())
                                         : fm.boundingRect(QRect(rc.left, rc.top, std::max(1, rc.right - rc.left), 1 << 20),
                                                           (flags & Qt::TextWordWrap) ? (Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)
                                                                                      : (Qt::AlignLeft | Qt::AlignTop),
                                                           s);
        rc.right = rc.left + extent.width();
        rc.bottom = rc.top + extent.height();
    }
    // The fill comes before the exit for empty text, so that case still gets its padded
    // background, and before the drawing, so it cannot cover the text.
    PadRect(dc, rc, padX, padY);
    if (s.isEmpty())
        return 0;
    QRect bounding;
    dc.drawText(QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1)), flags, s, &bounding);
    return bounding.height();
}

void PrintUnicode(PrintSurface& printer, const QString& text)
{
    if (text.isEmpty())
        return;
    QPainter& p = printer.painter();
    if (!p.isActive())
        return;  // a closed document: nothing to print on, and no failure to report
    p.save();
    // x and y below are already device pixels; a transform left on the painter would be applied on
    // top of them. restore() brings it back together with font and pen.
    p.resetTransform();
    p.setFont(printer.font());
    p.setPen(printer.ForeColor);
    const QFontMetricsF fm(printer.font(), p.device());
    const double x = std::round(printer.toPixelsX(printer.CurrentX));
    const double y = std::round(printer.toPixelsY(printer.CurrentY));
    // The position is the text's top left corner, not its baseline.
    p.drawText(QPointF(x, y + fm.ascent()), text);
    p.restore();
}

void PrintUnicodeOnBox(PrintSurface& box, const QString& text) { PrintUnicode(box, text); }

int32_t MsgBoxUnicode(const QString& prompt, int32_t buttons, const std::optional<QString>& title)
{
    using P = platform::Prompter;
    const int set = buttons & 0x7;
    // The 3-bit field can also hold 6 and 7, which name no button set here and fall back to a
    // single OK.
    const P::Buttons b = set <= 5 ? P::Buttons(set) : P::Buttons::OkOnly;
    P::Icon icon = P::Icon::None;
    switch (buttons & 0x70) {
    case 0x10: icon = P::Icon::Critical; break;
    case 0x20: icon = P::Icon::Question; break;
    case 0x30: icon = P::Icon::Warning; break;
    case 0x40: icon = P::Icon::Information; break;
    default: break;
    }
    // Bits 8 and 9 count the default button from 0, the prompter from 1: 0x100 gives 1 + 1 = 2.
    const int defaultButton = ((buttons >> 8) & 0x3) + 1;
    return P::current().message(prompt, title ? *title : common::commonState().AppTitle, b, icon, defaultButton);
}

int32_t SortedInsertPos(const QStringList& entries, const QString& text)
{
    // The test is strictly greater, so a duplicate goes behind its equals: "b" into a, b, b, c
    // gives 3.
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (QString::compare(entries.at(i), text, Qt::CaseSensitive) > 0)
            return int32_t(i);
    return int32_t(entries.size());
}

}  // namespace zarp::foundation::modHelpUnicode
