/*
 * Puts the layout's texts and pictures on a PDF page by handing each call to the shared Unicode
 * text object or to the PDF document behind it. The font chosen through SetFont lives in that text
 * object, so ShowXY and StringWidth use whatever was selected last. The pen measures through the
 * sheet instead.
 */
#include "reportlib/printform/output/PdfPage.h"

#include "platform/pdf/PdfDocument.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/CPDFUnicode.h"

namespace zarp::printform {

void PdfPage::SetFont(const QString& name, const QString& encoding, double size)
{
    if (encoding.isEmpty()) {
        m_unicode.SetFont(name, size);
        return;
    }
    // "Courier-Bold" and the like: the family and boldness of that name.
    const bool bold = name.contains(QStringLiteral("Bold"), Qt::CaseInsensitive);
    QString family = name;
    // "Courier-Bold" becomes the family "Courier" with bold true; a name without a dash, or
    // starting with one, is kept whole.
    if (const qsizetype dash = family.indexOf(u'-'); dash > 0)
        family = family.left(dash);
    m_unicode.SetFont(family, size, bold);
}

void PdfPage::ShowXY(const QString& text, double x, double y) { m_unicode.ShowXY(text, float(x), float(y)); }

double PdfPage::StringWidth(const QString& text, double size) const
{
    pdf::PdfDocument* pdf = m_unicode.PDF();
    if (!pdf)
        return 0;
    // Measured in the current family and style, nothing of the page changed.
    auto& u = const_cast<CPDFUnicode&>(m_unicode);
    return u.StringWidth(text, u.FontName(), u.Bold(), u.Italic(), float(size), 0, true);
}

void PdfPage::SetUnderline(bool on)
{
    if (pdf::PdfDocument* pdf = m_unicode.PDF())
        pdf->set_parameter(QStringLiteral("underline"), on ? QStringLiteral("true") : QStringLiteral("false"));
}

void PdfPage::FitImage(const QImage& picture, double x, double y, double width, double height)
{
    pdf::PdfDocument* pdf = m_unicode.PDF();
    if (!pdf || picture.isNull() || width <= 0 || height <= 0)
        return;
    const int image = pdf->open_image(picture);
    // The smaller ratio keeps the proportions and fits both sides: 200 x 100 pixels in a 50 x 50
    // box give min(0.25, 0.5) = 0.25.
    const double scale = std::min(width / picture.width(), height / picture.height());
    pdf->place_image(image, x, y, scale);
    pdf->close_image(image);
}

double PdfPen::TextWidth(const QString& text) const { return m_sheet.TextWidth(text); }

}  // namespace zarp::printform
