// Long head-field texts shrunk into their boxes, bracketed parts of cell
// texts underlined, and the signer's picture beside the signature fields.
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/layout/SheetText.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "common/MessModuleDocuments.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ReportSession.h"

#include <QDir>

namespace zarp::printform {

namespace {

const QString kDrawCrLf = QStringLiteral("\r\n");

QString withoutSeparators(QString s)
{
    // Most parts of a value line hold none: kept without a copy then.
    if (separatorIndex(s) >= 0)
        s.remove(kValueSeparator);
    return s;
}

}  // namespace

// --- fitting a text into a field box ---------------------------------------------------

void PrintForm::FitFieldText(const QString& sSym, const FrmPosi& pos, QString& sText, int16_t nTarget, FormTextTarget* surface,
                             FormPdfPage* pdf)
{
    // Line breaks as the report files keep them (VT FF) become CR LF.
    sText.replace(QStringLiteral("\x0b\x0c"), kDrawCrLf);
    const int32_t w = nTarget == kFitScreen ? vb::CLng(pos.lngWidth * m_view.m_dblZoom) : pos.lngWidth;
    // Rows of the box and the total width of the first fit.
    const bool hasMaxRows = !pos.MaxRows.isEmpty();
    int r = 0;
    bool flattened = false;
    int c = int(sText.count(kDrawCrLf));
    double total = 0;
    auto flatten = [&] {
        sText.replace(kDrawCrLf, QStringLiteral(" "));
        c = 0;
    };
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    if (hasMaxRows) {
        const auto rows = vb::parseLocaleNumber(pos.MaxRows);
        if (!rows)
            throw vb::VbError(13, QStringLiteral("Type mismatch"));
        r = vb::CInt(*rows);
        if (r <= c) {
            flatten();
            flattened = true;
        }
        total = double(r - c) * w;
    } else if (sSym.contains(QStringLiteral("bemerkung_a")) || sSym.contains(QStringLiteral("bemerkung_l"))) {
        if (c >= 4)
            flatten();
        total = double(4 - c) * w;
    } else if (sSym.contains(QStringLiteral("sup_sourcing1")) || sSym.contains(QStringLiteral("sup_sourcing2"))) {
        const bool qs9000 = foundation::lib<foundation::ReportTypeSettings>().AktBerTyp.toLower().startsWith(QStringLiteral("qs9000"));
        if (qs9000 ? c >= 7 : c >= 4)
            flatten();
        total = double(8 - c) * w;
    } else if (sSym.contains(QStringLiteral("l_bem1"))) {
        if (lib.g_bFolgeblatt) {
            if (c >= 2)
                flatten();
            total = double(2 - c) * w;
        } else {
            total = w;
        }
    } else {
        total = 2.0 * w;
    }
    // First fit: the whole text on one line within the total width.
    double size = m_boxFontSize;
    int32_t shift = 0;
    while (TextWidth(sText) > total) {
        size -= 1;
        shift += 7;
        setBoxFontSize(size);
        if (size < 3)
            break;
    }
    // Second fit: wrapped into at most r rows.
    if (hasMaxRows && size >= 3) {
        for (;;) {
            int rows = 0;
            QString rest = sText;
            while (!rest.isEmpty()) {
                QString head = rest;
                WrapTextMode(head, rest, w, flattened ? 2 : 1);
                ++rows;
            }
            if (rows <= r)
                break;
            size -= 1;
            shift += 7;
            setBoxFontSize(size);
            if (size < 3)
                break;
        }
    }
    if (nTarget == kFitPrinter && surface) {
        QFont f(m_boxFont.family());
        f.setPointSizeF(std::max(m_boxFontSize - 1, 1.0));
        f.setBold(m_boxFont.bold());
        surface->Font = f;
    } else if (nTarget == kFitPdf) {
        if (!pdf)
            throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
        if (m_boxFont.bold())
            pdf->SetFont(QStringLiteral("Courier-Bold"), QStringLiteral("builtin"), m_boxFontSize);
        else
            pdf->SetFont(m_boxFont.family(), QStringLiteral("winansi"), m_boxFontSize);
    } else if (surface) {
        QFont f = m_boxFont;
        f.setPointSizeF(std::max(m_boxFontSize, 1.0));
        surface->Font = f;
    }
    if (nTarget != kFitPdf && !surface)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    const int32_t rowHeight = (lib.g_bFolgeblatt && m_pag.m_nTeilNr > 0) ? m_pag.m_lngDeltaY - 95
                              : m_pag.m_lngDeltaYBem >= 1                 ? m_pag.m_lngDeltaYBem
                                                                    : m_pag.m_lngDeltaY;
    int n = 0;
    QString rest = sText;
    while (!rest.isEmpty()) {
        QString head = rest;
        const int16_t mode = (!hasMaxRows || (!flattened && r - 1 > n)) ? 1 : 2;
        WrapTextMode(head, rest, w, mode);
        const double formY = double(n) * rowHeight + pos.lngYp;
        if (nTarget == kFitScreen) {
            const double y = formY * m_view.m_dblZoom + ScrollOffset() + shift;
            if (y >= 0) {
                surface->CurrentX = pos.lngPos * m_view.m_dblZoom + XOffset();
                surface->CurrentY = y;
                surface->Print(head);
            }
        } else if (nTarget == kFitPrinter) {
            const int32_t y = MapY(vb::CLng(formY + shift));
            if (y >= 0) {
                surface->CurrentX = MapX(pos.lngPos);
                surface->CurrentY = y;
                surface->Print(head);
            }
        } else {
            const double y = formY + shift;
            if (y >= 0)
                pdf->ShowXY(head, pos.lngPos / 20.0, m_def.pdfPageHeight() - y / 20.0 - 7);
        }
        if (!rest.isEmpty())
            ++n;
    }
}

// --- underlined text ---------------------------------------------------------------------

void PrintForm::PrintUnderlined(FormTextTarget& box, QString& sText, bool penPastText)
{
    const double lineY = vb::CLng(box.CurrentY);
    // A part is measured once another follows it (or the pen is to end past
    // the text); without penPastText an empty last part, as after a closing
    // "]", draws nothing and leaves the value before it unmeasured.
    double partX = 0;
    QString partShown;
    bool unmeasured = false;
    auto moveOn = [&] {
        if (unmeasured)
            box.CurrentX = partX + box.TextWidth(partShown);
        unmeasured = false;
    };
    auto printPart = [&](const QString& part, bool last = false) {
        const QString shown = withoutSeparators(part);
        if (last && !penPastText && shown.isEmpty())
            return;
        moveOn();
        partX = vb::CLng(box.CurrentX);
        box.CurrentY = lineY;
        box.Print(shown);
        box.CurrentX = partX;
        partShown = shown;
        unmeasured = true;
        if (last && penPastText)
            moveOn();
    };
    if (m_view.m_bTextZeile) {
        const QString trimmed = vb::Trim(sText);
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']') && trimmed.size() >= 2)
            sText = vb::Trim(trimmed.mid(1, trimmed.size() - 2));
    } else {
        for (;;) {
            const qsizetype open = sText.indexOf(u'[');
            if (open >= 0) {
                box.Font.setUnderline(false);
                printPart(sText.left(open));
                box.Font.setUnderline(true);
                sText = sText.mid(open + 1);
            }
            const qsizetype close = sText.indexOf(u']');
            if (close < 0)
                break;
            printPart(sText.left(close));
            box.Font.setUnderline(false);
            sText = sText.mid(close + 1);
        }
    }
    printPart(sText, true);
    sText.clear();
    box.CurrentY = lineY;
}

void PrintForm::PrintUnderlinedPDF(FormPdfPage& pdf, FormTextTarget& scratch, const QString& sText, float& x, float& y, double fontSize)
{
    pdf.SetFont(m_view.m_sFont, QString(), fontSize);
    double runX = x;
    const double lineY = vb::CLng(y);
    if (m_view.m_bTextZeile) {
        pdf.ShowXY(withoutSeparators(sText), x, y);
    } else {
        // The parts are read where they stand in the text; the last part
        // moves nothing on: it is not measured.
        qsizetype from = 0;
        auto showPart = [&](qsizetype end, bool last = false) {
            const QString shown = withoutSeparators(sText.mid(from, end - from));
            pdf.ShowXY(shown, runX, lineY);
            if (!last)
                runX += pdf.StringWidth(shown, fontSize);
        };
        for (;;) {
            const qsizetype open = sText.indexOf(u'[', from);
            if (open >= 0) {
                pdf.SetUnderline(false);
                showPart(open);
                pdf.SetUnderline(true);
                from = open + 1;
            }
            const qsizetype close = sText.indexOf(u']', from);
            if (close < 0)
                break;
            showPart(close);
            pdf.SetUnderline(false);
            from = close + 1;
            x = float(runX);
            y = float(lineY);
        }
        showPart(sText.size(), true);
    }
    scratch.CurrentY = lineY;
}

// --- signature field ------------------------------------------------------------------------

void PrintForm::DrawSignatureField(const QString& sSym, int16_t nTarget, FormTextTarget& surface, FormPdfPage* pdf)
{
    QString key;
    bool dateField = false;
    if (sSym == u"l_name_unter") {
        key = QStringLiteral("l_zch");
    } else if (sSym.startsWith(QStringLiteral("l_datum_"))) {
        key.reserve(5 + sSym.size() - 7);
        key.append(QLatin1StringView("l_zch")).append(QStringView(sSym).sliced(7));
        dateField = true;
    } else {
        return;
    }
    if (!m_pag.m_zrpAktZarp)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    const QString sign = m_pag.m_zrpAktZarp->VariSym(key);
    if (sign.isEmpty())
        return;
    // The host's entry alone decides: its sign or its second sign is the
    // one the cover holds; the history and the other fields play no part.
    const QStringList fields = model::session().Unterschriften[0].split(u'^');
    const bool matches = (fields.size() >= 2 && fields.at(0) == sign) || (fields.size() >= 3 && fields.at(2) == sign);
    if (!matches || fields.at(1).isEmpty())
        return;
    // The entry names the picture file wherever the host keeps it.
    const QImage picture = common::MessModule::BildLaden(fields.at(1));
    if (picture.isNull())
        return;
    const double dx = dateField ? 2000 : 0;
    const double dy = dateField ? -300 : -250;
    constexpr double kWidth = 2300, kHeight = 500;
    if (nTarget == kSignScreen) {
        surface.PaintPicture(picture, surface.CurrentX + dx * m_view.m_dblZoom, surface.CurrentY + dy * m_view.m_dblZoom, kWidth * m_view.m_dblZoom,
                             kHeight * m_view.m_dblZoom);
    } else if (nTarget == kSignPrinter) {
        surface.PaintPicture(picture, MapX(vb::CLng(surface.CurrentX + dx)), MapY(vb::CLng(surface.CurrentY + dy)), MapX(2300), MapY(500));
    } else if (nTarget == kSignPdf) {
        if (!pdf)
            throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
        // Points from the page's bottom to its lower left corner, at the
        // place the printer draws it (a text's 7 points are its baseline,
        // which a picture does not have).
        const double left = surface.CurrentX + dx;
        const double top = surface.CurrentY + dy;
        pdf->FitImage(picture, left / 20.0, m_def.pdfPageHeight() - (top + kHeight) / 20.0, kWidth / 20.0, kHeight / 20.0);
    }
}

}  // namespace zarp::printform
