// The printed and the PDF form page: one page loop, two targets.
#include "reportlib/printform/layout/SheetText.h"
#include "reportlib/printform/output/PageOutput.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/PageSwitches.h"
#include "common/MessModuleDocuments.h"
#include "common/MessModuleValues.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/HeadFieldLayout.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/output/CForm2PDF.h"
#include "reportlib/printform/output/CPDFUnicode.h"
#include "reportlib/printform/output/CellRenderer.h"
#include "reportlib/printform/output/DrawingSurface.h"
#include "reportlib/printform/output/PdfPage.h"
#include "reportlib/printform/output/PrinterJob.h"
#include "reportlib/printform/output/ToleranceImageList.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zarp::printform {

namespace {

/// Below this size a text that does not fit is printed as it is.
constexpr double kMinimumFontSize = 3;

/// The continuation sheet's grid on the printed and the PDF page: taller
/// and higher by the definition's offsets, with the first sheet's grid kept
/// to come back to.
void toContinuationGrid(FormPagination& p, const FormDefinition& d)
{
    // Both values are kept before the lines below change them. The callers come here only while
    // m_bZusatzFormGeladen is false; a second call would keep the continuation grid in place of
    // the first sheet's.
    p.m_dblSaveScrollTop = p.m_lngScrollTop;
    p.m_dblSaveScrollHeight = p.m_lngScrollHeight;
    // With a height of 6000, an offset of 900 and a row height of 300, the grid grows to 6900 and
    // m_nAnzLines becomes 6900 / 300 = 23 instead of 20.
    p.m_lngScrollHeight = vb::CLng(p.m_lngScrollHeight + d.m_dblDsYOffset);
    // m_dblDsXOffset acts on the vertical position here: a positive value moves the top of the
    // grid up.
    p.m_lngScrollTop = vb::CLng(p.m_lngScrollTop - d.m_dblDsXOffset);
    p.m_bZusatzFormGeladen = true;
    // Needs the new height, so it comes after the change above; the row height stays the same on
    // both sheets.
    p.m_nAnzLines = vb::CInt(double(p.m_lngScrollHeight) / double(p.m_lngDeltaY));
}

/// Back to the first sheet's grid that was kept.
void toFirstGrid(FormPagination& p)
{
    // A kept value of 0 counts as nothing kept, and the current height stays; the top below
    // follows the same rule.
    if (p.m_dblSaveScrollHeight != 0)
        p.m_lngScrollHeight = vb::CLng(p.m_dblSaveScrollHeight);
    if (p.m_dblSaveScrollTop != 0)
        p.m_lngScrollTop = vb::CLng(p.m_dblSaveScrollTop);
    p.m_nAnzLines = vb::CInt(double(p.m_lngScrollHeight) / double(p.m_lngDeltaY));
    p.m_bZusatzFormGeladen = false;
}

/// The row ends (a value that cannot be rounded was reported).
struct RowEnd {};

/// The XML template of a picture path: the file name in lower case with
/// ".xml" for its picture extension, in the picture's folder (matched
/// without regard to case, as the names were written on Windows); whether
/// it exists goes to `found`.
QString templateOf(const QString& picturePath, bool* found = nullptr)
{
    // Set before the early return, so the caller gets a defined answer for an empty path too.
    if (found)
        *found = false;
    if (picturePath.isEmpty())
        return {};
    const QFileInfo info(QString(picturePath).replace(u'\\', u'/'));
    QString name = info.fileName().toLower();
    // Only the last extension goes: "Forms\Blatt1.a.BMP" gives "Forms/blatt1.a.xml". A name
    // without a dot just gets ".xml" added.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    name += QStringLiteral(".xml");
    const QDir dir = info.dir();
    QString path = dir.filePath(name);
    // The lower-case name is tried directly first; the folder is listed only when that misses,
    // which matters on file systems that tell case apart. A match returns the name as it is
    // spelled on disk, and without one the lower-case path is returned with found left false.
    bool exists = QFileInfo::exists(path);
    if (!exists) {
        for (const QString& entry : dir.entryList(QDir::Files)) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                path = dir.filePath(entry);
                exists = true;
                break;
            }
        }
    }
    if (found)
        *found = exists;
    return path;
}

/// templateOf, asked once per PDF file: every page of a form draws the
/// same template, and a file would otherwise ask the file system on each.
QString templateOf(CPDFUnicode& unicode, const QString& picturePath, bool* found = nullptr)
{
    // The key is the picture path exactly as given, so two spellings of one file are two entries.
    // A miss is stored as well: a template that appears later is not noticed as long as the entry
    // lives.
    auto& known = unicode.templateFiles();
    auto it = known.constFind(picturePath);
    if (it == known.cend()) {
        CPDFUnicode::TemplateFile file;
        file.path = templateOf(picturePath, &file.found);
        it = known.insert(picturePath, file);
    }
    if (found)
        *found = it->found;
    return it->path;
}

}  // namespace

/// The sheet's zoom comes back on every way out of a page (a pagination
/// the page starts may set the zoom it began with).
struct PageOutput::KeepZoom {
    PrintForm& sheet;
    // Read from the sheet while the struct is built, so `sheet` has to stay declared before it.
    double zoom = sheet.m_view.m_dblZoom;
    ~KeepZoom() { sheet.m_view.m_dblZoom = zoom; }
};

// The job is held by pointer and has to outlive this object; the branches for the printer reach
// the page through its surface().
PageOutput::PageOutput(PrintForm& sheet, PrinterJob& printer) : m_sheet(sheet), m_printer(&printer) {}

// With this target the drawing methods also need m_page and m_pen, which makePdfPage sets for the
// length of one page.
PageOutput::PageOutput(PrintForm& sheet, CPDFUnicode& unicode) : m_sheet(sheet), m_unicode(&unicode) {}

// A point is 20 twips, so a form x of 1440 lands at 72 points. The printer position is rounded to
// a whole number before MapX converts it.
double PageOutput::targetX(double formX) const { return pdf() ? formX / 20.0 : double(m_sheet.MapX(vb::CLng(formX))); }

double PageOutput::targetY(double formY) const
{
    // PDF pages count y upwards from the bottom edge, so the form's y is subtracted from the page
    // height, with a fixed 7 points more. On a page 842 points high a form y of 1440 gives 842 -
    // 72 - 7 = 763.
    return pdf() ? double(m_sheet.m_def.pdfPageHeight()) - formY / 20.0 - 7 : double(m_sheet.MapY(vb::CLng(formY)));
}

// --- the printer page ---------------------------------------------------------------------------

void PageOutput::continuationSwitchPrinter()
{
    PrintForm& s = m_sheet;
    if (!foundation::lib<foundation::PageSwitches>().g_bFolgeblatt)
        return;
    // The loaded flag makes the switch happen once: pages 3, 4 and so on find it set and do not
    // shift the grid again. Going back to page 1 takes the other branch and clears it.
    if (s.m_pag.m_nAktPage > 1 && !s.m_pag.m_bZusatzFormGeladen) {
        s.m_pag.m_sPrintForm = s.m_def.m_sZusatzForm;
        toContinuationGrid(s.m_pag, s.m_def);
        // The rows are placed only after the grid has its new top and line count, starting one
        // past m_iMerkmalZweiteSeite.
        s.LocFormular(int16_t(s.m_pag.m_iMerkmalZweiteSeite + 1));
    } else if (s.m_pag.m_nAktPage <= 1 && s.m_pag.m_bZusatzFormGeladen) {
        s.m_pag.m_sPrintForm = s.m_def.m_sErstForm;
        toFirstGrid(s.m_pag);
        s.LocFormular(0);
    }
}

void PageOutput::paintFormPicture()
{
    PrintForm& s = m_sheet;
    DrawingSurface& p = m_printer->surface();
    // The slashes are turned only for the extension test and the drawing lookup; BildLaden below
    // gets the path as it was stored.
    const QString path = QString(s.m_pag.m_sPrintForm).replace(u'\\', u'/');
    // The SVG renderer draws straight on the painter, so its rectangle has to be in device pixels,
    // while PaintPicture below takes the same area in twips.
    const QRectF area(p.ScaleX(m_printer->ScaleLeft(), DrawingSurface::kTwips, DrawingSurface::kPixels),
                      p.ScaleY(m_printer->ScaleTop(), DrawingSurface::kTwips, DrawingSurface::kPixels),
                      p.ScaleX(m_printer->ScaleWidth(), DrawingSurface::kTwips, DrawingSurface::kPixels),
                      p.ScaleY(m_printer->ScaleHeight(), DrawingSurface::kTwips, DrawingSurface::kPixels));
    // A drawing goes to the printer as a drawing.
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        // When the job returns no drawing for the path, the code goes on and tries to load the
        // file as an image.
        if (QSvgRenderer* drawing = m_printer->formDrawing(path)) {
            drawing->render(&p.painter(), area);
            return;
        }
    }
    // Without a form path the picture already held by the view is used. If no picture results, the
    // error leaves printPage before its NewPage call.
    const QImage picture = path.isEmpty() ? s.m_view.m_picForm : common::MessModule::BildLaden(s.m_pag.m_sPrintForm);
    if (picture.isNull())
        throw vb::VbError(481, QStringLiteral("Invalid picture"));
    p.PaintPicture(picture, m_printer->ScaleLeft(), m_printer->ScaleTop(), m_printer->ScaleWidth(), m_printer->ScaleHeight());
}

// Sets up orientation, scale and fonts, then paints form picture, head fields, rows and logos in
// that order, so later items lie over earlier ones. Zoom and orientation are put back on return
// and on an exception; the font name and offsets set in the view remain.
void PageOutput::printPage(bool bMitForm)
{
    PrintForm& s = m_sheet;
    const auto& lib = foundation::lib<foundation::HostModes>();
    KeepZoom keep{s};
    const int16_t keptOrientation = m_printer->orientation();
    struct KeepOrientation {
        PrinterJob& job;
        int16_t o;
        ~KeepOrientation()
        {
            // The destructor may run while another exception is under way, and one escaping from
            // it would end the program, so a failure to restore the orientation is dropped.
            try {
                job.setOrientation(o);
            } catch (const std::exception&) {
            }
        }
    } keepOrientation{*m_printer, keptOrientation};
    continuationSwitchPrinter();
    // Has to come before surface(), which opens the page, and before the width and height are read
    // for the scale.
    m_printer->setOrientation(s.m_def.m_nFormat);
    // The replacement is written to the view itself, so it also holds for later pages and for
    // anything else that reads m_sFont.
    if (s.m_view.m_sFont.isEmpty() || s.m_view.m_sFont.toUpper() == u"COURIER")
        s.m_view.m_sFont = QStringLiteral("Arial");
    s.SetupPrinterScale(m_printer->ScaleWidth(), m_printer->ScaleHeight());
    s.m_view.m_lngXOffset = 0;
    s.m_view.m_lngScrollOffset = 0;
    DrawingSurface& p = m_printer->surface();  // opens the page
    // Two fonts are kept in step: setHeadFont sets the one that draws on the page, setBoxFont the
    // one on the sheet that texts are measured with.
    setHeadFont(s.m_view.m_sFont, s.m_def.m_dblFontSize, false);
    s.setBoxFont(s.m_view.m_sFont, s.m_def.m_dblFontSize);
    const QString type = lowerType();
    static const QStringList firstTypes{QStringLiteral("dvi_new"),        QStringLiteral("fai"),           QStringLiteral("lorvig"),
                                        QStringLiteral("lorvign"),        QStringLiteral("marquel"),       QStringLiteral("psa"),
                                        QStringLiteral("vda24range"),     QStringLiteral("qs9000_jaguar12"), QStringLiteral("qs9000_jaguar13"),
                                        QStringLiteral("vda25")};
    const bool pictureFirst = firstTypes.contains(type) || lib.TypVolvo7131;
    // The form pictures are opaque pages (a white sheet with the form's
    // lines): painted after the rows they would hide every text and picture
    // of the page, so every type gets its picture first; the sheet's
    // with-form flag for the logos below still follows the type.
    if (bMitForm)
        paintFormPicture();
    s.m_view.m_bMitForm = bMitForm;
    p.ForeColor = Qt::black;
    const bool buyer = s.buyerView();
    headFields(buyer);
    // drawRows moves the sheet from part report to part report, so the number is noted here and
    // set again after the logos. With 0 drawRows returns at once and there is nothing to restore.
    const int16_t remembered = s.m_pag.m_nTeilNr;
    const bool rows = s.m_pag.m_nTeilNr != 0;
    drawRows(buyer);
    // From here the flag is true only for types outside firstTypes and without TypVolvo7131,
    // although the picture itself was painted before the head fields in either case.
    s.m_view.m_bMitForm = bMitForm && !pictureFirst;
    // The position is taken relative to the printer's scale origin before it is mapped; width and
    // height are passed on as the definition holds them.
    if (s.m_def.m_bLogo && !s.m_def.m_picLogo.isNull())
        p.PaintPicture(s.m_def.m_picLogo, s.MapX(vb::CLng(s.m_def.m_sngLogoX - m_printer->ScaleLeft())), s.MapY(vb::CLng(s.m_def.m_sngLogoY - m_printer->ScaleTop())),
                       s.m_def.m_sngLogoWidth, s.m_def.m_sngLogoHeight);
    // Besides a loaded picture and the form's own flag, the session has to allow this one.
    if (s.m_def.m_bZiziLogo && !s.m_def.m_picZiziLogo.isNull() && model::session().ZiziGrafik)
        p.PaintPicture(s.m_def.m_picZiziLogo, s.MapX(vb::CLng(s.m_def.m_sngZiziX - m_printer->ScaleLeft())),
                       s.MapY(vb::CLng(s.m_def.m_sngZiziY - m_printer->ScaleTop())), s.m_def.m_sngZiziWidth, s.m_def.m_sngZiziHeight);
    if (rows)
        s.setTeilNr(remembered);
    // Comes last, since everything above draws on the page that is open now; an exception on the
    // way skips it.
    m_printer->NewPage();
}

void PageOutput::setHeadFont(const QString& name, double size, bool bold)
{
    if (pdf()) {
        m_unicode->SetFont(name, size, bold);
        return;
    }
    DrawingSurface& p = m_printer->surface();
    // The font is built afresh from the family, so attributes of the previous one, such as
    // italics, do not carry over. An empty name keeps the current family.
    QFont f(name.isEmpty() ? p.Font.family() : name);
    // Qt accepts only point sizes above zero, so 0 or a negative size from a definition becomes 1.
    f.setPointSizeF(std::max(size, 1.0));
    f.setBold(bold);
    p.Font = f;
}

void PageOutput::showHeadText(const HeadFieldItem& item)
{
    if (pdf()) {
        // Tested on the form's y, because the converted PDF value runs the other way: a negative
        // form y lies above the top edge and would give a large positive coordinate.
        if (item.y < 0)
            return;
        m_unicode->ShowXY(item.text, float(targetX(item.x)), float(targetY(item.y)));
        return;
    }
    DrawingSurface& p = m_printer->surface();
    // The pen is moved even when the text is then left out for lying above the page.
    p.CurrentX = targetX(item.x);
    p.CurrentY = targetY(item.y);
    if (p.CurrentY < 0)
        return;
    p.Print(item.text);
}

// --- head fields -----------------------------------------------------------------------------------

void PageOutput::headFields(bool buyer)
{
    PrintForm& s = m_sheet;
    HeadFieldLayout::Options options;
    options.printSizes = true;
    options.pageCountShift = s.m_pag.m_iDiff;
    for (const HeadFieldItem& item : HeadFieldLayout::layout(s, buyer, options)) {
        const QString& sym = item.field->sSym;
        switch (item.kind) {
        case HeadFieldItem::Kind::Signature:
            // Signature pictures are placed from form units.
            if (pdf()) {
                // The pen gets form units here, unlike showHeadText, which converts first; calling
                // targetX or targetY as well would convert twice.
                m_pen->CurrentX = item.x;
                m_pen->CurrentY = item.y;
                s.DrawSignatureField(sym, PrintForm::kSignPdf, *m_pen, m_page);
            } else {
                DrawingSurface& p = m_printer->surface();
                p.CurrentX = item.x;
                p.CurrentY = item.y;
                s.DrawSignatureField(sym, PrintForm::kSignPrinter, p);
            }
            // Skips the font reset at the end of the loop, which follows only the fields drawn as
            // text.
            continue;
        case HeadFieldItem::Kind::Fitted: {
            // Fitted on the measuring box, which the target's font follows.
            s.setBoxFont(item.fontName, item.fontSize, item.bold);
            QString text = item.text;
            if (pdf())
                s.FitFieldText(sym, *item.field, text, PrintForm::kFitPdf, m_pen, m_page);
            else
                s.FitFieldText(sym, *item.field, text, PrintForm::kFitPrinter, &m_printer->surface());
            break;
        }
        case HeadFieldItem::Kind::Text:
            // The PDF page shows the stamps at the sheet's base size, in its
            // colour, not bold.
            if (pdf() && item.stamp)
                setHeadFont(item.fontName, s.m_def.m_dblFontSize, false);
            else
                setHeadFont(item.fontName, item.fontSize, item.bold);
            showHeadText(item);
            break;
        }
        // After every field with a text: the sheet's font again, bold off
        // (a bold field must not make every later text bold).
        s.setBoxFont(s.m_view.m_sFont, s.m_def.m_dblFontSize);
        // The reset covers the drawing font as well as the measuring font; with only one of them
        // reset, the next text would be measured in a different font from the one it is drawn in.
        setHeadFont(s.m_view.m_sFont, s.m_def.m_dblFontSize, false);
    }
}

// --- characteristic rows ------------------------------------------------------------------------------

void PageOutput::drawRows(bool buyer)
{
    PrintForm& s = m_sheet;
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    const QString type = lowerType();
    if (s.m_pag.m_nTeilNr == 0 || !s.m_pag.m_zrpAktZarp)
        return;
    model::TeilBericht* own = s.m_pag.m_zrpAktZarp->teilBericht(s.m_pag.m_nTeilNr);
    // The sheet's own part report decides for the whole page: if it has no rows, the others are
    // not drawn either, even for types that show all of them.
    if (!own || own->anzmerk() < 1)
        return;
    s.setBoxFont(s.m_view.m_sFont, s.m_def.m_dblScreenSize);
    const int16_t saved = s.m_pag.m_nTeilNr;
    // With part report 2 of 4 current, the loop runs from 1 to 4 when all share the page,
    // otherwise from 2 to 2.
    const bool allParts = PrintForm::allPartReportsOnPage(type, saved);
    const int16_t first = allParts ? 1 : saved;
    const int16_t last = allParts ? s.m_pag.m_zrpAktZarp->m_nAnzTeilberichte : saved;
    // Both flags start anew for each page. m_rowsEnded stops the loops over rows and part reports
    // alike, while m_printed is carried from row to row across the part reports.
    m_rowsEnded = false;
    m_printed = false;
    for (int16_t t = first; t <= last && !m_rowsEnded; ++t) {
        // Also changes m_tbTeilBericht, which is therefore read afterwards. The number is not put
        // back here: printPage and makePdfPage do that.
        s.setTeilNr(t);
        model::TeilBericht* tb = s.m_pag.m_tbTeilBericht;
        if (!tb)
            continue;
        // Rows of several part reports on one page use the same columns, so a report with a
        // different grid is passed over.
        if (allParts && !s.sharesGridColumns(*tb))
            continue;
        if (!lib.g_bFolgeblatt)
            s.SetAktGridGeom(QString());
        // Counts grid lines within one part report, so each report begins again at the first line;
        // drawRow moves it on.
        m_rowLine = 0;
        const bool noRows = PrintForm::partReportWithoutRows(tb->Name(), t);
        // Lines of earlier pages show nothing here: the page starts at its
        // first line, unless lines are still placed while the page is drawn.
        const bool placedWhileDrawn = allParts || lib.g_bOhneSeitenumbruch || type == QLatin1StringView("dvi_new");
        const int16_t firstLine = placedWhileDrawn ? int16_t(1) : s.firstLineOfPage(s.m_pag.m_nAktPage);
        for (int16_t r = firstLine; r <= tb->anzmerk() && !m_rowsEnded; ++r) {
            s.m_view.m_nWertZaehler = 0;
            s.m_view.m_nWertOffset = 0;
            model::ZarpPosi* posi = tb->Posi(r);
            if (!posi)
                continue;
            // Page 0 means the row has no page yet. Placing happens here, before the page
            // comparisons below, which need the number.
            if ((lib.g_bOhneSeitenumbruch || type == QLatin1StringView("dvi_new")) && posi->Page() == 0)
                s.LocFormular(1);
            // Stands after the placing above, so a part report that shows no rows still gets its
            // lines placed.
            if (noRows)
                continue;
            // A row whose calculation cannot be prepared is still drawn, with whatever values its
            // cells yield.
            try {
                tb->MathInit(r);
            } catch (const std::exception&) {
            }
            tb->m_bNio = model::TeilBericht::isRejected(tb->GetSymString(r, QStringLiteral("ok")));
            // Only defective rows.
            bool skip = false;
            if (s.m_pag.m_bNurToleranzFail) {
                // The row is dropped at the first "stp" or "ist1" column whose value has neither
                // "n.i.O" nor "[". A form without such a column keeps all rows. The symbols are
                // matched as parts of a name, so longer ones containing them count too.
                for (int16_t j = 0; j < s.m_def.m_nAnzScrollPos && !skip; ++j) {
                    const auto& c = s.m_def.m_aScrollPos.at(size_t(j));
                    if (!c || (!c->sSym.contains(QStringLiteral("stp")) && !c->sSym.contains(QStringLiteral("ist1"))))
                        continue;
                    const QString v = tb->GetVari(r, c->sSym);
                    skip = !v.contains(QStringLiteral("n.i.O")) && !v.contains(u'[');
                }
            }
            if (!skip && s.m_pag.m_bDruckMerkmalAuswahl)
                skip = !PrintForm::selectedForPrinting(*tb, r);
            if (skip)
                continue;
            // Rows of later pages end the page; a row of an earlier page shows only when it runs on to this one.
            bool continued = false;
            if (posi->Page() > s.m_pag.m_nAktPage) {
                // Ends the part reports still to come as well. It relies on rows standing in page
                // order, since a later row of this page would no longer be reached.
                m_rowsEnded = true;
                break;
            }
            if (posi->Page() < s.m_pag.m_nAktPage) {
                // PageAd is the number of further pages a row runs on to: with Page 2 and PageAd 1
                // it shows on page 3 as continued, and on page 4 it is passed over.
                if (s.m_pag.m_nAktPage > posi->Page() + posi->PageAd())
                    continue;
                continued = true;
            }
            try {
                // RowEnd gives up only the remaining cells of this row; the loop goes on with the
                // next one. Other exceptions leave the page.
                drawRow(buyer, t, r, continued, type);
            } catch (const RowEnd&) {
            }
        }
    }
}

// Goes through the form's columns in order, gets each cell's text and hands it to drawCell. `row`
// and `process` live for the whole row, so what one column leaves in them is there for the next.
void PageOutput::drawRow(bool buyer, int16_t t, int16_t r, bool continued, const QString& type)
{
    PrintForm& s = m_sheet;
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    model::TeilBericht* tb = s.m_pag.m_tbTeilBericht;
    RowCells row;
    row.continued = continued;
    s.m_view.m_bTextZeile = tb->GetSymString(r, QStringLiteral("format")) == u"#text";
    row.values = rowValueCount(tb->GetSymString(r, QStringLiteral("ist1")), s.m_view.m_bTextZeile);
    row.nestLines = nestLinesPerValue(row.values, type);
    try {
        // If the decimals cannot be found, the row is drawn with the settings the sheet has.
        s.GetDecimals(r);
    } catch (const std::exception&) {
    }
    ProcessRowValues process;
    for (int16_t l = 0; l < s.m_def.m_nAnzScrollPos; ++l) {
        const auto& posPtr = s.m_def.m_aScrollPos.at(size_t(l));
        if (!posPtr || !s.PosInMode(l, 1))
            continue;
        const FrmPosi& pos = *posPtr;
        const QString& sym = pos.sSym;
        QString sep = pos.sDel;
        QString text;
        // The computed columns and the tolerance image list's
        // pictures; PDF pages show the process steps as texts.
        if (const ProcessCell cell = processCell(*tb, r, sym, type, process, !pdf(), true); cell.handled) {
            text = cell.text;
            // The cell's top is the grid's top plus the lines used so far plus the column's own
            // shift: 2000 + 3 * 300 + 15 = 2915 twips for the fourth line.
            drawListPicture(cell, pos.lngPos, double(s.m_pag.m_lngScrollTop) + double(m_rowLine) * s.m_pag.m_lngDeltaY + pos.lngYDIFF);
        } else {
            text = tb->GetVari(r, sym);
        }
        // One page per characteristic exists only for part reports 1 and 2, each with its own
        // switch.
        const bool pagePer = (t == 1 && lib.g_bSeiteJeMerkmalTeil1) || (t == 2 && lib.g_bSeiteJeMerkmalTeil2);
        if (pagePer) {
            text = s.pageCellText(
                text, sym,
                [this](const QString& t) {
                    m_sheet.prompter().message(platform::ownStringTable().ResText(2093) + u' ' + t, QString(),
                                               platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
                    // Thrown from inside pageCellText once the message is confirmed; it passes
                    // through drawRow to the handler in drawRows.
                    throw RowEnd{};
                },
                true);
        }
        // Nearly every delimiter is a character or none: a cross-mark key is told by its "#".
        if (sep.startsWith(u'#') && (sep.startsWith(QStringLiteral("#ja")) || sep.startsWith(QStringLiteral("#nein")))) {
            text = crossMarkText(sep, text);
            // The key has done its work in crossMarkText. Left in place it would reach the layout
            // as a delimiter and could split or mark the text.
            sep.clear();
        }
        drawCell(buyer, l, pos, text, t, r, sep, row, type);
    }
    // Runs after the last column, because the number of lines depends on what the cells have
    // recorded in `row` and on how much of the characteristic falls on this page.
    m_rowLine = int16_t(m_rowLine + CellLayout::rowLines(row, m_printed, tb->Posi(r), s.m_pag.m_nAktPage));
}

void PageOutput::drawListPicture(const ProcessCell& cell, double formX, double formY)
{
    const auto& images = foundation::lib<foundation::FormSheetState>().g_imlToleranz;
    // Picture numbers start at 1, so 0 or less means the cell has no picture; without a loaded
    // image list nothing is drawn either.
    if (cell.picture <= 0 || !images)
        return;
    const QImage& picture = images->ListImages(cell.picture);
    if (picture.isNull())
        return;
    const double left = formX + cell.dx, top = formY + cell.dy;
    if (pdf()) {
        // Points like every other position of the page: the picture's top
        // at the cell's top, as on screen; the writer places its lower left
        // corner.
        m_page->FitImage(picture, left / 20.0, double(m_sheet.m_def.pdfPageHeight()) - (top + cell.height) / 20.0, cell.width / 20.0,
                         cell.height / 20.0);
        return;
    }
    // The printer's mapping for the corners, so the picture keeps its place
    // and size on paper whatever zoom the view had.
    const double x = targetX(left), y = targetY(top);
    // Width and height are differences of mapped corners, so scale and rounding match the cell
    // texts around the picture.
    m_printer->surface().PaintPicture(picture, x, y, targetX(left + cell.width) - x, targetY(top + cell.height) - y);
}

void PageOutput::drawCellLine(double formX, double formY, const QString& line, int16_t t, int16_t r, const QString& sym, const QString& sep)
{
    // As for head texts, the PDF page is tested on the form's y and the printer, further down, on
    // the mapped one.
    if (formY < 0 && pdf())
        return;
    if (pdf()) {
        // Uses the size that drawCell has set for this cell, so drawCell has to set m_cellFontSize
        // before any line is drawn.
        CellRenderer(m_sheet, *m_unicode, *m_page, *m_pen, m_cellFontSize)
            .DrawCellPdf(float(targetX(formX)), float(targetY(formY)), line, t, r, sym, sep);
        return;
    }
    const double x = targetX(formX), y = targetY(formY);
    if (y < 0)
        return;
    m_sheet.DrawCellPrinter(m_printer->surface(), vb::CInt(x), vb::CInt(y), line, t, r, sym, sep);
}

void PageOutput::drawUnderlinedLine(double formX, double formY, const QString& line, int16_t t, int16_t r, const QString& sym,
                                    const QString& sep)
{
    if (pdf()) {
        // The PDF page has no separate way for underlined lines: they go through the ordinary cell
        // drawing.
        drawCellLine(formX, formY, line, t, r, sym, sep);
        return;
    }
    DrawingSurface& p = m_printer->surface();
    p.CurrentX = targetX(formX);
    p.CurrentY = targetY(formY);
    if (p.CurrentY < 0 || line.isEmpty())
        return;
    QString copy = line;
    m_sheet.PrintUnderlined(p, copy);
}

void PageOutput::drawCell(bool buyer, int16_t l, const FrmPosi& pos, const QString& cellText, int16_t t, int16_t r, const QString& sep,
                          RowCells& row, const QString& type)
{
    PrintForm& s = m_sheet;
    // "dvi_new" fits the text by the font size, starting from the size the
    // previous cell left; PDF pages keep it for this cell only.
    m_cellFontSize = s.m_def.m_dblFontSize;
    if (type == QLatin1StringView("dvi_new") && t != 5) {
        const QString measure = cellMeasureText(cellText, sep);
        // On PDF pages the search starts at the size the box font has now, so a size reduced for
        // one cell can carry over to the next. The printer starts at the definition's size each
        // time.
        double size = pdf() ? s.boxFontSize() : s.m_def.m_dblFontSize;
        s.setBoxFont(s.m_view.m_sFont, size);
        // Goes down in steps of 1 and never below the minimum: 8 can shrink to 3, while 3.5 stays,
        // as 2.5 would be too small. A text still too wide then is drawn at that size.
        while (s.TextWidth(measure) > pos.lngWidth && size - 1 >= kMinimumFontSize) {
            size -= 1;
            s.setBoxFont(s.m_view.m_sFont, size);
        }
        if (pdf())
            m_cellFontSize = size;
        else
            m_printer->surface().setFontSize(size);
    }
    const CellLayout::Cell cell{l, &pos, pos.lngWidth, cellText, sep, t, r, buyer, type, m_rowLine};
    const double top = s.m_pag.m_lngScrollTop;
    // A member instead of a local vector, so its memory can serve cell after cell.
    std::vector<PlacedLine>& lines = m_cellLines;
    CellLayout::layout(
        s, cell, row, m_printed,
        [&](double gridY, double yDiff) {
            // Tells the layout whether a line lies on the page. The sum has to stay the same as in
            // the drawing loop below, and the test the same as in drawCellLine, or lines would be
            // counted that are not drawn.
            const double formY = top + gridY + yDiff;
            return pdf() ? formY >= 0 : targetY(formY) >= 0;
        },
        [this] {
            m_sheet.prompter().message(platform::ownStringTable().ResText(2094), QString(), platform::Prompter::Buttons::OkOnly,
                                       platform::Prompter::Icon::Critical);
        },
        lines);
    // Drawing starts when the layout of the cell is complete; until then the lines are only
    // positions relative to the top of the grid.
    for (const PlacedLine& line : lines) {
        const double formY = top + line.gridY + line.yDiff;
        if (line.kind == PlacedLine::Kind::Underlined)
            drawUnderlinedLine(line.x, formY, line.text, t, r, pos.sSym, sep);
        else
            drawCellLine(line.x, formY, line.text, t, r, pos.sSym, sep);
    }
}

// --- the PDF page ----------------------------------------------------------------------------------

bool PageOutput::drawTemplate(const QString& picturePath) { return drawTemplateFile(templateOf(*m_unicode, picturePath)); }

bool PageOutput::drawTemplateFile(const QString& file)
{
    PrintForm& s = m_sheet;
    CForm2PDF form;
    form.FileName = file;
    QString data = foundation::lib<foundation::LibraryPaths>().DatenPfad;
    data.replace(u'\\', u'/');
    // "C:\Daten" becomes "C:/Daten/vorlagen/". An empty data path gives the relative folder
    // "vorlagen/", not one at the root.
    if (!data.isEmpty() && !data.endsWith(u'/'))
        data += u'/';
    form.setPath(data + QStringLiteral("vorlagen/"));
    // The same page size that makePdfPage passes to begin_page, so template and texts share one
    // coordinate system.
    form.PageHeight = s.m_def.pdfPageHeight();
    form.PageWidth = s.m_def.pdfPageWidth();
    return form.GenerateForm(m_unicode);
}

bool PageOutput::pdfBackground()
{
    PrintForm& s = m_sheet;
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    auto say = [this](const QString& text) {
        m_sheet.prompter().message(text, QString(), platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::None);
    };
    bool found = false;
    // The template of the current form has to exist even when this page is about to switch to
    // another one: the check comes before either switch.
    const QString first = templateOf(*m_unicode, s.m_pag.m_sPrintForm, &found);
    if (first.isEmpty() || !found) {
        say(QStringLiteral("Keine XML-Vorlage-Dateien für diesen Formulartyp gefunden"));
        return false;
    }
    if (lib.g_bFolgeblatt && s.m_pag.m_nAktPage >= 2 && !s.m_pag.m_bZusatzFormGeladen) {
        // The switch is made only when the continuation template is drawn:
        // a failed switch leaves the grid and the picture as they were.
        const QString picture = s.m_def.m_sZusatzForm;
        if (!drawTemplate(picture)) {
            say(QStringLiteral("error"));
            return false;
        }
        s.m_pag.m_sPrintForm = picture;
        toContinuationGrid(s.m_pag, s.m_def);
        // toContinuationGrid has just set the kept height, so this counts the first sheet's lines:
        // 6000 / 300 + 2 = 22 is passed on. The printer page starts from m_iMerkmalZweiteSeite + 1
        // instead.
        s.LocFormular(vb::CInt(s.m_pag.m_dblSaveScrollHeight / double(s.m_pag.m_lngDeltaY) + 2));
        return true;
    }
    if (lib.g_bFolgeblatt && s.m_pag.m_nAktPage <= 1 && s.m_pag.m_bZusatzFormGeladen) {
        const QString picture = s.m_def.m_sErstForm;
        if (!drawTemplate(picture)) {
            say(QStringLiteral("error"));
            return false;
        }
        s.m_pag.m_sPrintForm = picture;
        toFirstGrid(s.m_pag);
        s.LocFormular(0);
        return true;
    }
    // No switch is due, so the path already looked up is drawn, both for a first sheet and for
    // further continuation pages.
    if (!drawTemplateFile(first)) {
        say(QStringLiteral("PDFLib nicht vorhanden"));
        return false;
    }
    return true;
}

// Returns false when the background could not be drawn, after pdfBackground has told the user; a
// missing document and errors while drawing come out as exceptions.
bool PageOutput::makePdfPage()
{
    PrintForm& s = m_sheet;
    pdf::PdfDocument* doc = m_unicode->PDF();
    if (!doc)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    KeepZoom keep{s};
    PdfPage page(*m_unicode);
    PdfPen pen(s);
    // Both point at locals of this call, so headFields and drawRows can use them for a PDF page
    // only while it runs.
    m_page = &page;
    m_pen = &pen;
    // Stands before the EndPage guard, so a page that failed to open is not closed.
    doc->begin_page(s.m_def.pdfPageWidth(), s.m_def.pdfPageHeight());
    struct EndPage {
        pdf::PdfDocument* doc;
        ~EndPage()
        {
            // May run during another exception, so an error from end_page must not leave the
            // destructor.
            try {
                doc->end_page();
            } catch (const std::exception&) {
            }
        }
    };
    bool drawn = false;
    {
        // The inner block closes the page before the function returns, also after a failed
        // background, so the document is never left with an open page.
        EndPage endPage{doc};
        if (!pdfBackground())
            return false;
        // Blue for filling and stroking. It follows the template, so it applies to the head fields
        // and rows drawn after it.
        doc->setcolor(QStringLiteral("both"), QStringLiteral("rgb"), 0, 0, 1, 0);
        if (s.m_view.m_sFont.isEmpty() || s.m_view.m_sFont.toUpper() == u"COURIER")
            s.m_view.m_sFont = QStringLiteral("Arial");
        m_unicode->SetFont(s.m_view.m_sFont, s.m_def.m_dblFontSize, false, false);
        // Texts are drawn at m_dblFontSize but measured at the screen size, whereas printPage
        // begins with m_dblFontSize for both.
        s.setBoxFont(s.m_view.m_sFont, s.m_def.m_dblScreenSize);
        s.m_view.m_lngScrollOffset = 0;
        const bool buyer = s.buyerView();
        headFields(buyer);
        const int16_t remembered = s.m_pag.m_nTeilNr;
        drawRows(buyer);
        // Selects the part report again only if drawRows ended on a different one.
        if (remembered != 0 && s.m_pag.m_nTeilNr != remembered)
            s.setTeilNr(remembered);
        drawn = true;
    }
    return drawn;
}

}  // namespace zarp::printform
