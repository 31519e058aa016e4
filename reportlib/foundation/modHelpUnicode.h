#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QPainter;

namespace zarp::foundation {

class PrintSurface;

/// A rectangle as the system's drawing calls take it: right and bottom are
/// the first pixel outside.
struct WinRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    QRect toQRect() const { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }
    bool operator==(const WinRect&) const = default;
};

/// Unicode text on painters, printers and picture boxes, message boxes and
/// sorted list positions (those of list, tree and combo widgets in
/// ui/SortedWidgetLists.h).
namespace modHelpUnicode {

/// DrawText format flags that DrawTextUnicode understands (others are ignored).
inline constexpr int32_t DT_CENTER = 0x1;
inline constexpr int32_t DT_RIGHT = 0x2;
inline constexpr int32_t DT_VCENTER = 0x4;
inline constexpr int32_t DT_BOTTOM = 0x8;
inline constexpr int32_t DT_WORDBREAK = 0x10;
inline constexpr int32_t DT_SINGLELINE = 0x20;
inline constexpr int32_t DT_NOCLIP = 0x100;

/// The box that PadRect fills: (left, top) to (right + 2 padX, bottom + 2 padY);
/// rc then begins padX further right and padY further down. Pads of 0 and 0
/// leave rc alone and give nothing.
std::optional<WinRect> padRect(WinRect& rc, int32_t padX, int32_t padY);
/// The same, filling the box in the painter's background colour.
void PadRect(QPainter& dc, WinRect& rc, int32_t padX, int32_t padY);

/// Draws the first length characters of text into rc with the painter's
/// font, pen colour and background mode. With measure, rc first becomes
/// the text's extent (right and bottom); then it is padded (PadRect) and
/// the text drawn at its padded top left. Returns the height of the text
/// in pixels. "&" has no mnemonic meaning.
int32_t DrawTextUnicode(QPainter& dc, const QString& text, int32_t length, WinRect& rc, int32_t format, bool measure,
                        int32_t padX, int32_t padY);

/// Prints text with its top left corner at the surface's current position,
/// rounded to whole device pixels, in its font and colour. The position does
/// not move. An empty text draws nothing.
void PrintUnicode(PrintSurface& printer, const QString& text);
/// The same on a picture box's surface.
void PrintUnicodeOnBox(PrintSurface& box, const QString& text);

/// A message box through the installed prompter. buttons: the runtime's
/// button set (low 3 bits), icon (0x10 critical, 0x20 question, 0x30
/// exclamation, 0x40 information) and default button (0x100, 0x200, 0x300).
/// Without a title the library's application title is shown. Returns the
/// number of the button pressed (1 OK ... 7 No).
int32_t MsgBoxUnicode(const QString& prompt, int32_t buttons = 0, const std::optional<QString>& title = std::nullopt);

/// Texts are Unicode throughout here.
inline bool IsUnicodeSystem() { return true; }

/// Place at which text is inserted into an ascending list: the first row
/// whose entry is greater than text (comparing UTF-16 code units, so upper
/// case sorts first), or the row count.
int32_t SortedInsertPos(const QStringList& entries, const QString& text);

}  // namespace modHelpUnicode

}  // namespace zarp::foundation
