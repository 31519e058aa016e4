/*
 * Keeps the print dialog's state and rules apart from its window: fields, lists and buttons are
 * plain members that the handlers change. Init fills the lists from the report's sheets and the
 * stored order, the handlers of the tabs edit them, and currentSettings turns them into the
 * settings a PageExporter works from. The lists hold titles, and GetFormular finds the sheet again
 * by its title. btnPrint_Click runs the whole order with RunProgress as its display, btnTest_Click
 * puts out one page by itself, and ShowEtiketten builds the request for the label window.
 */
#include "reportlib/printform/print/PrintDialogModel.h"

#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/SettingsSave.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/printform/print/PrintOutputs.h"
#include "reportlib/printform/print/SheetLoading.h"

#include <QCoreApplication>

#include <exception>
#include <optional>

namespace zarp::printform {

namespace {

const QString kApp = QStringLiteral("Zarp");
const QString kSection = QStringLiteral("Settings");

constexpr int kTextSelectPartReport = 1610;
constexpr int kTextPrintOrder = 1174;
constexpr int kTextFinished = 2185;
constexpr int kTextWrongEntry = 2039;
constexpr int kTextShiftMin = 2037;
constexpr int kTextShiftMax = 2038;
constexpr int kTextStretchMin = 2040;
constexpr int kTextStretchMax = 2041;
constexpr int kTextCountLabels = 2245;
constexpr int kTextCountInitial = 2279;

QString text(int n) { return platform::ResourceModule::ResText(n); }

/// Runs one step of the run; its failure skips it.
template <class F>
void step(F&& f)
{
    // The exception is dropped without a trace, so a variable f was to set keeps its earlier
    // value; callers give it a usable one first.
    try {
        f();
    } catch (const std::exception&) {
    }
}

/// A whole number for a count field: the field converted as a whole.
std::optional<int> wholeNumber(const QString& s)
{
    // The text converts as a whole or not at all: " 12 " gives 12, while "12a" and an empty field
    // give nothing, unlike leadingNumber.
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

PrintDialogModel::PrintDialogModel(platform::Prompter& prompter) : m_prompter(prompter)
{
    // Without an application object there are no events to serve. The function can be replaced or
    // left empty; pump tests it before the call.
    processEvents = [] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    };
}

// --- set-up ------------------------------------------------------------------------------

int16_t PrintDialogModel::sheetCount() const
{
    if (!m_berBericht)
        return 0;
    // The form count is divided by the number of print languages, and a missing or empty language
    // box counts as 1, which also avoids a division by zero: 12 forms in 3 languages give 4
    // sheets.
    const int16_t languages = m_berBericht->m_comLanguage && m_berBericht->m_comLanguage->ListCount() > 0
                                  ? m_berBericht->m_comLanguage->ListCount()
                                  : int16_t(1);
    return vb::CInt(double(m_berBericht->m_nAnzForms) / double(languages));
}

// Pairs each sheet with its index in the report, because the stored print order consists of these
// indexes. A form that throws, is missing or is no PrintForm is left out without shifting the
// index of the others. Language 0 lets the sheets of every language through.
QList<QPair<int16_t, PrintForm*>> PrintDialogModel::offeredSheets() const
{
    QList<QPair<int16_t, PrintForm*>> sheets;
    if (!m_berBericht)
        return sheets;
    const int16_t n = sheetCount();
    for (int16_t i = 0; i < n; ++i) {
        PrintForm* sheet = nullptr;
        step([&] { sheet = dynamic_cast<PrintForm*>(m_berBericht->DruckForm(i).get()); });
        if (!sheet)
            continue;
        if (sheet->Language() == m_nAktLanguage || m_nAktLanguage == 0)
            sheets.append({i, sheet});
    }
    return sheets;
}

// Each report type has its own stored order. Lower case makes the spelling of the type irrelevant:
// "DVI_New" gives "DruckReihenfolge_dvi_new".
QString PrintDialogModel::printOrderKey() const
{
    return QStringLiteral("DruckReihenfolge_") + (m_berBericht ? m_berBericht->BerTyp().toLower() : QString());
}

// The report, the language and the mode flags must be set before this call, since the lists, the
// settings key and the enabled states are derived from them.
void PrintDialogModel::Init()
{
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    // Load step.
    tabLabelsEnabled = m_bEtiketten;
    tabOrderEnabled = !lib.g_bFolgeblatt;
    if (m_bAusfertigung)
        ausfertigungText.enabled = true;
    btnAddEnabled = btnSubEnabled = false;
    chkFormDruck.checked = true;

    // Set-up.
    chkRel.checked = false;
    m_bRelPage = true;
    comBericht.clear();
    lstTeilBericht.clear();
    lstTeilBerichtChecked.clear();
    lstReihenfolge.clear();
    lstQuell.clear();
    m_bMitForm = chkFormDruck.checked;
    m_bLeerDruck = chkPrintLeer.checked;
    const platform::UserSettings settings;
    const QString stored = settings.get(kApp, kSection, printOrderKey());
    chkRel.checked = settings.get(kApp, kSection, QStringLiteral("RelativeSeitennummern"), QStringLiteral("0")) == u"1";

    // The print order comes back as it was arranged: the stored sheet
    // indexes in their stored order, each that names an offered sheet.
    const QStringList items = stored.split(u'^');
    // The lists are filled side by side from the same sheets, so that lstTeilBerichtChecked has
    // one flag at the position of each title in lstTeilBericht; IsTeilBerichtSelected relies on
    // that.
    const auto sheets = offeredSheets();
    for (const auto& [i, sheet] : sheets) {
        comBericht.append(sheet->Titel());
        lstTeilBericht.append(sheet->Titel());
        lstTeilBerichtChecked.append(false);
        lstQuell.append(sheet->Titel());
    }
    // Text without a separator holds no order, as on first use or after an empty order was stored;
    // the sheets are then taken in the report's order.
    if (!stored.contains(u'^')) {
        lstReihenfolge = lstQuell;
    } else {
        // btnOK_Click ends each index with a separator, so the last item is empty and the loop
        // stops before it: "2^0^" gives sheet 2, then sheet 0. Indexes of sheets not offered are
        // dropped.
        for (qsizetype k = 0; k + 1 < items.size(); ++k) {
            bool ok = false;
            const int index = items.at(k).trimmed().toInt(&ok);
            if (!ok)
                continue;
            for (const auto& [i, sheet] : sheets)
                if (i == index)
                    lstReihenfolge.append(sheet->Titel());
        }
        // When none of the stored indexes fits, the report's order is used, so that the dialog
        // does not open with nothing to print.
        if (lstReihenfolge.isEmpty())
            lstReihenfolge = lstQuell;
    }
    if (!comBericht.isEmpty()) {
        comBerichtIndex = 0;
        ShowUserScale(comBericht.first());
    }
    SetPrintMode(m_bPrintMode);
    optBericht = m_bPrintMode;
    optAlles = !m_bPrintMode;
}

// --- tab 0 -----------------------------------------------------------------------------

void PrintDialogModel::SetPrintMode(bool b)
{
    txtVon.enabled = b;
    txtBis.enabled = b;
    // In a continuation sheet run these controls are switched off whatever b is; otherwise only
    // the list of part reports follows b.
    if (foundation::lib<foundation::PageSwitches>().g_bFolgeblatt) {
        lstTeilBerichtEnabled = false;
        CheckToleranzEnabled = false;
        optBerichtEnabled = false;
        chkPrintLeerEnabled = false;
        txtOffSeite.enabled = false;
        ausfertigungText.enabled = false;
    } else {
        lstTeilBerichtEnabled = b;
    }
    m_bPrintMode = b;
}

void PrintDialogModel::optAlles_Click()
{
    optAlles = true;
    SetPrintMode(false);
    optBericht = false;
}

void PrintDialogModel::optBericht_Click()
{
    optBericht = true;
    SetPrintMode(true);
    optAlles = false;
    // Must come after SetPrintMode, which has just enabled both page fields; they stay closed
    // while CheckToleranz is ticked.
    txtVon.enabled = txtBis.enabled = !CheckToleranz.checked;
}

void PrintDialogModel::CheckToleranz_Click()
{
    if (CheckToleranz.checked) {
        // The texts go into the settings even while the fields are disabled, so they are emptied:
        // the exporter then prints from page 1 to the last page.
        txtVon.text.clear();
        txtBis.text.clear();
        txtVon.enabled = txtBis.enabled = false;
    } else {
        txtVon.enabled = txtBis.enabled = true;
    }
}

// The text set here becomes the firstPage of the settings, from which the exporter takes the
// offset of the first page when pages are numbered over the report.
void PrintDialogModel::lstTeilBericht_Click() { txtOffSeite.text = QString::number(GetOffsetSeiten()); }

// Counts the pages in front of the first ticked part report; with none ticked it counts the whole
// list. The first entry counts as one page and is not loaded. If the second has 3 pages and the
// third is ticked, the result is 1 + 3 = 4.
int16_t PrintDialogModel::GetOffsetSeiten()
{
    int pages = 0;
    for (qsizetype k = 0; k < lstTeilBericht.size(); ++k) {
        if (lstTeilBerichtChecked.value(k))
            break;
        if (k == 0) {
            pages += 1;
            continue;
        }
        PrintForm* sheet = GetFormular(lstTeilBericht.at(k));
        if (!sheet)
            continue;
        step([&] {
            ensureSheetLoaded(*sheet);
            const PrintedSize printed(*sheet);
            pages += sheet->GetAnzPages();
        });
    }
    return int16_t(std::min(pages, 32767));
}

// Judges one key against the text typed so far, so it can check neither the range nor the position
// of a character. A minus typed behind a digit passes here and is refused later by
// checkScaleField.
bool PrintDialogModel::acceptsKey(KeyField field, const QString& text, QChar key)
{
    const bool digit = key >= u'0' && key <= u'9';
    switch (field) {
    case KeyField::Page:
    case KeyField::Anzahl:
        return digit;
    case KeyField::Kopie:
        // A leading "0" is refused (no copies, "05"); after a first digit
        // it is a digit like any other, so that 10 and 20 can be typed.
        return digit && (key != u'0' || !text.isEmpty());
    case KeyField::Shift:
        return digit || (key == u'-' && !text.contains(u'-'));
    case KeyField::Free:
        return true;
    }
    return false;
}

// --- tab 1 -----------------------------------------------------------------------------

std::optional<int> PrintDialogModel::btnAdd_Click()
{
    // The returned number names the message to show; nothing means the click was carried out.
    if (lstQuellIndex < 0 || lstQuellIndex >= lstQuell.size())
        return kTextSelectPartReport;
    const QString title = lstQuell.at(lstQuellIndex);
    // A title already in the order is not added a second time, which keeps a part report from
    // being printed twice.
    if (!lstReihenfolge.contains(title))
        lstReihenfolge.append(title);
    return std::nullopt;
}

void PrintDialogModel::btnSub_Click()
{
    if (lstReihenfolgeIndex >= 0 && lstReihenfolgeIndex < lstReihenfolge.size())
        lstReihenfolge.removeAt(lstReihenfolge.indexOf(lstReihenfolge.at(lstReihenfolgeIndex)));
    // The choice is dropped, so that a second click does not remove the entry that has moved up.
    lstReihenfolgeIndex = -1;
    btnSubEnabled = false;
}

void PrintDialogModel::btnDef_Click() { lstReihenfolge = lstQuell; }

void PrintDialogModel::btnNeu_Click()
{
    lstReihenfolge.clear();
    lstReihenfolgeIndex = -1;
    btnSubEnabled = false;
}

// Stores the print order and then the calibration of the sheet chosen in comBericht. The result
// speaks only for the calibration, and it is true when no sheet is chosen.
bool PrintDialogModel::btnOK_Click()
{
    // The order is stored as arranged, so that the next dialog prints the
    // part reports in the sequence the user gave them.
    QString stored;
    // Each title becomes the index of its sheet with a separator behind it, the form Init reads
    // back: sheet 2 before sheet 0 is stored as "2^0^". A title with no offered sheet is left out.
    const auto sheets = offeredSheets();
    for (const QString& entry : std::as_const(lstReihenfolge))
        for (const auto& [i, sheet] : sheets)
            if (sheet->Titel() == entry) {
                stored += QString::number(i) + u'^';
                break;
            }
    // A store that does not take the order says so; the print goes on.
    foundation::saveUserSetting(m_prompter, kApp, kSection, printOrderKey(), stored,
                                platform::ResourceModule::ResText(kTextPrintOrder).remove(u'&').trimmed());

    PrintForm* sheet = comBerichtIndex >= 0 ? GetFormular(comBericht.value(comBerichtIndex)) : nullptr;
    if (!sheet)
        return true;
    // The stretch fields hold percent and the sheet takes factors: "105" becomes 1.05, and
    // ShowUserScale multiplies by 100 on the way back. Ranges are not tested here, so
    // checkScaleField has to see the fields first.
    sheet->setUserCalibration(int16_t(vb::Val(txtXAdd.text)), int16_t(vb::Val(txtYadd.text)), vb::Val(txtXFak.text) / 100.0,
                              vb::Val(txtYFak.text) / 100.0);
    return sheet->WritePrivateData();
}

// --- tab 2 -----------------------------------------------------------------------------

void PrintDialogModel::ShowUserScale(const QString& sTitel)
{
    PrintForm* sheet = GetFormular(sTitel);
    // Without a matching sheet the fields keep what they show.
    if (!sheet)
        return;
    txtXAdd.text = QString::number(sheet->definition().m_nUserXAdd);
    txtYadd.text = QString::number(sheet->definition().m_nUserYAdd);
    txtXFak.text = QString::number(sheet->definition().m_dblUserXFak * 100);
    txtYFak.text = QString::number(sheet->definition().m_dblUserYFak * 100);
}

void PrintDialogModel::Standard_Click()
{
    txtXAdd.text = QStringLiteral("0");
    txtYadd.text = QStringLiteral("0");
    txtXFak.text = QStringLiteral("100");
    txtYFak.text = QStringLiteral("100");
}

PrintDialogModel::Muster PrintDialogModel::DrawMuster(int width, int height) const
{
    Muster m;
    // Both rectangles come from eighths of the area. At 4000 by 4000, c and d are 500: the shadow
    // runs from 500 to 3500, and the sheet lies 50 to the left and above it, from 450 to 3450.
    const int c = vb::CLng(width / 8.0);
    const int d = vb::CLng(height / 8.0);
    m.shadow = QRect(QPoint(c, d), QPoint(7 * c, 7 * d));
    m.sheet = QRect(QPoint(c - 50, d - 50), QPoint(7 * c - 50, 7 * d - 50));
    const int o = vb::CLng(width / 4.0);
    const int r = vb::CLng(height / 4.0);
    // One unit of shift moves the pattern by 10, so "3" moves every dash by 30.
    const int t = vb::CLng(10 * vb::Val(txtXAdd.text));
    const int u = vb::CLng(10 * vb::Val(txtYadd.text));
    const double fx = vb::Val(txtXFak.text);
    const double fy = vb::Val(txtYFak.text);
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 10; ++j) {
            // The stretch changes the distance between the dashes, not their length of 100. At
            // 4000 by 4000 without shift the columns start at 1000, 1200, 1400 and 1600 for 100
            // percent; at 110 percent they are 220 apart.
            const int x = vb::CLng(t + o + 2.0 * i * fx);
            const int y = vb::CLng(u + r + j * fy);
            m.dashes.append(QLine(x, y, x + 100, y));
        }
    return m;
}

// Prints one page of the sheet chosen for calibration without a PageExporter. It returns true when
// no sheet is chosen, and false with m_error set after a failure; when the user cancels, m_error
// stays empty.
bool PrintDialogModel::btnTest_Click()
{
    m_error.clear();
    m_bMitForm = chkFormDruck.checked;
    m_bLeerDruck = chkPrintLeer.checked;
    // Hands the typed calibration to the sheet before the page is drawn, so the test shows the
    // values now in the fields. The print order is stored along with it.
    btnOK_Click();
    PrintForm* sheet = comBerichtIndex >= 0 ? GetFormular(comBericht.value(comBerichtIndex)) : nullptr;
    if (!sheet)
        return true;
    // The page is drawn at zoom 1.0, as in a print run; the view's zoom
    // comes back afterwards.
    struct KeepZoom {
        // The values are read when the guard is created, so it must stand before the zoom is
        // changed below; the destructor restores them after an exception as well.
        PrintForm& s;
        bool all = s.view().m_bAlleFormenPrint;
        double size = s.view().m_dblSizePrint;
        ~KeepZoom()
        {
            s.set_m_bAlleFormenPrint(all);
            s.set_m_dblSizePrint(size);
        }
    } keep{*sheet};
    std::unique_ptr<IPageOutput> output;
    try {
        if (!printOutputs().printer)
            throw vb::VbError(482, QStringLiteral("Printer error"));
        output = printOutputs().printer();
        output->setReportInfo(documentInfo());
        ensureSheetLoaded(*sheet);
        sheet->set_m_dblSizePrint(1.0);
        sheet->set_m_bAlleFormenPrint(true);
        const PrintedSize printed(*sheet);
        output->beginCopy();
        output->outputPage(*sheet, m_bMitForm);
        output->endCopy();
        output->finishRun(true);
        return true;
    } catch (const PrintCancelled&) {
    } catch (const vb::VbError& e) {
        m_error = e.description();
    } catch (const std::exception& e) {
        m_error = QString::fromLocal8Bit(e.what());
    }
    // Reached after each caught exception. The two calls are separate steps, so that a failing
    // abortCopy does not keep finishRun from being told that the run failed. output is null when
    // no printer could be had.
    if (output) {
        step([&] { output->abortCopy(); });
        step([&] { output->finishRun(false); });
    }
    return false;
}

// Returns the message to show and puts the default back into the field, or returns nothing when
// the text may stay. Empty text passes. A shift may run from -50 to 50 and a stretch from 50 to
// 150, ends included.
std::optional<int> PrintDialogModel::checkScaleField(Field& field, bool shift)
{
    const QString t = field.text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    auto fail = [&](int message) {
        field.text = shift ? QStringLiteral("0") : QStringLiteral("100");
        return std::optional<int>(message);
    };
    if (shift) {
        // A minus behind the first character, as in "5-3", or standing alone is refused before the
        // text is converted.
        if (t.lastIndexOf(u'-') > 0 || t == u"-")
            return fail(kTextWrongEntry);
        const double v = vb::Val(t);
        if (v < -50)
            return fail(kTextShiftMin);
        if (v > 50)
            return fail(kTextShiftMax);
        return std::nullopt;
    }
    const double v = vb::Val(t);
    if (v < 50)
        return fail(kTextStretchMin);
    if (v > 150)
        return fail(kTextStretchMax);
    return std::nullopt;
}

// --- tab 3 -----------------------------------------------------------------------------

QStringList PrintDialogModel::labelKindNames() const
{
    QStringList names;
    // Entries are separated by "^" and their parts by "$", with the name in front: "Box$2^Bag$3"
    // gives "Box" and "Bag".
    for (const QString& entry : m_sEtikettenArten.split(u'^', Qt::SkipEmptyParts))
        names.append(entry.section(u'$', 0, 0));
    return names;
}

// Reads the kind number and template from the chosen entry and sets the controls to suit. Only a
// negative index gives false; an entry without a readable number gives kind 0, which leaves the
// controls alone.
bool PrintDialogModel::chooseLabelKind(int index)
{
    if (index < 0)
        return false;
    // The added separators close the last entry and its last part. "Box$2$a.xml" then splits into
    // four parts, the last one empty, so kind and file are both found; "Box$2" splits into three
    // and has a kind but no file.
    const QStringList entries = (m_sEtikettenArten + u'^').split(u'^');
    int16_t kind = 0;
    if (index < entries.size() - 1) {
        const QStringList items = (entries.at(index) + u'$').split(u'$');
        if (items.size() > 2) {
            bool ok = false;
            const int k = items.at(1).trimmed().toInt(&ok);
            kind = ok ? int16_t(k) : int16_t(0);
            if (items.size() > 3 && !items.at(2).isEmpty())
                m_sEtikettenDatei = items.at(2);
        }
    }
    m_iEtikettenModus = kind;
    if (kind < 1 || kind > 5)
        return true;
    // Kind 2 works with two counts, so it alone shows the reference field and has its own caption
    // and default count. The marks and the free text belong to kind 1.
    const bool second = kind == 2;
    Label7Text = second ? kTextCountInitial : kTextCountLabels;
    txtAnzahl.text = second ? QStringLiteral("5") : QStringLiteral("8");
    txtAnzahlRef.visible = second;
    Frame1Enabled = !second;
    const bool marks = kind == 1;
    for (Check& c : ChkBox)
        c.enabled = marks;
    txtZusatz.enabled = marks;
    if (kind >= 3)
        partyEnabled = false;
    return true;
}

void PrintDialogModel::txtAnzahl_Changed()
{
    // Only a lone "0" is replaced while typing. An emptied field is left until it loses the focus,
    // so that the user can clear it and type another number.
    if (txtAnzahl.text == u"0")
        txtAnzahl.text = QStringLiteral("8");
}

void PrintDialogModel::txtAnzahl_LostFocus()
{
    if (txtAnzahl.text.isEmpty())
        txtAnzahl.text = QStringLiteral("8");
}

// Fills just the fields the chosen kind uses; the others keep the defaults of LabelRequest, and an
// unknown kind gives a request with nothing but its mode. Throws a type mismatch when a count
// cannot be read.
LabelRequest PrintDialogModel::ShowEtiketten() const
{
    LabelRequest r;
    r.m_iMode = m_iEtikettenModus;
    auto number = [](const QString& s) {
        const auto n = wholeNumber(s);
        // The request holds 16 bit counts, so "40000" is refused just like "12a" or an empty
        // field, instead of being cut to another number.
        if (!n || *n < -32768 || *n > 32767)
            throw vb::VbError::typeMismatch();
        return int16_t(*n);
    };
    const int16_t art = optlieferant ? int16_t(1) : optabnehmer ? int16_t(2) : int16_t(0);
    switch (m_iEtikettenModus) {
    case 1:
        r.m_bErst = ChkBox[0].checked;
        r.m_bBehelf = ChkBox[1].checked;
        r.m_bProto = ChkBox[2].checked;
        r.m_bSonstige = ChkBox[3].checked;
        r.m_bFreitext = ChkBox[4].checked;
        r.m_sPfad = m_sPfad;
        r.m_iAnzahl = number(txtAnzahl.text);
        r.m_sFreitext = txtZusatz.text;
        r.m_sEtikettenFile = m_sEtikettenDatei;
        r.m_iArt = art;
        break;
    case 2:
    case 3:
        r.m_sPfad = m_sPfad;
        r.m_iAnzahl = number(txtAnzahl.text);
        // Converted for kind 3 as well, although the field is visible only for kind 2; it must
        // therefore hold a number even while hidden.
        r.m_iAnzahlReferenz = number(txtAnzahlRef.text);
        r.m_sEtikettenFile = m_sEtikettenDatei;
        r.m_iArt = art;
        break;
    case 4:
    case 5:
        r.m_sPfad = m_sPfad;
        r.m_iAnzahl = number(txtAnzahl.text);
        r.m_iAnzahlReferenz = number(txtAnzahlRef.text);
        r.m_sEtikettenFile = m_sEtikettenDatei;
        // Fixed for these kinds, whatever party is chosen in the dialog.
        r.m_iArt = 2;
        break;
    default: break;
    }
    return r;
}

// --- helpers ---------------------------------------------------------------------------

PrintForm* PrintDialogModel::GetFormular(const QString& sTitel) const
{
    // The offered sheets are searched first, so that a title found in several languages gives the
    // sheet the dialog shows. The result is null when no sheet has the title, and callers must
    // test for it.
    for (const auto& [i, sheet] : offeredSheets())
        if (sheet->Titel() == sTitel)
            return sheet;
    // Sheets of other print languages are found as well: the search goes
    // over all sheets of the current language.
    if (!m_berBericht)
        return nullptr;
    const int16_t n = sheetCount();
    for (int16_t i = 0; i < n; ++i) {
        PrintForm* sheet = nullptr;
        step([&] { sheet = dynamic_cast<PrintForm*>(m_berBericht->DruckForm(i).get()); });
        if (sheet && sheet->Titel() == sTitel)
            return sheet;
    }
    return nullptr;
}

bool PrintDialogModel::IsTeilBerichtSelected(const QString& sTitel) const
{
    // An unknown title counts as not ticked.
    const qsizetype k = lstTeilBericht.indexOf(sTitel);
    return k >= 0 && lstTeilBerichtChecked.value(k);
}

// Works from the members last set by Init, readOptions or btnTest_Click, not from the present
// state of the check boxes: m_bLeerDruck, for one, decides whether an empty sheet counts as a
// page.
int16_t PrintDialogModel::GetGesamtSeiten() { return PageExporter(m_berBericht, m_prompter).totalPages(currentSettings()); }

ReportPdfInfo PrintDialogModel::documentInfo() const
{
    // The report's user stands in when no author is set.
    return reportPdfInfo(m_berBericht, m_sAutor.isEmpty() && m_berBericht ? m_berBericht->User() : m_sAutor);
}

int PrintDialogModel::copies() const
{
    // An empty or unreadable field prints one copy.
    const auto n = wholeNumber(txtKopie.text);
    // Zero and negative numbers also give one copy, so that the exporter's copy loop runs at least
    // once.
    return n && *n > 0 ? *n : 1;
}

QString PrintDialogModel::historyEntry(const QString& device) const { return printHistoryEntry(m_berBericht, device); }

// --- the print run -------------------------------------------------------------------------

void PrintDialogModel::notify()
{
    if (progressChanged)
        progressChanged();
}

void PrintDialogModel::pump()
{
    // The window learns of the change first and can then repaint while events are served. Other
    // handlers may run during that time, in the middle of a print, so btnPrint_Click guards itself
    // with m_running.
    notify();
    if (processEvents)
        processEvents();
}

void PrintDialogModel::setProgressLabel(const QString& t)
{
    lblProgress = t;
    lblProgressVisible = true;
}

// Takes the finished message and the bar away once and switches itself off; btnPrint_Click enables
// it at the end of each run.
void PrintDialogModel::Timer1_Timer()
{
    lblProgressVisible = false;
    pgsVisible = false;
    Timer1Enabled = false;
    notify();
}

PrintSettings PrintDialogModel::currentSettings() const
{
    PrintSettings s;
    // A title without a sheet goes in as a null entry. The exporter skips it, but it keeps its
    // place, which matters because the continuation sheet rules go by the position in the order.
    for (const QString& entry : lstReihenfolge)
        s.order.append({GetFormular(entry), IsTeilBerichtSelected(entry)});
    s.selectedOnly = m_bPrintMode;
    s.from = txtVon.text;
    s.to = txtBis.text;
    s.firstPage = txtOffSeite.text;
    s.ausfertigung = ausfertigungText.text;
    s.copies = copies();
    s.withForm = m_bMitForm;
    s.printEmpty = m_bLeerDruck;
    s.relativePages = m_bRelPage;
    s.onlyDefective = CheckToleranz.checked;
    s.onlySelectedLines = chkDruckMerkmalAuswahl.checked;
    s.documentInfo = documentInfo();
    return s;
}

// btnPrint_Click calls the two parts itself, because the mask is saved between them.
PrintSettings PrintDialogModel::gatherSettings()
{
    rememberNumbering();
    return readOptions();
}

void PrintDialogModel::rememberNumbering()
{
    // The numbering choice is remembered even when the run fails.
    // Written only when it changes: every run would otherwise write the
    // user's settings file again for the same choice.
    step([&] {
        const QString key = QStringLiteral("RelativeSeitennummern");
        const QString value = chkRel.checked ? QStringLiteral("1") : QStringLiteral("0");
        platform::UserSettings settings;
        if (settings.find(kApp, kSection, key) != value)
            settings.save(kApp, kSection, key, value);
    });
}

PrintSettings PrintDialogModel::readOptions()
{
    // Copies the check boxes into the members currentSettings reads, so a run has to come through
    // here to use the latest choices.
    m_bRelPage = chkRel.checked;
    // Such a PDF run numbers each part report from 1 whatever the box says. The remembered choice
    // is not touched, since rememberNumbering stores the box itself.
    if (m_bPDFAusgabe && m_bPDF && !m_bBerichtsSeitenanzeige)
        m_bRelPage = true;
    m_bMitForm = chkFormDruck.checked;
    m_bLeerDruck = chkPrintLeer.checked;
    return currentSettings();
}

/// The dialog's progress display and cancel button as a run's progress.
class PrintDialogModel::RunProgress : public ExportProgress {
public:
    // Keeps only a reference, so the dialog must outlive the run. Values land in its members and
    // reach the window with the next pump.
    explicit RunProgress(PrintDialogModel& dialog) : m_dialog(dialog) {}
    void setLabel(const QString& text) override { m_dialog.setProgressLabel(text); }
    void setMinimum(int value) override { m_dialog.pgsMin = value; }
    void setMaximum(int value) override { m_dialog.pgsMax = value; }
    int maximum() const override { return m_dialog.pgsMax; }
    void setValue(int value) override { m_dialog.pgsValue = value; }
    void pump() override { m_dialog.pump(); }

private:
    PrintDialogModel& m_dialog;
};

void PrintDialogModel::btnPrint_Click()
{
    // pump serves events during a run, so a second click can arrive here before the first has
    // returned; it is ignored.
    if (m_running)
        return;
    m_running = true;
    m_error.clear();
    m_result = RunResult::None;

    rememberNumbering();
    // The mask's pending edits reach the report before it is printed.
    if (m_bSpeichernBeimDruck && vmsDialogSave)
        step([&] { vmsDialogSave(); });
    // Read after the mask was saved, so that titles and sheets are looked up in the report as it
    // is then.
    const PrintSettings settings = readOptions();
    pgsVisible = true;
    RunProgress progress(*this);
    const ExportResult done = PageExporter(m_berBericht, m_prompter).toPrinter(settings, progress);
    m_error = done.error;

    pgsValue = pgsMax;
    switch (done.outcome) {
    case ExportResult::Outcome::Finished:
        setProgressLabel(text(kTextFinished));
        m_result = RunResult::Finished;
        break;
    case ExportResult::Outcome::Cancelled:
        // The user did not name the PDF file: nothing went out, and there
        // is nothing to report.
        lblProgressVisible = false;
        pgsVisible = false;
        m_result = RunResult::Cancelled;
        break;
    case ExportResult::Outcome::Failed:
        // The job was discarded and the run ended early: the failure's own
        // description tells the user (the dialog shows it), and the
        // progress display does not claim a finished print.
        if (m_error.isEmpty())
            m_error = QStringLiteral("Printer error");
        lblProgressVisible = false;
        pgsVisible = false;
        m_result = RunResult::Failed;
        break;
    }
    // m_running is still set while these events are served, so no new run can begin before this
    // one has closed; it is cleared only afterwards.
    pump();
    Timer1Enabled = true;
    m_running = false;
    notify();
}

}  // namespace zarp::printform
