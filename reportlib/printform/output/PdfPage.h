#pragma once

#include "reportlib/printform/layout/FormTarget.h"

namespace zarp::printform {

class CPDFUnicode;
class PrintForm;

/// The current PDF page as the sheet's layout members write on it: every
/// text goes through the Unicode text object, so no character is lost to an
/// 8-bit encoding (a writer font asked for by name and encoding selects the
/// same family and boldness there).
class PdfPage : public FormPdfPage {
public:
    explicit PdfPage(CPDFUnicode& unicode) : m_unicode(unicode) {}

    void SetFont(const QString& name, const QString& encoding, double size) override;
    void ShowXY(const QString& text, double x, double y) override;
    double StringWidth(const QString& text, double size) const override;
    void SetUnderline(bool on) override;
    void FitImage(const QImage& picture, double x, double y, double width, double height) override;

private:
    CPDFUnicode& m_unicode;
};

/// The measuring picture box of the PDF output: it draws nothing, measures
/// in the sheet's box font and keeps the pen.
class PdfPen : public FormTextTarget {
public:
    explicit PdfPen(PrintForm& sheet) : m_sheet(sheet) {}
    double TextWidth(const QString& text) const override;
    void Print(const QString&) override {}
    void PaintPicture(const QImage&, double, double, double, double) override {}

private:
    PrintForm& m_sheet;
};

}  // namespace zarp::printform
