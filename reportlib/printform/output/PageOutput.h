#pragma once

#include "reportlib/printform/layout/CellLayout.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zarp::printform {

class CPDFUnicode;
class DrawingSurface;
class FrmPosi;
struct HeadFieldItem;
class PdfPage;
class PdfPen;
class PrinterJob;
class PrintForm;
struct ProcessCell;
struct RowCells;

/// The page loop of a form sheet on paper and in PDF: background, head
/// fields, characteristic rows and logos of the current page. One loop; the
/// two targets differ in where positions go (the printer's mapping, or
/// points with y up), how texts are drawn and what the background is.
class PageOutput {
public:
    /// The printer page (PrintForm.PrintForm).
    PageOutput(PrintForm& sheet, PrinterJob& printer);
    /// The PDF page (PrintForm.MakePDF).
    PageOutput(PrintForm& sheet, CPDFUnicode& unicode);

    /// Draws the page; a failure goes to the caller after the sheet's zoom
    /// is put back.
    void printPage(bool bMitForm);
    /// Begins, draws and ends one PDF page; false when it was left empty
    /// (the message has been shown).
    bool makePdfPage();

private:
    struct KeepZoom;
    bool pdf() const { return m_unicode != nullptr; }
    void continuationSwitchPrinter();
    bool pdfBackground();
    bool drawTemplate(const QString& picturePath);
    bool drawTemplateFile(const QString& file);
    void paintFormPicture();
    void headFields(bool buyer);
    void drawRows(bool buyer);
    void drawRow(bool buyer, int16_t t, int16_t r, bool continued, const QString& type);
    void drawCell(bool buyer, int16_t l, const FrmPosi& pos, const QString& cellText, int16_t t, int16_t r, const QString& sep,
                  RowCells& row, const QString& type);
    /// Positions of the target for form units.
    double targetX(double formX) const;
    double targetY(double formY) const;
    /// A picture of the tolerance image list for a cell whose top left is
    /// at (formX, formY).
    void drawListPicture(const ProcessCell& cell, double formX, double formY);
    void drawCellLine(double formX, double formY, const QString& line, int16_t t, int16_t r, const QString& sym, const QString& sep);
    void drawUnderlinedLine(double formX, double formY, const QString& line, int16_t t, int16_t r, const QString& sym, const QString& sep);
    /// The head-field font of the target (the printer's font, or the PDF
    /// text object's).
    void setHeadFont(const QString& name, double size, bool bold);
    /// One head-field text at its place, unless that lies above the page.
    void showHeadText(const HeadFieldItem& item);

    PrintForm& m_sheet;
    PrinterJob* m_printer = nullptr;
    CPDFUnicode* m_unicode = nullptr;
    PdfPage* m_page = nullptr;
    PdfPen* m_pen = nullptr;
    int16_t m_rowLine = 0;
    /// The lines of the cell being drawn, one list for all cells of the page.
    std::vector<PlacedLine> m_cellLines;
    /// PDF text size of the cell being drawn.
    double m_cellFontSize = 0;
    bool m_printed = false;
    bool m_rowsEnded = false;
};

}  // namespace zarp::printform
