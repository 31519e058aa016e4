/*
 * Runs the exchange dialog without a window: public fields carry a caller's data in, controls hold
 * what is on screen, and a presenter does the showing. Form_Load copies the fields into the boxes
 * and Form_Unload copies most of them back, so the boxes win once the dialog closes. AnzeigeMode
 * turns the caller's flags into an option number, and optionClick makes that number the single
 * choice that flags, enabled controls, OK caption and cmdOK_Click follow. The dialog ends when
 * hidden becomes true, through an accepted OK or through Cancel.
 */
#include "reportlib/export/frmMapi.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/export/DialogHilfen.h"
#include "reportlib/export/ExportZiel.h"
#include "reportlib/foundation/ClsDialog.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

namespace zarp::exports {

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

// One presenter serves all instances. As a function-local static it exists from the first call, so
// it can be installed during static initialisation.
frmMapi::Presenter& mapiPresenterSlot()
{
    static frmMapi::Presenter p;
    return p;
}

// Cuts after the last separator of either kind: "C:\a/b.xml" has them at 2 and 4, so the name
// starts at 5. With no separator, -1 + 1 = 0 keeps the whole text.
QString dateiName(const QString& path) { return path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1); }

}  // namespace

frmMapi::frmMapi(platform::Prompter& prompter) : m_prompter(prompter) {}
// Defaulted here and not in the header, because the unique_ptr members need the complete ClsDialog
// to delete it.
frmMapi::~frmMapi() = default;

void frmMapi::setPresenter(Presenter presenter) { mapiPresenterSlot() = std::move(presenter); }

void frmMapi::showModal()
{
    // Cleared on every run, so an instance shown before does not start out as already ended. With
    // no presenter, Cancel sets it again and clears all four action flags.
    hidden = false;
    if (const Presenter& p = mapiPresenterSlot())
        p(*this);
    else
        cmdCancel_Click();
}

// Lists the controls that are usable only while option n is selected. The option buttons
// themselves are left out, so the user can still switch to another option. The pointers refer to
// members of this object.
std::vector<MapiControl*> frmMapi::gruppe(int16_t n)
{
    switch (n) {
    case 1: return {&lblDatei1, &Dateipfad, &cmdDatei1};
    case 2: return {&lblDatei2, &DateiPfadTeilImport, &cmdDatei2, &lblTeilImport, &ComboTeilberichtImport};
    case 3:
        return {&lblName, &txtempfname, &lblAdresse, &txtadresse, &lblBetreff, &txtbetreff, &lblNote, &txtnote, &lblDateiname, &txtDateiname,
                &lblAnhang, &AnhangCombobox};
    case 4: return {&lblDatei3, &txtDateiPfad, &cmdDatei3, &lblTeilbericht, &ComboTeilbericht};
    default: return {};
    }
}

void frmMapi::Form_Load()
{
    // Fixed texts of this dialog, not translated; only OK's caption is.
    Caption = QStringLiteral("ZARP Import/Export");
    FrameImport.text = QStringLiteral("Import");
    FrameImport.bold = true;
    bfrimport.text = QStringLiteral("ZARP Import (*.bfr / *.xml)");
    optTeilImport.text = QStringLiteral("Teilbericht Import");
    FrameExport.text = QStringLiteral("Export");
    FrameExport.bold = true;
    optionbuttonsenden.text = QStringLiteral("ZARP Export (E-Mail)");
    OptHtmlExport.text = QStringLiteral("Teilbericht Export (*.html)");
    for (MapiControl* l : {&lblDatei1, &lblDatei2, &lblDatei3})
        l->text = QStringLiteral("Datei:");
    lblTeilImport.text = QStringLiteral("in Teilbericht:");
    lblTeilbericht.text = QStringLiteral("Teilbericht:");
    lblName.text = QStringLiteral("Name:");
    lblAdresse.text = QStringLiteral("E-Mail-Adresse:");
    lblBetreff.text = QStringLiteral("Betreff:");
    lblNote.text = QStringLiteral("Anlagetext:");
    lblDateiname.text = QStringLiteral("Anhang Dateiname:");
    lblAnhang.text = QStringLiteral("Anhang als:");
    for (MapiControl* b : {&cmdDatei1, &cmdDatei2, &cmdDatei3})
        b->text = QStringLiteral("....");
    // Starting caption only; optionClick replaces it with the text for the selected option.
    cmdOK.text = QStringLiteral("Senden");
    cmdCancel.text = QStringLiteral("Abbrechen");

    AnhangCombobox.items = {QStringLiteral("xml-Datei"), QStringLiteral("bfr-Datei"), QStringLiteral("html-Datei")};
    Dateipfad.text = m_sPfad;
    txtempfname.text = m_sName;
    txtadresse.text = m_sEmail;
    txtbetreff.text = m_sBetreff;
    txtDateiname.text = m_sSendDateiName;
    txtnote.text = m_sAnlage;
    txtDateiPfad.text = m_sHtmlPfad;
    DateiPfadTeilImport.text = m_sImportPfad;
    if (m_sAnhang.isEmpty()) {
        dialog::waehle(AnhangCombobox, 0);
    } else {
        // A format that is not in the list gives index -1, yet its text is still shown and goes
        // back to the caller through Form_Unload.
        AnhangCombobox.index = int(AnhangCombobox.items.indexOf(m_sAnhang));
        AnhangCombobox.text = m_sAnhang;
    }
}

void frmMapi::AnzeigeMode()
{
    // If several flags are set, the first in this order wins: import, mail, part export, part
    // import. The number must be settled before optionClick, which rewrites all four flags.
    int16_t n = 1;
    if (m_bImport)
        n = 1;
    else if (m_bSenden)
        n = 3;
    else if (m_bHtmlExport)
        n = 4;
    else if (m_bTeilBerImport)
        n = 2;
    optionClick(n);
    // Without a protocol filter the part import cannot be picked, unless the caller opened the
    // dialog on it.
    if (n != 2 && m_sProtokoll.isEmpty())
        optTeilImport.enabled = false;
}

void frmMapi::optionClick(int16_t n)
{
    // Any other number leaves the earlier choice untouched and keeps the array access below within
    // its four entries.
    if (n < 1 || n > 4)
        return;
    m_iOption = n;
    m_bImport = n == 1;
    m_bTeilBerImport = n == 2;
    m_bSenden = n == 3;
    m_bHtmlExport = n == 4;
    MapiControl* opts[] = {&bfrimport, &optTeilImport, &optionbuttonsenden, &OptHtmlExport};
    for (int16_t i = 1; i <= 4; ++i) {
        opts[i - 1]->value = i == n;
        opts[i - 1]->bold = i == n;
        for (MapiControl* c : gruppe(i))
            c->enabled = i == n;
    }
    int caption = 2131;
    if (n <= 2)
        caption = 2141;
    else if (n == 3)
        caption = 2127;
    cmdOK.text = ResText(caption);
    // The lists are filled when an option that needs them is first selected, and only once, so a
    // later switch keeps the entry the user chose.
    if ((n == 2 || n == 4) && !m_bListenGefuellt)
        FillTeilberichte();
}

void frmMapi::FillTeilberichte()
{
    // Set before the report is checked, so a missing report leaves both lists empty and
    // optionClick does not try again.
    m_bListenGefuellt = true;
    const auto zarp = m_berBericht ? m_berBericht->zrpZarp() : nullptr;
    for (MapiControl* l : {&ComboTeilberichtImport, &ComboTeilbericht}) {
        l->items.clear();
        l->index = -1;
    }
    if (!zarp)
        return;
    for (int16_t i = 1; i <= zarp->m_nAnzTeilberichte; ++i) {
        const model::TeilBericht* tb = zarp->teilBericht(i);
        // A missing part report still adds an empty entry. Skipping it would shift the later ones,
        // and list index + 1 would no longer be the part report's number.
        const QString name = tb ? tb->Name() : QString();
        ComboTeilberichtImport.items << name;
        ComboTeilbericht.items << name;
        if (tb && name == m_sTeilStr) {
            dialog::waehle(ComboTeilberichtImport, i - 1);
            dialog::waehle(ComboTeilbericht, i - 1);
        }
    }
    const int index = m_iTeilBericht > 0 ? m_iTeilBericht - 1 : 1;
    dialog::waehle(ComboTeilberichtImport, index);
    dialog::waehle(ComboTeilbericht, index);
}

void frmMapi::ComboTeilbericht_Click(MapiControl& list)
{
    // List indexes start at 0 and part-report numbers at 1, so index 2 is stored as 3. With
    // nothing selected, the earlier number stays.
    if (list.index >= 0 && list.index < list.items.size()) {
        list.text = list.items.at(list.index);
        m_iTeilBericht = int16_t(list.index + 1);
    }
}

void frmMapi::cmdDatei_Click(int16_t n)
{
    if (n < 1 || n > 3)
        return;
    // Each of the three file choices gets its own dialog object, created on first use and kept for
    // the next click.
    auto& dlg = m_dialoge[n - 1];
    if (!dlg)
        dlg = std::make_unique<foundation::ClsDialog>(m_prompter);
    dlg->setCancelError(false);
    dlg->setDialogTitle(ResText(n == 3 ? 2178 : 2049));
    QString proposal;
    switch (n) {
    case 1:
        dlg->setFilter(ResText(2055) + QStringLiteral(" | *.bfr|") + ResText(2056) + QStringLiteral(" | *.xml"));
        proposal = QStringLiteral("*.bfr");
        break;
    case 2: dlg->setFilter(m_sProtokoll); proposal = m_sProtokoll.contains(QStringLiteral("*.zei")) ? QStringLiteral("*.zei") : QString(); break;
    case 3:
        dlg->setFilter(QStringLiteral("HTML-Datei (*.htm)| *.htm|HTML-Datei (*.html)| *.html|"));
        dlg->setDefaultExt(QStringLiteral("htm"));
        proposal = QStringLiteral("*.htm");
        break;
    }
    dlg->setFileName(proposal);
    dlg->setFlags(n == 3 ? 2 : 4);
    if (n == 3)
        dlg->ShowSave();
    else
        dlg->ShowOpen();
    const QString f = dlg->FileName();
    // An empty name or the untouched pattern, such as "*.bfr", means no file was chosen; box and
    // fields then keep their earlier values.
    if (f.isEmpty() || f == proposal)
        return;
    switch (n) {
    case 1:
        m_sPfad = Dateipfad.text = f;
        m_sDateiName = dateiName(f);
        break;
    case 2: m_sImportPfad = DateiPfadTeilImport.text = f; break;
    case 3:
        m_sHtmlPfad = txtDateiPfad.text = f;
        m_sHtmlDateiName = dateiName(f);
        break;
    }
}

void frmMapi::txtDateiPfad_LostFocus()
{
    // A bare name goes to the temporary folder, as in the export dialog:
    // the program's own folder is no place for the user's files.
    QString p = mitOrdner(txtDateiPfad.text) ? txtDateiPfad.text : tempOrdner() + txtDateiPfad.text;
    const QString e = dateiEndung(p).toLower();
    // The ending is added, not exchanged: "seite.txt" becomes "seite.txt.htm", while "seite.HTML"
    // passes because the comparison uses lower case.
    if (e != u".htm" && e != u".html")
        p += QStringLiteral(".htm");
    m_sHtmlPfad = txtDateiPfad.text = p;
    m_sHtmlDateiName = dateiName(p);
}

void frmMapi::cmdOK_Click()
{
    // Each refusal returns before hidden is set, so the dialog stays open for the user to complete
    // the entry.
    switch (m_iOption) {
    case 3:
        if (txtadresse.text.isEmpty())
            return dialog::verweigert(m_prompter, 2089);
        if (txtDateiname.text.isEmpty())
            return dialog::verweigert(m_prompter, 2090);
        if (txtnote.text.isEmpty())
            return dialog::verweigert(m_prompter, 2091);
        break;
    case 1: {
        m_sPfad = Dateipfad.text;
        const QString e = dateiEndung(m_sPfad);
        // Box and field are emptied together, because Form_Unload would otherwise copy the
        // rejected path back. The dialog still closes, so the caller must expect an empty path.
        if (e != u".bfr" && e != u".xml")
            m_sPfad = Dateipfad.text = QString();
        break;
    }
    case 2: break;
    case 4: {
        const QString e = dateiEndung(m_sHtmlPfad).toLower();
        if (e != u".htm" && e != u".html")
            m_sHtmlPfad.clear();
        if (txtDateiPfad.text.isEmpty())
            return dialog::verweigert(m_prompter, 2092);
        break;
    }
    default: return;  // no option chosen
    }
    hidden = true;
}

void frmMapi::cmdCancel_Click()
{
    m_bSenden = m_bImport = m_bHtmlExport = m_bTeilBerImport = false;
    hidden = true;
}

// Needs the boxes filled by Form_Load first; otherwise empty texts replace the caller's values.
// The path m_sHtmlPfad is not copied here, as leaving its box or choosing a file sets it.
void frmMapi::Form_Unload()
{
    m_sPfad = Dateipfad.text;
    m_sName = txtempfname.text;
    m_sEmail = txtadresse.text;
    m_sBetreff = txtbetreff.text;
    m_sSendDateiName = txtDateiname.text;
    m_sAnlage = txtnote.text;
    m_sImportPfad = DateiPfadTeilImport.text;
    m_sAnhang = AnhangCombobox.text;
    m_bSenden = optionbuttonsenden.value;
    m_bImport = bfrimport.value;
    m_bHtmlExport = OptHtmlExport.value;
    m_sTeilBerichtImport = ComboTeilberichtImport.text;
    m_sComboTeilbericht = ComboTeilbericht.text;
    // Index 2 gives part report 3; no selection, index -1, gives 1, so the number is at least 1
    // after unloading.
    m_iTeilBericht = int16_t(ComboTeilbericht.index >= 0 ? ComboTeilbericht.index + 1 : 1);
}

}  // namespace zarp::exports
