// The one grammar of grid-cell texts, drawn on the screen's picture box and
// on the printer page.
#include "reportlib/printform/output/CellRenderer.h"

#include "platform/text/StringTable.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "common/MessModuleValues.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/layout/SheetText.h"
#include "reportlib/printform/output/CPDFUnicode.h"
#include "reportlib/printform/output/DrawingSurface.h"
#include "reportlib/model/ReportSession.h"
#include "platform/pdf/PdfDocument.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <vector>

namespace zarp::printform {

namespace {

// Coordinates are twips from the rounded pen position at which the frame starts, with y growing
// downwards. A circle leaves d unused and gives it as 0.
struct Stroke {
    enum Kind { Line, Circle, WhitePatch } kind;
    int a, b, c, d;  // line/patch: (a,b)-(c,d); circle: centre (a,b), radius c
};

struct ToleranceDrawing {
    int frameWidth;
    int endOffset;
    std::vector<Stroke> strokes;
};

// n has to be 2150 to 2163, the range toleranceSymbolOf lets through; any other number makes at()
// throw. The strokes stand in drawing order: a white patch wipes out only what was drawn before
// it, so in 2161 the circle comes first and the base line last.
const ToleranceDrawing& toleranceDrawing(int n)
{
    using S = Stroke;
    static const std::array<ToleranceDrawing, 14> drawings{{
        {180, 180, {{S::Line, 10, 180, 80, 80}, {S::Line, 80, 80, 170, 80}, {S::Line, 170, 80, 90, 180}, {S::Line, 90, 180, 0, 180}}},
        {180, 180, {{S::Line, 50, 120, 160, 120}}},
        {180, 180, {{S::Circle, 90, 115, 70, 0}}},
        {180, 180, {{S::Line, 10, 170, 80, 30}, {S::Line, 100, 190, 180, 50}, {S::Circle, 90, 115, 30, 0}}},
        {180, 180, {{S::Line, 30, 170, 90, 40}, {S::Line, 90, 180, 160, 40}}},
        {180, 180, {{S::Circle, 90, 115, 30, 0}, {S::Circle, 90, 115, 60, 0}}},
        {180, 180, {{S::Line, 60, 80, 130, 80}, {S::Line, 30, 120, 160, 120}, {S::Line, 60, 150, 130, 150}}},
        {180, 180, {{S::Line, 90, 70, 90, 160}, {S::Line, 40, 160, 150, 160}}},
        {180, 180, {{S::Line, 30, 160, 160, 50}, {S::Line, 30, 160, 160, 160}}},
        {180, 182, {{S::Circle, 87, 115, 40, 0}, {S::Line, 20, 120, 170, 120}, {S::Line, 92, 40, 92, 200}}},
        {180, 180, {{S::Circle, 87, 130, 60, 0}, {S::WhitePatch, 20, 140, 150, 190}}},
        {180, 180, {{S::Circle, 87, 130, 60, 0}, {S::WhitePatch, 20, 140, 150, 190}, {S::Line, 25, 140, 160, 140}}},
        {180, 180, {{S::Line, 50, 180, 120, 50}, {S::Line, 120, 50, 105, 150}, {S::Line, 120, 50, 50, 115}}},
        {210, 210,
         {{S::Line, 100, 160, 170, 50},
          {S::Line, 170, 50, 150, 150},
          {S::Line, 170, 50, 100, 115},
          {S::Line, 20, 160, 90, 50},
          {S::Line, 90, 50, 70, 150},
          {S::Line, 90, 50, 20, 115},
          {S::Line, 18, 170, 100, 170}}},
    }};
    return drawings.at(size_t(n - 2150));
}

int16_t roundedInteger(double v) { return vb::CInt(v); }

}  // namespace

char16_t CellRenderer::specialCharacter(const QString& segment) { return specialCharacterOf(markerNumber(segment)); }

int CellRenderer::toleranceSymbol(const QString& segment) { return toleranceSymbolOf(markerNumber(segment)); }

int CellRenderer::toleranceSymbolOf(int marker) { return marker >= 2150 && marker <= 2163 ? marker : 0; }

// The surface is the pen as well: its Line and Circle move the CurrentX and CurrentY that Print
// starts from, so the drawing methods save the pen before a frame and set it afterwards. m_unicode
// and m_page stay null, so target must be Printer or Screen.
CellRenderer::CellRenderer(PrintForm& sheet, DrawingSurface& surface, Target target)
    : m_sheet(sheet), m_surface(&surface), m_pen(surface), m_target(target)
{
}

// m_surface stays null here, so code reached with Target::Pdf has to go through m_unicode, m_page
// or m_pen.
CellRenderer::CellRenderer(PrintForm& sheet, CPDFUnicode& unicode, FormPdfPage& page, FormTextTarget& pen, double fontSize)
    : m_sheet(sheet), m_pen(pen), m_unicode(&unicode), m_page(&page), m_target(Target::Pdf), m_fontSize(fontSize)
{
}

uint8_t CellRenderer::symbolFontCode(char16_t c)
{
    switch (c) {
    case 0x2264: return 163;
    case 0x2265: return 179;
    case 0x2248: return 187;
    case 0x2260: return 185;
    case 0x221E: return 165;
    case 0x03B1: return 97;
    case 0x03B2: return 98;
    case 0x03B4: return 100;
    case 0x0394: return 68;
    case 0x03C9: return 119;
    case 0x03A9: return 87;
    case 0x221A: return 214;
    case 0x00F8: return 198;
    default: return 0;
    }
}

// The unit follows the target: points on the PDF page, twips on the printer and the screen. The
// result depends on the font set at the time of the call, so a caller that changes the size has to
// restore it before measuring.
double CellRenderer::valueWidth(const QString& text) const
{
    // On the PDF page a text is measured in the font it is drawn in: the
    // measuring box (screen size, 96 dpi) is off by a point or more over a
    // line, enough to put a sign after it onto its last letter.
    if (m_target == Target::Pdf)
        return m_unicode->StringWidth(text, m_unicode->FontName(), m_unicode->Bold(), m_unicode->Italic(), float(m_unicode->FontSize()), 0,
                                      true);
    if (m_target == Target::Printer)
        return double(vb::CLng(m_surface->TextWidth(text)));
    return m_surface->TextWidth(text);
}

double CellRenderer::boxWidth(const QString& text) const
{
    switch (m_target) {
    case Target::Printer:
        return m_sheet.TextWidth(text);
    case Target::Pdf:
        return m_sheet.TextWidth(text) / 20.0;
    default:
        return m_surface->TextWidth(text);
    }
}

double CellRenderer::penAnchor(double v) const
{
    // Twips of the screen and the printer are whole numbers; PDF points are
    // not, and rounding them would move a text half a point onto the sign
    // before it and off the baseline of its line.
    return m_target == Target::Pdf ? v : double(roundedInteger(v));
}

void CellRenderer::erase(int flags, double x1, double y1, double x2, double y2)
{
    const QColor kept = m_surface->ForeColor;
    m_surface->ForeColor = QColor(255, 255, 255);
    m_surface->Line(flags, x1, y1, x2, y2);
    m_surface->ForeColor = kept;
}

void CellRenderer::DrawCell(int16_t x, int16_t y, const QString& sText, int16_t nTeil, int16_t nRow, const QString& sSym,
                            const QString& sDel)
{
    drawSegments(x, y, sText, nTeil, nRow, sSym, sDel);
}

void CellRenderer::DrawCellPdf(float x, float y, const QString& sText, int16_t nTeil, int16_t nRow, const QString& sSym, const QString& sDel)
{
    // The font has to be set before the first segment, since valueWidth reads name, style and size
    // back from m_unicode.
    m_unicode->SetFont(m_sheet.m_view.m_sFont, m_fontSize);
    drawSegments(x, y, sText, nTeil, nRow, sSym, sDel);
}

// Splits the text at "~" and gives each segment to the method for its kind. The methods share the
// pen and the flags: m_t says that a value box was drawn, m_e, m_m and m_p which circled letters
// were. Later segments join their boxes to earlier ones by these, so segments must run in text
// order.
void CellRenderer::drawSegments(double x, double y, const QString& sText, int16_t nTeil, int16_t nRow, const QString& sSym,
                                const QString& sDel)
{
    m_nTeil = nTeil;
    m_nRow = nRow;
    m_sSym = &sSym;
    m_sDel = &sDel;
    m_e = m_m = m_p = m_t = false;
    m_v.clear();
    m_x0 = m_y0 = 0;
    m_exponent = false;
    m_exponentText.clear();
    m_pen.CurrentX = x;
    m_pen.CurrentY = y;

    // A failure ends the call with what was drawn so far; the active flag is
    // cleared on every way out.
    struct EndOfCall {
        PrintForm& sheet;
        ~EndOfCall() { sheet.m_view.m_bWertOffsetAktiv = false; }
    } endOfCall{m_sheet};

    // A text without "~" is one segment. The segments of a marked text are
    // copied in turn into one buffer, which keeps its room from cell to cell.
    const bool marked = holds(sText, u'~');
    thread_local QString piece;
    // The column's symbols decide alike for every segment.
    const bool several = holds(sSym, u'+') && (sSym.contains(QStringLiteral("tol")) || sSym.contains(QStringLiteral("sollwert")));
    // The condition includes from == size, so an empty text still makes one pass and a text ending
    // in "~" gets an empty last segment. For "ab~c" the segments start at 0 and 3; then from is 5
    // and the loop ends.
    for (qsizetype from = 0, end = 0; from <= sText.size(); from = end + 1) {
        const qsizetype tilde = marked ? sText.indexOf(u'~', from) : -1;
        end = tilde < 0 ? sText.size() : tilde;
        if (marked) {
            piece.resize(0);
            piece.append(QStringView(sText).sliced(from, end - from));
        }
        const QString& seg = marked ? piece : sText;
        m_lastSegment = tilde < 0;
        const bool pdf = m_target == Target::Pdf;
        const int marker = markerNumber(seg);
        if (const char16_t c = specialCharacterOf(marker)) {
            drawSpecialCharacter(c);
        } else if (const int n = toleranceSymbolOf(marker)) {
            pdf ? drawToleranceFramePdf(n) : drawToleranceFrame(n);
        } else if (seg.size() == 6 && seg.endsWith(QLatin1StringView("Kreis")) && (seg.front() == u'E' || seg.front() == u'M' || seg.front() == u'P')) {
            pdf ? drawCircledLetterPdf(char(seg.at(0).unicode())) : drawCircledLetter(char(seg.at(0).unicode()));
        } else if (holds(seg, u'$') && seg.contains(QStringLiteral("Bezug$"))) {
            pdf ? drawDatumReferencePdf(seg) : drawDatumReference(seg);
        } else {
            // all_of is true for an empty range, so empty segments are left out as well as blank
            // ones. Neither moves the pen nor changes the value count.
            if (std::all_of(seg.cbegin(), seg.cend(), [](QChar c) { return c == u' '; }))
                continue;
            if (several)
                drawSeveralValues(seg);
            else
                drawSingleValue(seg);
        }
    }
}

void CellRenderer::drawSpecialCharacter(char16_t c)
{
    if (m_target == Target::Pdf) {
        // A glyph of the Symbol font; the pen moves on by its width.
        float x = float(m_pen.CurrentX), y = float(m_pen.CurrentY);
        m_unicode->PrintPDFSymbol(symbolFontCode(c), m_fontSize, x, y);
        m_pen.CurrentX = x;
        return;
    }
    const QString ch(QChar{c});
    const double w = m_surface->TextExtentPixels(ch);
    // The glyph is placed on whole pixels, with halves going to the even one, just as Print places
    // its text, so a sign and the words beside it line up. TextOutPixels leaves the pen alone,
    // which is why it is moved by the glyph's width afterwards.
    m_surface->TextOutPixels(vb::roundHalfEven(m_surface->ScaleX(m_pen.CurrentX, DrawingSurface::kTwips, DrawingSurface::kPixels)),
                            vb::roundHalfEven(m_surface->ScaleY(m_pen.CurrentY, DrawingSurface::kTwips, DrawingSurface::kPixels)), ch);
    m_pen.CurrentX += m_surface->ScaleX(w, DrawingSurface::kPixels, DrawingSurface::kTwips);
}

QString CellRenderer::toleranceValue() const
{
    if (!m_sheet.m_pag.m_zrpAktZarp)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    const model::TeilBericht* tb = m_sheet.m_pag.m_zrpAktZarp->teilBericht(m_nTeil);
    if (!tb)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return tb->GetSymString(m_nRow, model::session().OtStattSoll ? QStringLiteral("ot") : QStringLiteral("sollwert"));
}

// Draws the symbol's box and strokes, then a second box with the tolerance value if there is one.
// With a value, m_t is set and the letter flags are cleared, which tells the letters and datum
// boxes that follow where they join.
void CellRenderer::drawToleranceFrame(int n)
{
    const ToleranceDrawing& d = toleranceDrawing(n);
    m_x0 = roundedInteger(m_pen.CurrentX);
    m_y0 = roundedInteger(m_pen.CurrentY);
    const double px = m_pen.CurrentX, py = m_pen.CurrentY;
    m_surface->Line(DrawingSurface::kBox, px, py + 20, px + d.frameWidth, py + 210);
    const double x0 = m_x0, y0 = m_y0;
    for (const Stroke& s : d.strokes) {
        switch (s.kind) {
        case Stroke::Line:
            m_surface->Line(DrawingSurface::kLine, x0 + s.a, y0 + s.b, x0 + s.c, y0 + s.d);
            break;
        case Stroke::Circle:
            m_surface->Circle(x0 + s.a, y0 + s.b, s.c);
            break;
        case Stroke::WhitePatch:
            erase(DrawingSurface::kFilledBox, x0 + s.a, y0 + s.b, x0 + s.c, y0 + s.d);
            break;
        }
    }
    m_pen.CurrentX = roundedInteger(x0 + d.endOffset);
    m_pen.CurrentY = y0;
    m_v = toleranceValue();
    if (m_v.isEmpty()) {
        m_e = m_m = m_p = false;
        return;
    }
    const double w = valueWidth(m_v);
    const double left = m_pen.CurrentX, top = m_pen.CurrentY;
    // The 80 twips are 50 before the text and 30 behind it. With left 1180 and w 200, right is
    // 1460, the text starts at 1230 and the pen ends at 1490, 30 behind the box.
    const double right = left + w + 80;
    m_surface->Line(DrawingSurface::kBox, left, top + 20, right, top + 210);
    m_pen.CurrentX = right - w - 30;
    m_pen.CurrentY = y0;
    m_surface->Print(m_v);
    m_pen.CurrentX = roundedInteger(right) + 30;
    m_pen.CurrentY = y0;
    m_t = true;
    m_e = m_m = m_p = false;
}

// Draws the letter's box, opens its left side where another box precedes, and puts the sign
// inside. The pen ends behind the sign and not at the box's edge, so what follows has to make up
// the difference.
void CellRenderer::drawCircledLetter(char letter)
{
    const QColor kept = m_surface->ForeColor;
    m_x0 = roundedInteger(m_pen.CurrentX);
    m_y0 = roundedInteger(m_pen.CurrentY);
    bool other1 = false, other2 = false;
    switch (letter) {
    case 'E':
        other1 = m_m, other2 = m_p;
        break;
    case 'M':
        other1 = m_e, other2 = m_p;
        break;
    default:
        other1 = m_e, other2 = m_m;
        break;
    }
    const int others = int(other1) + int(other2);
    // l shifts the box against the pen. Right after a value box the pen stands 30 twips beyond the
    // edge, so -30 lays this box onto it: pen 1490, left side 1460. After another letter the pen
    // stands behind that letter's sign, and the shift goes to the right instead.
    int l = 0;
    if (others == 2)
        l = m_t ? 70 : (m_target == Target::Printer && letter == 'P' ? 30 : 20);
    else if (others == 1)
        l = m_t ? 20 : (m_target == Target::Printer && letter == 'M' ? 20 : 10);
    else
        l = m_t ? -30 : 0;
    const double wW = boxWidth(QStringLiteral("W"));
    const double px = m_pen.CurrentX, py = m_pen.CurrentY;
    m_surface->Line(DrawingSurface::kBox, px + l, py + 20, px + l + wW + 50, py + 210);
    const int16_t xl = roundedInteger(double(m_x0) + l);
    m_pen.CurrentX = xl;
    m_pen.CurrentY = m_y0;
    // Only a box that joins another loses its left side; one standing alone keeps it. The printer
    // gets a patch 20 twips wide, from 10 before the edge to 10 behind it, and the screen a single
    // line.
    if (others > 0 || m_t) {
        if (m_target == Target::Printer)
            erase(DrawingSurface::kFilledBox, xl - 10, m_y0 + 30, xl + 10, m_y0 + 200);
        else
            erase(DrawingSurface::kLine, xl, m_y0 + 35, xl, m_y0 + 210);
        m_surface->ForeColor = kept;
        m_pen.CurrentX = m_t ? double(m_x0) : double(roundedInteger(double(m_x0) + 40));
    } else {
        m_pen.CurrentX = roundedInteger(double(m_x0) + 40);
    }
    m_pen.CurrentY = m_y0;
    // The surface turns these private-use codes into circled letters when it measures and draws
    // them. The call also moves the pen past the sign.
    drawSpecialCharacter(letter == 'E' ? char16_t(0xEB17) : letter == 'M' ? char16_t(0xEB0E) : char16_t(0xEB18));
    (letter == 'E' ? m_e : letter == 'M' ? m_m : m_p) = true;
}

void CellRenderer::drawDatumReference(const QString& segment)
{
    const int drawn = int(m_e) + int(m_m) + int(m_p);
    static constexpr int kShiftT[4] = {0, 50, 100, 150};
    static constexpr int kShift[4] = {0, 10, 20, 30};
    // The shift grows with the letters drawn, because the pen stands behind the last sign and not
    // behind its box: two letters after a value box give 100 twips, without one 20. It is applied
    // even when the segment turns out to have too few fields.
    m_pen.CurrentX += m_t ? kShiftT[drawn] : kShift[drawn];
    // The added "$" closes the last field: "Bezug$1$AB" gives four pieces, with AB at index 2,
    // while "Bezug$1" gives three and draws nothing.
    const QStringList fields = (segment + u'$').split(u'$');
    if (fields.size() <= 3)
        return;
    // The value only decides below whether a box is moved back to touch the one before. The
    // printer uses what the cell's last frame left in m_v, empty if there was none; the screen
    // reads it anew.
    if (m_target == Target::Screen)
        m_v = toleranceValue();
    m_y0 = roundedInteger(m_pen.CurrentY);
    const QString& letters = fields.at(2);
    // Returns the box's right edge, since Line and the placing of the text have moved the pen by
    // then. A moved box starts 30 twips earlier, which cancels the gap the previous box left
    // behind its edge.
    auto drawBox = [&](const QString& text, bool moved) {
        const double w = boxWidth(text);
        const double left = moved ? m_pen.CurrentX - 30 : m_pen.CurrentX;
        const double right = left + w + 80;
        m_surface->Line(DrawingSurface::kBox, left, m_pen.CurrentY + 20, right, m_pen.CurrentY + 210);
        m_pen.CurrentX = right - w - 30;
        m_pen.CurrentY = m_y0;
        m_surface->Print(text);
        return right;
    };
    // Separate boxes need the flag 1, at most three characters and no hyphen. So 1 with "AB" gives
    // two boxes, while 1 with "A-B" or "ABCD" gives one box with the whole text, as does any other
    // flag.
    if (vb::Val(fields.at(1)) == 1 && letters.size() < 4 && !letters.contains(u'-')) {
        for (qsizetype k = 0; k < letters.size(); ++k) {
            const double right = drawBox(letters.mid(k, 1), !m_v.isEmpty() || k > 0);
            m_pen.CurrentX = roundedInteger(right) + 30;
            m_pen.CurrentY = m_y0;
        }
    } else if (!letters.isEmpty()) {
        const bool moved = !m_v.isEmpty();
        const double right = drawBox(letters, moved);
        m_pen.CurrentX = roundedInteger(right) + (moved ? 30 : 60);
        m_pen.CurrentY = m_y0;
    }
}

void CellRenderer::drawSingleValue(const QString& segment)
{
    m_sheet.m_view.m_nWertZaehler = 0;
    m_sheet.m_view.m_bWertOffsetAktiv = false;
    m_x0 = penAnchor(m_pen.CurrentX);
    m_y0 = penAnchor(m_pen.CurrentY);
    // Measured values are underlined where out of tolerance.
    const bool measured = measuredColumn(sym());
    // Any other cell shows its values joined by the column's delimiter, the
    // last one's dropped: a single value (the usual cell) is the text before
    // its end mark.
    const qsizetype end = measured ? -1 : separatorIndex(segment);
    const bool single = end >= 0 && end + kValueSeparator.size() == segment.size();
    QString s = single ? segment.first(end) : withSeparator(segment, del());
    if (measured) {
        if (m_target == Target::Pdf) {
            float x = float(m_pen.CurrentX), y = float(m_pen.CurrentY);
            m_sheet.PrintUnderlinedPDF(*m_page, m_pen, s, x, y, m_fontSize);
        } else {
            // The printer's writer takes the text apart: a copy. Where the
            // pen stays, the last part need not be measured.
            QString copy = s;
            m_sheet.PrintUnderlined(*m_surface, copy, !penStays());
        }
    } else {
        // Just one delimiter is dropped: with "/" the text "1/2/" becomes "1/2".
        if (!single && !del().isEmpty() && s.endsWith(del()))
            s.chop(del().size());
        showPdf(s);
    }
    // On a PDF page the pen is placed anew for every cell: after the last
    // value it stays where the value began, and the value is not measured.
    m_pen.CurrentX = penStays() ? m_x0 : m_x0 + valueWidth(s);
    m_pen.CurrentY = m_y0;
}

// Pairs the segment's values with the column's symbols by position; the symbol decides whether a
// value is printed, left out or split. The view's m_nWertZaehler counts the values of earlier
// segments and m_nWertOffset shifts the pairing, so a list spread over several segments can go on
// where it stopped.
void CellRenderer::drawSeveralValues(const QString& segment)
{
    m_x0 = penAnchor(m_pen.CurrentX);
    m_y0 = penAnchor(m_pen.CurrentY);
    const QStringList symbols = (sym() + u'+').split(u'+');
    // The added "+" makes an empty last piece, which upper leaves out: "tol+sollwert" gives three
    // pieces and upper 2.
    const int upper = int(symbols.size()) - 1;
    // With three symbols and a count starting at 0, a first segment of one value leaves the count
    // at 1 and sets the flag. The second segment then gets offset 1, so its first value meets the
    // second symbol. This has to run before the count is raised for the present segment.
    if (upper >= m_sheet.m_view.m_nWertZaehler && m_sheet.m_view.m_bWertOffsetAktiv)
        m_sheet.m_view.m_nWertOffset = m_sheet.m_view.m_nWertZaehler;
    m_sheet.m_view.m_nWertZaehler = vb::CInt(double(m_sheet.m_view.m_nWertZaehler) + double(segment.count(kValueSeparator)));
    QString seg = segment;
    if (!seg.endsWith(kValueSeparator))
        seg += kValueSeparator;
    QStringList values = seg.split(kValueSeparator);
    values.removeLast();
    if (m_sheet.m_view.m_nWertZaehler < upper && !m_sheet.m_view.m_bWertOffsetAktiv) {
        m_sheet.m_view.m_nWertOffset = 0;
        m_sheet.m_view.m_bWertOffsetAktiv = true;
    }
    QString printText, baseText;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString& v = values.at(i);
        if (v.isEmpty())
            continue;
        // Empty values are skipped but keep their position, so the pairing of the later ones
        // holds. A value beyond the last symbol gets an empty one and is printed as it is.
        const qsizetype index = i + m_sheet.m_view.m_nWertOffset;
        const QString symbol = index >= 0 && index < upper ? symbols.at(index) : QString();
        bool print = true;
        if (symbol == u"sollwert") {
            // A value box drawn earlier in the cell stands for this value, so it is not printed
            // again.
            print = !m_t;
        } else if (symbol == u"mass") {
            m_exponentText.clear();
            for (const QChar c : v) {
                // Accepted characters go to baseText and the first refused one starts the
                // exponent. If an accepted one follows later, the exponent is given up and the
                // whole value is added to printText.
                if (!common::MessModule::TasteGanzzahl(int16_t(c.unicode()))) {
                    m_exponent = true;
                    m_exponentText += c;
                } else if (m_exponent) {
                    m_exponent = false;
                    break;
                } else {
                    baseText += c;
                }
            }
            if (m_exponent) {
                // Values collected so far go in front of the base, because base and exponent are
                // drawn first; printText then takes only what comes after them.
                baseText = printText + baseText;
                printText.clear();
                print = false;
            }
        }
        if (print)
            printText += v + kValueSeparator;
    }
    // Works on the finished text: two values 5 and 7 with the delimiter "/" turn into "5/7/" and
    // then "5/7".
    auto dropTrailingDelimiter = [&](QString& s) {
        s.replace(kValueSeparator, del());
        if (!del().isEmpty() && s.endsWith(del()))
            s.chop(del().size());
    };
    if (m_exponent && m_target == Target::Pdf) {
        baseText.replace(kValueSeparator, del());
        showPdf(baseText);
        m_pen.CurrentX = m_x0 + valueWidth(baseText);
        // y grows upwards on the page, so adding 5 points raises the exponent; the surface's
        // branch subtracts 10 twips to the same end.
        m_pen.CurrentY = m_y0 + 5;
        const double size = m_sheet.boxFontSize();
        m_unicode->SetFont(QString(), size - 4);
        showPdf(m_exponentText);
        m_unicode->SetFont(QString(), size);
        // The size is set back before this width is taken, so the exponent counts at the text's
        // size and not at the smaller one it was drawn in.
        m_pen.CurrentX = m_x0 + valueWidth(baseText + m_exponentText);
        m_pen.CurrentY = m_y0;
        dropTrailingDelimiter(printText);
        showPdf(printText);
        m_pen.CurrentX = m_x0 + valueWidth(baseText + printText + m_exponentText);
        m_pen.CurrentY = m_y0;
    } else if (m_exponent) {
        baseText.replace(kValueSeparator, del());
        m_surface->Print(baseText);
        m_pen.CurrentX = m_x0 + valueWidth(baseText) - 10;
        m_pen.CurrentY = m_y0 - 10;
        const double size = m_surface->FontSize();
        // A size of 4 or less would end at zero or below; setFontSize turns that into 1.
        m_surface->setFontSize(size - 4);
        m_surface->Print(m_exponentText);
        m_surface->setFontSize(size);
        m_pen.CurrentX = m_x0 + valueWidth(baseText + m_exponentText);
        m_pen.CurrentY = m_y0;
        dropTrailingDelimiter(printText);
        m_surface->Print(printText);
        m_pen.CurrentX = m_x0 + valueWidth(baseText + printText + m_exponentText);
        m_pen.CurrentY = m_y0;
    } else {
        dropTrailingDelimiter(printText);
        showPdf(printText);
        // Unlike drawSingleValue, this moves the pen behind the text on the PDF page even for the
        // last segment.
        m_pen.CurrentX = penStays() && m_target != Target::Pdf ? m_x0 : m_x0 + valueWidth(printText);
        m_pen.CurrentY = m_y0;
    }
}

// --- the PDF page ---------------------------------------------------------------------------

void CellRenderer::showPdf(const QString& text)
{
    if (m_target == Target::Pdf)
        m_unicode->ShowXY(text, float(m_pen.CurrentX), float(m_pen.CurrentY));
    else
        m_surface->Print(text);
}

namespace {

// Points from the lower left corner of the 9 by 9 square, with y growing upwards, so these numbers
// cannot be shared with the twip drawings above.
struct PdfStroke {
    enum Kind { Line, Circle, HalfArc } kind;
    double a, b, c, d, e;  // line (a,b)-(c,d); circle centre (a,b) radius c; half arc from (a,b) round (c,d) radius e
};

// Takes the same markers in the same order as toleranceDrawing, so a new symbol needs an entry in
// both. 2160 and 2161 share their arc and differ only in where the path starts: at its right end,
// 4.5 + 3 = 7.5, or at its left end, 4.5 - 3 = 1.5.
const std::vector<PdfStroke>& pdfStrokes(int n)
{
    using S = PdfStroke;
    static const std::array<std::vector<PdfStroke>, 14> strokes{{
        {{S::Line, 1, 2, 5.5, 2, 0}, {S::Line, 1, 2, 3, 7.5, 0}, {S::Line, 3, 7.5, 7.5, 7.5, 0}, {S::Line, 5.5, 2, 7.5, 7.5, 0}},
        {{S::Line, 2, 4.5, 7.5, 4.5, 0}},
        {{S::Circle, 4.5, 4.5, 3, 0, 0}},
        {{S::Circle, 4.5, 4.5, 1.5, 0, 0}, {S::Line, 1.2, 2, 3.2, 7.5, 0}, {S::Line, 5.5, 2, 7.5, 7.5, 0}},
        {{S::Line, 2, 2, 4, 7.5, 0}, {S::Line, 5, 2, 7, 7.5, 0}},
        {{S::Circle, 4.5, 4.5, 1.5, 0, 0}, {S::Circle, 4.5, 4.5, 3, 0, 0}},
        {{S::Line, 2.5, 6, 6.5, 6, 0}, {S::Line, 1, 4.5, 8, 4.5, 0}, {S::Line, 2.5, 3, 6.5, 3, 0}},
        {{S::Line, 4.5, 2, 4.5, 7.5, 0}, {S::Line, 2, 2, 7, 2, 0}},
        {{S::Line, 2, 2, 7, 7.5, 0}, {S::Line, 2, 2, 7, 2, 0}},
        {{S::Circle, 4.5, 4.5, 2, 0, 0}, {S::Line, 4.5, 1, 4.5, 8, 0}, {S::Line, 1, 4.5, 8, 4.5, 0}},
        {{S::HalfArc, 7.5, 3.5, 4.5, 3.5, 3}},
        {{S::HalfArc, 1.5, 3.5, 4.5, 3.5, 3}},
        {{S::Line, 2, 2, 7, 7, 0}, {S::Line, 4, 5.5, 7, 7, 0}, {S::Line, 5.5, 4, 7, 7, 0}},
        {{S::Line, 1.5, 2, 3.5, 7, 0},
         {S::Line, 2, 5, 3.5, 7, 0},
         {S::Line, 3.5, 5, 3.5, 7, 0},
         {S::Line, 5.5, 2, 7.5, 7, 0},
         {S::Line, 6, 5, 7.5, 7, 0},
         {S::Line, 7.5, 5, 7.5, 7, 0},
         {S::Line, 1.5, 2, 5.5, 2, 0}},
    }};
    return strokes.at(size_t(n - 2150));
}

}  // namespace

// Puts the square, the symbol and the value box into one path and strokes it once. The pen's y is
// the text baseline, and the boxes start 1 point below it.
void CellRenderer::drawToleranceFramePdf(int n)
{
    pdf::PdfDocument& pdf = *m_unicode->PDF();
    const double bx = m_pen.CurrentX, by = m_pen.CurrentY - 1;
    pdf.rect(bx, by, 9, 9);
    for (const PdfStroke& s : pdfStrokes(n)) {
        switch (s.kind) {
        case PdfStroke::Line:
            pdf.moveto(bx + s.a, by + s.b);
            pdf.lineto(bx + s.c, by + s.d);
            break;
        case PdfStroke::Circle:
            // The path starts at the circle's rightmost point, where an arc from 0 degrees begins,
            // so no line runs to it from the stroke before.
            pdf.moveto(bx + s.a + s.c, by + s.b);
            pdf.arc(bx + s.a, by + s.b, s.c, 0, 360);
            break;
        case PdfStroke::HalfArc:
            pdf.moveto(bx + s.a, by + s.b);
            pdf.arc(bx + s.c, by + s.d, s.e, 0, 180);
            break;
        }
    }
    m_v = toleranceValue();
    // The square and the value box are closed shapes already; closing the
    // last subpath again would turn the open arc of the line profile into a
    // half disc.
    if (m_v.isEmpty()) {
        pdf.stroke();
        m_pen.CurrentX = bx + 9;
        m_e = m_m = m_p = false;
        return;
    }
    const double w = valueWidth(m_v);
    // With bx 100 and w 20 the value box runs from 109 to 129, its text starts at 109.5 and the
    // pen ends at 129. The pen stands on the edge itself, with no gap as on the surface, so the
    // next box joins without a shift.
    pdf.rect(bx + 9, by, w, 9);
    pdf.stroke();
    m_unicode->ShowXY(m_v, float(bx + 9.5), float(m_pen.CurrentY));
    m_pen.CurrentX = bx + 9 + w;
    m_t = true;
    m_e = m_m = m_p = false;
}

void CellRenderer::drawCircledLetterPdf(char letter)
{
    pdf::PdfDocument& pdf = *m_unicode->PDF();
    const double bx = m_pen.CurrentX, by = m_pen.CurrentY - 1;
    pdf.rect(bx, by, 9, 9);
    pdf.moveto(bx + 7.5, by + 4.5);
    pdf.arc(bx + 4.5, by + 4.5, 3, 0, 360);
    pdf.closepath();
    pdf.stroke();
    // As on the surface, a box that follows a value box or another letter loses its left side. The
    // white line runs from 0.5 to 8.5 points, which spares the corners.
    const bool others = letter == 'E' ? (m_m || m_p) : letter == 'M' ? (m_e || m_p) : (m_e || m_m);
    if (others || m_t) {
        pdf.setcolor(QStringLiteral("both"), QStringLiteral("rgb"), 1, 1, 1, 1);
        pdf.moveto(bx, by + 0.5);
        pdf.lineto(bx, by + 8.5);
        pdf.stroke();
        pdf.setcolor(QStringLiteral("both"), QStringLiteral("rgb"), 0, 0, 1, 0);
    }
    const int font = pdf.findfont(m_sheet.m_view.m_sFont, QStringLiteral("winansi"), 0);
    pdf.setfont(font, 5);
    pdf.show_xy(QString(QLatin1Char(letter)), bx + 2.5, m_pen.CurrentY + 2);
    m_pen.CurrentX = bx + 9;
    pdf.setfont(font, m_fontSize);
    (letter == 'E' ? m_e : letter == 'M' ? m_m : m_p) = true;
}

void CellRenderer::drawDatumReferencePdf(const QString& segment)
{
    const QStringList fields = (segment + u'$').split(u'$');
    if (fields.size() <= 3)
        return;
    pdf::PdfDocument& pdf = *m_unicode->PDF();
    const QString& letters = fields.at(2);
    // The box is just as wide as its text and the pen ends on its right side, so neighbouring
    // boxes share an edge.
    auto drawBox = [&](const QString& t) {
        const double w = valueWidth(t);
        pdf.rect(m_pen.CurrentX, m_pen.CurrentY - 1, w, 9);
        pdf.stroke();
        m_unicode->ShowXY(t, float(m_pen.CurrentX), float(m_pen.CurrentY));
        m_pen.CurrentX += w;
    };
    // The surface's rule for separate boxes applies here too, so the two conditions have to change
    // together.
    if (vb::Val(fields.at(1)) == 1 && letters.size() < 4 && !letters.contains(u'-')) {
        for (qsizetype k = 0; k < letters.size(); ++k)
            drawBox(letters.mid(k, 1));
    } else if (!letters.isEmpty()) {
        drawBox(letters);
    }
}

}  // namespace zarp::printform
