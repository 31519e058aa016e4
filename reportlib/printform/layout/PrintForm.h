#pragma once

#include "platform/ui/Prompter.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/printform/layout/CellLayout.h"
#include "reportlib/printform/layout/FormDefinition.h"
#include "reportlib/printform/layout/FormPagination.h"
#include "reportlib/printform/layout/FormTarget.h"
#include "reportlib/printform/layout/FormViewState.h"
#include "reportlib/printform/layout/FrmPosi.h"
#include "reportlib/printform/layout/SheetText.h"
#include "reportlib/printform/layout/clsFormData.h"

#include <QFont>
#include <QHash>
#include <QSet>
#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace zarp::model {
class TeilBericht;
class Zarp;
}  // namespace zarp::model

namespace zarp::printform {

class CPDFUnicode;
class DrawingSurface;
class PageOutput;
class PictureBox;
class PrinterJob;
struct DefinitionLine;
struct CalibrationLine;

/// One print form sheet of a report type: its definition (form picture,
/// head-field and grid-column positions, grid geometry), its calibration
/// (printer factors, user stretch and shift, logos) and the paging, zoom and
/// scroll state of the form view that shows it.
///
/// The members of the layout engine live in printform/layout/; those that
/// paint the page on screen (Display) and write it to the printer or to PDF
/// belong to printform/view/ and printform/output/ (with the drawing
/// surface and the cell renderer they share). Output members that are not
/// there yet raise a "not available" error.
///
/// Its state lives in three private parts: the definition, the pagination
/// of the bound report and the view state. The page outputs and the
/// exporter in printform/ reach them as friends; every other caller reads
/// them read-only and writes through the member functions.
class PrintForm : public model::IPrintForm {
public:
    /// Most head-field and most grid-column positions a sheet keeps.
    static constexpr int16_t kMaxPositions = FormDefinition::kMaxPositions;

    /// prompter: what the sheet reports failures and asks through.
    explicit PrintForm(platform::Prompter& prompter);
    /// What the sheet and the outputs that draw it ask the user through.
    platform::Prompter& prompter() const { return m_prompter; }
    ~PrintForm() override;
    PrintForm(const PrintForm&) = delete;
    PrintForm& operator=(const PrintForm&) = delete;

    // --- the library-wide geometry list -------------------------------------

    /// Back to one empty entry: a report type is being set.
    static void ResetFormGeometrien();
    /// Empties the list: the report control ends.
    static void EraseFormGeometrien();

    // --- the sheet's parts, read-only -------------------------------------------

    /// What the definition file, the calibration file and the form pictures
    /// gave.
    const FormDefinition& definition() const { return m_def; }
    /// The pages of the bound report on the sheet.
    const FormPagination& pagination() const { return m_pag; }
    /// How the sheet is shown and drawn now.
    const FormViewState& view() const { return m_view; }

    /// Only defective lines are paginated and drawn.
    void setOnlyDefective(bool b) { m_pag.m_bNurToleranzFail = b; }
    /// Only lines selected for printing are paginated and drawn.
    void setOnlySelected(bool b) { m_pag.m_bDruckMerkmalAuswahl = b; }
    /// The scroll bars the view sets (the full-page view lends its own).
    void setHorizontalScrollBar(QObject* bar) { m_view.m_controls.m_scrFormHor = bar; }
    void setVerticalScrollBar(QObject* bar) { m_view.m_controls.m_scrFormScroll = bar; }
    /// The horizontal offset of the view.
    void setXOffset(int32_t x) { m_view.m_lngXOffset = x; }
    /// The user's stretch and shift for pre-printed paper, as the print
    /// dialog takes them (WritePrivateData stores them).
    void setUserCalibration(int16_t xAdd, int16_t yAdd, double xFak, double yFak);

    // --- the open report's view of the sheet (IPrintForm) -------------------

    void setPelmoraPath(const QString& sPath) override { m_loadedDef.m_sPelmoraPath = sPath; }
    void set_m_zrpAktZarp(std::shared_ptr<model::Zarp> zarp) override;
    void set_m_pVmsDialog(model::IMaskControl* mask) override { m_view.m_pVmsDialog = mask; }
    void setReportPages(model::IReportPages* pages) override { m_pag.m_reportPages = pages; }
    void setControls(const model::FormViewControls& controls) override { m_view.m_controls = controls; }
    const model::FormViewControls& controls() const { return m_view.m_controls; }
    /// The view draws on another picture box (the full-page view's).
    void setPictureBox(QObject* box) { m_view.m_controls.m_picBox = box; }
    /// Reads the print form definition of that full path (sFileName); a
    /// failure while reading the lines goes to the caller as vb::VbError with
    /// what was read so far kept.
    void setSFileName(const QString& sPath) override;
    QString sName() const override { return m_def.m_sName; }
    void setSName(const QString& s) { m_loadedDef.m_sName = s; }
    void setLanguage(int16_t nLanguage) override { m_loadedDef.m_nLanguage = nLanguage; }
    int16_t Language() const override { return m_def.m_nLanguage; }
    void set_m_iAnzahlForms(int16_t n) override { m_loadedDef.m_iAnzahlForms = n; }
    void set_m_iMaxAnzahlLanguage(int16_t n) override { m_loadedDef.m_iMaxAnzahlLanguage = n; }
    bool active() const override { return m_view.m_bActive; }
    void setActive(bool b) override { m_view.m_bActive = b; }
    /// Paints the current page on the picture box (a PictureBox among the
    /// view's controls; any other box is not drawn on).
    void Display() override;
    int16_t TeilNr() const override { return m_pag.m_nTeilNr; }
    /// Part report n of the report object becomes the sheet's; beyond the
    /// report's part reports it fails with TeilNr already set.
    void setTeilNr(int16_t n);
    /// The part report TeilNr names (none for the cover sheet).
    model::TeilBericht* partReport() const { return m_pag.m_tbTeilBericht; }
    void set_m_bAlleFormenPrint(bool b) override { m_view.m_bAlleFormenPrint = b; }
    void set_m_dblSizePrint(double d) override { m_view.m_dblSizePrint = d; }
    double dblSizePrint() const { return m_view.m_dblSizePrint; }
    int16_t AnzPages() const override;
    bool m_bFormLoad() const override { return m_formLoad; }
    void set_m_bFormLoad(bool b) override { m_formLoad = b; }
    bool FormLoad() const { return m_formLoad; }
    void set_m_dblZoom(double d) override { m_view.m_dblZoom = d; }
    void setGesamtSeiten(int16_t n) override { m_pag.m_nGesamtSeiten = n; }
    void setRelPage(bool b) override { m_pag.m_bRelPage = b; }
    void setOffsetSeite(int16_t n) override { m_pag.m_nOffsetSeite = n; }
    int16_t OffsetSeite() const { return m_pag.m_nOffsetSeite; }

    // --- plain accessors ------------------------------------------------------

    /// The copy designation printed in the field "ausfertigung"; the print
    /// run sets it for each copy.
    const QString& ausfertigungproperty() const { return m_view.m_ausfertigung; }
    void setAusfertigungproperty(const QString& s) { m_view.m_ausfertigung = s; }
    QString Titel() const override { return m_def.m_sTitel; }
    void setMode(int16_t n) { m_view.m_nMode = n; }
    const QString& sFormName() const { return m_view.m_sFormName; }
    /// The form picture; the first-page copy takes the same path.
    void setSFormName(const QString& s);
    /// Has no effect (no caller needs it).
    void DisplayFormGeo(int32_t lngX, int32_t lngY);

    // --- definition file ------------------------------------------------------

    /// Adds a grid column (width before x, unlike the SPOS= line); beyond the
    /// 256th nothing happens.
    void AddScrollPos(const QString& sSym, int32_t lngWidth, int32_t lngPos, const QString& sDel, int16_t nMode, int32_t lngYDIFF);
    /// Adds a head field; beyond the 256th nothing happens.
    void AddPos(const QString& sSym, int32_t lngWidth, int32_t lngPos, int32_t lngYp, const QString& sDel, int16_t nMode,
                const QString& sMaxRows, const QString& sFont, int32_t lngFontSize, const QString& strFontBold);

    // --- calibration file -----------------------------------------------------

    /// Reads the calibration file <name>.kdn of the data folder; a missing
    /// file is no failure, any other failure shows a message and keeps what
    /// was read.
    void ReadPrivateData(const QString& sName);
    /// Writes PRINTER= (when the file had one) and SCALE= into the sheet's
    /// calibration file. Every other line of the file stays as it was. A
    /// failure is shown and returns false; the old file is then untouched.
    bool WritePrivateData();
    /// Path of the sheet's calibration file; nothing when no data folder is
    /// known or the name would lead out of it.
    std::optional<QString> calibrationPath() const;

    // --- geometry, coordinates, zoom and scrolling -----------------------------

    /// Selects the first geometry: by name, else entry TeilNr (no nest height).
    void SetAktGridGeomInit(const QString& sName);
    /// Selects the geometry of a part report: by name for "dvi_new" and the
    /// types without page breaks, else the part report's entry in the block of
    /// its print language.
    void SetAktGridGeom(const QString& sName);
    /// Printer coordinates of a form position.
    int32_t MapX(int32_t x) const;
    int32_t MapY(int32_t y) const;
    /// Printer factors from the printer's printable area in twips.
    void SetupPrinterScale(double scaleWidth, double scaleHeight);
    void Set_Zoom();
    /// Zoom times 10, stored per form picture.
    double Size() const { return m_view.m_dblZoom * 10; }
    void setSize(double v);
    /// Zoom alone: nothing saved, paginated or painted.
    void SetSize(double z) { m_view.m_dblZoom = z; }
    void LoadForm();
    void SetupScrollbars();
    /// Scrolls to nPro percent of the part below the view and paints.
    void Scroll(int16_t nPro);
    /// The same offset without the paint, for a caller that paints next.
    void setScrollPercent(int16_t nPro);
    void HorScroll(int16_t nPro);
    int32_t ScrollOffset() const { return m_view.m_lngScrollOffset; }
    /// The horizontal offset; 200 more while a test text is shown.
    int32_t XOffset() const { return m_view.m_bTestText ? m_view.m_lngXOffset + 200 : m_view.m_lngXOffset; }
    int16_t Proz() const;
    void SetTestMode(const QString& sStr, float sngX, float sngY);

    // --- navigation and counts ------------------------------------------------

    /// The line selected in the mask (drawn in blue); FormLine sets it.
    int32_t lngAktRow() const { return m_view.m_lngAktRow; }
    void setLngAktRow(int32_t n) { m_view.m_lngAktRow = n; }
    int16_t FormPage() const { return m_pag.m_nAktPage; }
    void setFormPage(int16_t p);
    void setFormPrintPage(int16_t p);
    /// Shows the page of line n (1-based) with the line two grid lines below
    /// the top of the view, and paints.
    void setFormLine(int16_t n);
    /// Scrolls head field s into view and paints when the view moved.
    void setFormSym(const QString& s);
    /// Writes the line count, the current page and the page count.
    void ShowCounts();
    /// Clears the picture box.
    void Cls();

    // --- row measurement and word wrap -------------------------------------------

    /// Form lines of line nline of the part report, stored in its Lines; with
    /// bCheck and a changed count the part report is paginated again from it.
    int16_t LocZeile(int16_t nline, bool bCheck = false);
    /// Splits the first line that fits lngWidth off sText; sRest gets the rest
    /// (empty when all fits). Modes: 0 rows, 1 and 2 head fields (2: the
    /// ordinary break characters do not break); any other value acts as 1.
    void WrapText(QString& sText, QString& sRest, int32_t lngWidth, int16_t nWrapMode);
    /// WrapText in mode nMode: the head-field fitting wraps with 1 or 2.
    void WrapTextMode(QString& sText, QString& sRest, int32_t lngWidth, int16_t nMode) { WrapText(sText, sRest, lngWidth, nMode); }
    /// WrapText in mode 1.
    void WrapTextDefault(QString& sText, QString& sRest, int32_t lngWidth) { WrapText(sText, sRest, lngWidth, 1); }
    /// Width with special-character markers measured as one "w" each; -1 when
    /// the text holds no marker.
    int32_t SymbolMarkerWidth(const QString& sText) const;
    /// The text with each special-character marker replaced by one "w" (a
    /// datum marker by its letter), as SymbolMarkerWidth measures it;
    /// nothing when the text holds no marker.
    std::optional<QString> markersReplaced(const QString& sText) const;
    /// nKind 1: grid column nIndex, 2: head field nIndex is shown in the view mode.
    bool PosInMode(int16_t nIndex, int16_t nKind) const;
    /// The line's "layout" value is "X": it starts a new page.
    bool IsLayoutRow(int16_t nRow) const;

    /// The measuring surface (the picture box's font on the fixed 96-dpi
    /// surface): every width of the layout is measured with it.
    void setBoxFont(const QString& name, double size, bool bold = false);
    void setBoxFontSize(double size);
    double boxFontSize() const { return m_boxFontSize; }
    /// Width of a text in the box's font, in picture-box twips; the widest
    /// line of a text with line breaks.
    double TextWidth(const QString& text) const;

    // --- pagination and page counts ------------------------------------------

    /// Places the lines of the part report from line nStart on (1 or less:
    /// all) on form pages and counts the pages, on the caller's thread; a
    /// long part report shows its progress meanwhile.
    void LocFormular(int16_t nStart) override;
    /// The first line the page outputs need to look at for page nPage of
    /// the current part report: the first line that starts on that page or
    /// runs on to it, as the last pagination placed them. 1 when no
    /// pagination of the current part report is known (every line is then
    /// looked at, as before any pagination).
    int16_t firstLineOfPage(int16_t nPage) const;
    /// Counts the paginations of the sheet; a view that keeps this number
    /// can tell whether the pages moved since.
    uint64_t paginationCount() const override { return m_pag.m_paginationCount; }
    /// The last pagination from the first line still holds: the zoom, the
    /// part report and its lines, the filters, the grid and the font it
    /// used are the same now.
    bool paginationCurrent() const;
    /// Total characteristic count of the status labels (MerkGes).
    void setMerkGes(int16_t n);
    /// Pages the part report prints (empty part reports by the cover sheet).
    int16_t GetAnzPages();

    // --- value formatting ------------------------------------------------------

    /// Decimals of line r into the library's NachkommaAkt.
    void GetDecimals(int16_t r);
    /// Values separated by CR rounded to the line's decimals; empty on failure.
    QString FormatValues(const QString& sText, bool bKlammer) const;
    /// Vertical offset of nest value nValue in a grid cell; -1 on failure.
    int16_t NestColumn(int16_t nCol, int16_t nNester, int16_t nValue, int16_t nStartLine, const QString& sSym) const;
    /// Grid column that takes a measured-value cell on the buyer copy; 0 = none.
    int16_t IstColumnIndex(const QString& sSym);
    /// Picture of the tolerance-use bar; 0 or -1 = none.
    static int16_t ToleranceBarIndex(double dblProzent, int16_t nArt, int32_t lngMode);
    /// Two nest displays on the view's picture box (`box`), drawn from the
    /// top of grid column nCol: per nest its number "FN<i>" and its values,
    /// wrapped to lngWidth; and a bold head row 1 to 5 over the
    /// ":"-separated values of each sample line. No view uses them yet.
    void DrawNestValues(FormTextTarget& box, int16_t nCol, int32_t lngWidth, const QString& sText, int16_t nNester);
    void DrawNestColumns(FormTextTarget& box, int16_t nCol, const QString& sText, int16_t nNester);
    /// A cell text of a page-per-characteristic part report as the pages
    /// show it: separators removed, numbers rounded to the line's decimals
    /// (a bracketed value as out of tolerance). A number that cannot be
    /// rounded goes to `failed`, which ends the row by throwing; in a list
    /// of values the screen keeps the lines rounded so far instead
    /// (listFailureEndsRow false).
    QString pageCellText(const QString& text, const QString& sym, const std::function<void(const QString&)>& failed,
                         bool listFailureEndsRow) const;

    // --- head fields and rows of a page (screen, printer and PDF) ---------------------

    /// The page is the buyer's copy (cover field "zrp_verw"); never in the
    /// stand-alone desktop program.
    bool buyerView();
    /// A head field whose text is fitted into its box row by row (a box
    /// with MaxRows, remarks and sourcing notes, the part name on sheets
    /// with continuation pages) rather than shrunk on one line.
    static bool fittedHeadField(const FrmPosi& pos);
    /// The head field is printed on this sheet of a report type with
    /// continuation sheets (first sheet or continuation sheet); always true
    /// without them.
    bool headFieldOnThisSheet(const QString& sym) const;

    /// The rows of every part report share the page: report types without
    /// page breaks, and "dvi_new" outside part report 5.
    static bool allPartReportsOnPage(const QString& type, int16_t teilNr);
    /// On such a page a part report takes part when one of the sheet's grid
    /// columns is among its column symbols.
    bool sharesGridColumns(const model::TeilBericht& tb) const;
    /// Part reports that print no rows (contents, packaging, ingredients).
    static bool partReportWithoutRows(const QString& name, int16_t teilNr);
    /// The row passes the selection for printing (columns "print" and
    /// "toprint"); a part report without them prints every row.
    static bool selectedForPrinting(model::TeilBericht& tb, int16_t row);

    // --- head-field texts --------------------------------------------------------

    /// Results of the address exchange besides a head-field index.
    static constexpr int16_t kAddressNone = -1;
    static constexpr int16_t kAddressSuppressed = -2;

    QString GetFieldText(const QString& sSym, const QString& sDel);
    /// The buyer copy's address exchange: kAddressNone, kAddressSuppressed or
    /// the head field whose place the text takes (m_sAdressText: the text
    /// to print there, empty = the field's own). The three-line case hands
    /// each supplier line with the buyer's field it goes to to `line`.
    int16_t AddressText(const QString& sSym, int16_t nWhich, const std::function<void(const QString&, const FrmPosi&)>& line);
    QString GetVolet5Value(const QString& sSym);

    // --- fitting, underlining, signature ---------------------------------------------

    /// Target codes of FitFieldText.
    static constexpr int16_t kFitScreen = 0, kFitPrinter = 1, kFitPdf = 2;
    /// Shrinks a head field's text into its box and draws it row by row on
    /// the target (surface for screen and printer, pdf for PDF).
    void FitFieldText(const QString& sSym, const FrmPosi& pos, QString& sText, int16_t nTarget, FormTextTarget* surface,
                      FormPdfPage* pdf = nullptr);
    /// Prints text underlining what stands in square brackets; the pen ends
    /// right after it, or, without penPastText, where the last part drawn
    /// began (that part then needs no measuring).
    void PrintUnderlined(FormTextTarget& box, QString& sText, bool penPastText = true);
    void PrintUnderlinedPDF(FormPdfPage& pdf, FormTextTarget& scratch, const QString& sText, float& x, float& y)
    {
        PrintUnderlinedPDF(pdf, scratch, sText, x, y, m_def.m_dblFontSize);
    }
    /// The same in the text size of a cell fitted by size.
    void PrintUnderlinedPDF(FormPdfPage& pdf, FormTextTarget& scratch, const QString& sText, float& x, float& y, double fontSize);
    /// Target codes of DrawSignatureField.
    static constexpr int16_t kSignPrinter = 0, kSignScreen = 1, kSignPdf = 2;
    /// The signer's picture beside "l_name_unter" or "l_datum_<n>", at the
    /// current position of surface (screen, printer) or scratch (PDF),
    /// when the host's signature entry names the sign that "l_zch" or
    /// "l_zch_<n>" holds.
    void DrawSignatureField(const QString& sSym, int16_t nTarget, FormTextTarget& surface, FormPdfPage* pdf = nullptr);


    // --- the screen page (view/) ------------------------------------------------------

    /// One wrapped line of a grid cell on the picture box / on the printer.
    void DrawCellScreen(DrawingSurface& box, int16_t x, int16_t y, const QString& sText, int16_t nTeil, int16_t nRow,
                        const QString& sSym, const QString& sDel);
    void DrawCellPrinter(DrawingSurface& printer, int16_t x, int16_t y, const QString& sText, int16_t nTeil, int16_t nRow,
                         const QString& sSym, const QString& sDel);
    /// Paints the current page on the surface (Display's work, for the
    /// picture box's image and for tests).
    void DisplayOn(DrawingSurface& box);

    // --- the printer and PDF pages (output/) -----------------------------------------

    /// Prints the current page (m_nAktPage) on the job and ends it with
    /// NewPage (PrintForm.PrintForm). A failure is shown, discards the job
    /// (KillDoc) and gives false.
    bool PrintPage(PrinterJob& printer, bool bMitForm);
    /// The Unicode text object of the PDF being written (PDFUnicode).
    void setPDFUnicode(CPDFUnicode* unicode) { m_pdfUnicode = unicode; }
    /// Writes the current page as one page of the open PDF document. false
    /// when the page stayed empty or failed (the message has been shown).
    bool MakePDF();

private:
    /// The one way a position goes into the definition: beyond the 256th of
    /// its kind nothing happens.
    void addScrollPos(std::shared_ptr<const FrmPosi> pos);
    void addPos(std::shared_ptr<const FrmPosi> pos);
    platform::Prompter& m_prompter;
    /// Filled by the readers of the definition and calibration files, by the
    /// host's set-up before them and by the user's calibration (which goes to
    /// the calibration file); everything else reads it through m_def.
    FormDefinition m_loadedDef;
    const FormDefinition& m_def = m_loadedDef;  ///< read when the sheet is set up
    FormPagination m_pag;     ///< the report's pages on it
    FormViewState m_view;     ///< how it is shown and drawn now
    // The page outputs and the exporter draw from the parts and keep their
    // per-page state in them; the tests set the parts up by hand.
    friend class PageOutput;
    friend class CellLayout;
    friend class CellRenderer;
    friend class PageExporter;
    friend struct SheetParts;
    CPDFUnicode* m_pdfUnicode = nullptr;
    void readDefinitionLine(const DefinitionLine& line, QString& form, QString& printForm, QString& grund, bool& hasPrintForm,
                            bool& hasGrund);
    void AddGeom(int32_t width, int32_t height, int32_t left, int32_t gridHeight, int32_t top, int32_t gridWidth, double deltaY,
                 const QString& name, int32_t deltaYBem, int32_t deltaYNest);
    void copyGeometry(int16_t entry, bool withNest);
    int16_t geometryByName(const QString& sName) const;
    void readCalibrationLine(const CalibrationLine& line);
    QString pictureFolder() const;
    QString templatesFolder() const;
    /// Picture box size in twips.
    double boxWidth() const;
    double boxHeight() const;
    void paint();
    /// Display's steps before drawing (zoom, continuation switch, loading,
    /// scroll bars); false when nothing is to be painted.
    bool prepareDisplay();
    void drawPage(DrawingSurface& box);
    void drawHeadFields(DrawingSurface& box, bool buyer);
    void drawRows(DrawingSurface& box, bool buyer);
    using CellPlacement = RowCells;
    /// Computed and picture columns of the two process report types: true
    /// when the column is one of them (text is then its cell text).
    bool computedCell(DrawingSurface& box, const FrmPosi& pos, model::TeilBericht* tb, int16_t k, const QString& sym, double zoom,
                      const QString& type, CellPlacement& row, QString& text);
    /// What the rows of one paint share: the columns whose values colour a
    /// row, the texts of the row's columns, and the list each cell's lines
    /// are laid out into.
    struct RowPaint {
        std::vector<int16_t> judgedColumns;
        std::vector<QString> texts;
        std::vector<PlacedLine> lines;
    };
    void drawRow(DrawingSurface& box, RowPaint& paint, bool buyer, int16_t t, int16_t k, bool continued, double zoom, const QString& type);
    void drawGridCell(DrawingSurface& box, RowPaint& paint, bool buyer, int16_t j, const FrmPosi& pos, int32_t w, const QString& cellText,
                      int16_t t, int16_t k, const QString& sep, CellPlacement& row, double zoom, const QString& type);
    void setAutomaticEvaluation(model::TeilBericht& tb, int16_t k, bool red);
    int16_t m_rowLineCounter = 0;      ///< lines used by the rows painted so far
    bool m_rowPlaced = false;          ///< a cell was placed during this paint
    int16_t m_nPaintTeilNr = 0;        ///< part report current when the paint began
    QSet<QString> m_reportedPaintFailures;  ///< messages already shown by paints
    /// The picture box's font and the measuring font together.
    void setViewFont(DrawingSurface& box, const QString& name, double size, bool bold = false);
    bool pagePerCharacteristic() const;
    int16_t nestLineFactor(int16_t nline) const;
    QString fieldTextChecked(const QString& sSym, const QString& sDel);

    using PageStarts = FormPagination::PageStarts;
    using PaginationInputs = FormPagination::PaginationInputs;
    /// The pages are read: the report's owed numbering of the sheet is done.
    void numberedByReport();
    PaginationInputs paginationInputs() const;
    /// Notes the page starts from the lines' placement.
    void notePageStarts(const model::TeilBericht& tb);

    bool m_formLoad = false;  // m_bFormLoad
    QFont m_boxFont;
    QString m_boxFontName;
    double m_boxFontSize = 8;
    /// The box's font with the widths measured in it: single characters and
    /// short texts. Kept per font for the whole process, since a pagination
    /// switches fonts line by line (a cell shrunk to fit) and every part
    /// report's sheet measures the same cell texts in the same few fonts.
    struct MeasuredFont;
    std::shared_ptr<MeasuredFont> m_measured;
    /// The box's font before the last change, to go back to: the head
    /// fields take turns between a field's font and the sheet's.
    struct BoxFont {
        QFont font;
        QString name;
        double size = 0;
        std::shared_ptr<MeasuredFont> measured;
    };
    BoxFont m_previousBoxFont;
    static std::shared_ptr<MeasuredFont> measuredFont(const QFont& font);
    static constexpr qsizetype kMaxStoredTextLength = 64;
    static constexpr qsizetype kMaxStoredTexts = 4096;
    double characterWidth(QChar c) const;
    /// characterWidth of a character not yet measured or beyond Latin-1.
    double measuredCharacterWidth(QChar c) const;
    double shapedWidth(const QString& text) const;
    /// TextWidth of a span of text: a written value is summed where it
    /// stands, any other text measured as TextWidth measures it.
    double spanWidth(QStringView text) const;
    /// The width of a text that is no written value, from the font's store
    /// of measured texts.
    double storedWidth(QStringView text) const;
    static double estimateMargin(double estimate);
    /// By the sum of its characters' own widths: -1 when the text is surely
    /// narrower than the width, 1 when surely wider, 0 when it must be shaped.
    int sideOfWidth(QStringView text, int32_t width) const;
    /// A cell's measuring text is wider than its column (pagination and the
    /// pages decide it alike).
    bool widerThanColumn(QStringView measure, int32_t width) const;
};

}  // namespace zarp::printform
