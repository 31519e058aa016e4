#pragma once

#include <QString>

#include <cstdint>

namespace zarp::printform {

class CPDFUnicode;
class DrawingSurface;
class FormPdfPage;
class FormTextTarget;
class PrintForm;

/// Draws one wrapped line of one grid cell of a form page: plain text, the
/// special-character markers, the geometric tolerance frames with their value
/// boxes, the circled modifier letters, datum references and multi-value
/// columns. One grammar for every target; the targets differ only where
/// `Target` says (widths, the circled-letter frames, when a datum reference
/// reads the tolerance value).
class CellRenderer {
public:
    enum class Target { Printer, Screen, Pdf };

    /// surface: where the cell is drawn; the sheet supplies the report, its
    /// multi-value state and, on the printer, the picture box's measuring.
    CellRenderer(PrintForm& sheet, DrawingSurface& surface, Target target);
    /// The current PDF page: frames and letters are paths and texts of the
    /// writer, texts go through the Unicode text object; the pen (in points,
    /// y up) lives in `pen`, every width is the sheet's picture-box width;
    /// fontSize: the cell's text size (a cell fitted by size has its own).
    CellRenderer(PrintForm& sheet, CPDFUnicode& unicode, FormPdfPage& page, FormTextTarget& pen, double fontSize);

    /// Draws sText from (x, y) twips of the surface and leaves the pen behind
    /// the last thing drawn. Positions beyond 32767 twips fail (error 6).
    void DrawCell(int16_t x, int16_t y, const QString& sText, int16_t nTeil, int16_t nRow, const QString& sSym, const QString& sDel);
    /// Whether the pen moves on behind the last value of a cell (so by
    /// default): a page's paint places it anew for every cell, so it spares
    /// measuring the value and the pen stays where the value began.
    void setPenMovesPastCell(bool moves) { m_penMovesPastCell = moves; }
    /// The same on the PDF page from (x, y) points, y the baseline.
    void DrawCellPdf(float x, float y, const QString& sText, int16_t nTeil, int16_t nRow, const QString& sSym, const QString& sDel);

    /// The special-character code of a segment (0 when it is none).
    static char16_t specialCharacter(const QString& segment);
    /// The tolerance-symbol text number of a segment (0 when it is none).
    static int toleranceSymbol(const QString& segment);
    /// The same for a marker's text number.
    static int toleranceSymbolOf(int marker);
    /// The Symbol font's code of a special character (0 when it is none).
    static uint8_t symbolFontCode(char16_t c);

private:
    void drawSegments(double x, double y, const QString& sText, int16_t nTeil, int16_t nRow, const QString& sSym, const QString& sDel);
    void drawToleranceFramePdf(int n);
    void drawCircledLetterPdf(char letter);
    void drawDatumReferencePdf(const QString& segment);
    void showPdf(const QString& text);
    void drawSpecialCharacter(char16_t c);
    void drawToleranceFrame(int n);
    void drawCircledLetter(char letter);
    void drawDatumReference(const QString& segment);
    void drawSingleValue(const QString& segment);
    void drawSeveralValues(const QString& segment);
    QString toleranceValue() const;
    /// Widths: of values on the target, of the circled-letter "W" and the
    /// datum letters on the picture box.
    double valueWidth(const QString& text) const;
    double boxWidth(const QString& text) const;
    void erase(int flags, double x1, double y1, double x2, double y2);
    /// Where a text segment starts: the pen, in the target's own precision.
    double penAnchor(double v) const;

    PrintForm& m_sheet;
    DrawingSurface* m_surface = nullptr;
    FormTextTarget& m_pen;
    CPDFUnicode* m_unicode = nullptr;
    FormPdfPage* m_page = nullptr;
    Target m_target;
    double m_fontSize = 0;  ///< PDF text size

    // Per call.
    int16_t m_nTeil = 0;
    int16_t m_nRow = 0;
    // The column's symbols and delimiter, the caller's for the call.
    const QString* m_sSym = nullptr;
    const QString* m_sDel = nullptr;
    const QString& sym() const { return *m_sSym; }
    const QString& del() const { return *m_sDel; }
    bool m_e = false, m_m = false, m_p = false, m_t = false;
    QString m_v;
    double m_x0 = 0, m_y0 = 0;
    bool m_exponent = false;
    bool m_lastSegment = false;  ///< the segment drawn is the cell's last
    bool m_penMovesPastCell = true;
    /// The pen stays where the value drawn began.
    bool penStays() const { return m_lastSegment && (m_target == Target::Pdf || !m_penMovesPastCell); }
    QString m_exponentText;
};

}  // namespace zarp::printform
