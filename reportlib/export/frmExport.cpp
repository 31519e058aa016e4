/*
 * Holds the state and rules of the export dialog apart from its window: controls are plain data,
 * and a registered presenter shows them. Form_Load() fills them from the host's permissions and
 * the remembered entries. optionClick() then opens one of four groups, and the path handlers carry
 * chosen files into the result fields. cmdOK_Click() checks the entries of the chosen option, sets
 * m_iResult and hides the form; Form_Unload() stores the entries for the next time. Results 1 to 4
 * are mail, HTML, EDS and file export, 0 is Back and -1 Cancel.
 */
#include "reportlib/export/frmExport.h"

#include "platform/mail/MailSender.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/export/DialogHilfen.h"
#include "reportlib/export/ExportZiel.h"
#include "reportlib/foundation/ClsDialog.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/SettingsSave.h"
#include "common/modTextFile.h"
#include "reportlib/import/frmImport.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QFileInfo>

namespace zarp::exports {

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextNoAddress = 2089;
constexpr int kTextMailAddress = 2118;
constexpr int kTextNoFileName = 2090;
constexpr int kTextNoNote = 2091;
constexpr int kTextNoFile = 2092;
constexpr int kTextHtmlFile = 2130;
constexpr int kTextNoEdsFile = 2900;
/// The most addresses kept for the address book.
constexpr int kKeptAddresses = 50;

const QString kQdxEntry = QStringLiteral("QDX-Datei (*.qdx)");

// One slot for all forms of the process. As a static inside a function it is created on first use,
// so it can be set during static initialisation elsewhere.
frmExport::Presenter& presenterSlot()
{
    static frmExport::Presenter p;
    return p;
}

frmExport::AddressPicker& pickerSlot()
{
    static frmExport::AddressPicker p;
    return p;
}

// Outlives the single form: what Form_Unload() writes here is what a later Form_Load() reads.
foundation::DialogMemory& mm() { return foundation::lib<foundation::DialogMemory>(); }

}  // namespace

frmExport::frmExport(platform::Prompter& prompter) : m_prompter(prompter) {}
frmExport::~frmExport() = default;

void frmExport::setPresenter(Presenter presenter) { presenterSlot() = std::move(presenter); }
void frmExport::setAddressPicker(AddressPicker picker) { pickerSlot() = std::move(picker); }

// Without a presenter the form ends at once as cancelled, so a caller gets -1 rather than an unset
// result.
void frmExport::showModal()
{
    hidden = false;
    if (const Presenter& p = presenterSlot())
        p(*this);
    else
        cmdCancel_Click();
}

// The controls that belong to option n, numbered as in optionClick() and m_iResult. The option
// buttons themselves are in no group, so they stay usable when their group is disabled. Another
// number gives an empty list.
std::vector<ExportControl*> frmExport::gruppe(int16_t n)
{
    switch (n) {
    case 1:
        return {&lblAdresse, &txtadresse, &cmdAddressDurchsuchen, &lblBetreff, &txtbetreff, &lblNote, &txtnote, &AnhangDateiname, &txtDateiname,
                &AnhangDateiLabel, &AnhangCombobox};
    case 2: return {&Label1, &txtDateiPfad, &CmdExport, &Label2, &ComboTeilbericht};
    case 3: return {&Label3, &txtEDSPfad, &cmdEDS, &lblHTTP};
    case 4: return {&Label4, &txtExportPfad, &CmdDateiExport};
    default: return {};
    }
}

// The host's permissions, the report and the remembered option must be set before this runs, as
// lists and enabled states are derived from them here. The option is chosen last, because
// optionClick() overrides the enabled states of the groups.
void frmExport::Form_Load()
{
    Caption = ResText(2115);
    Framesenden.text = ResText(2116);
    optionbuttonsenden.text = ResText(2117);
    lblAdresse.text = ResText(2118);
    cmdAddressDurchsuchen.text = ResText(2119);
    lblBetreff.text = ResText(2120);
    lblNote.text = ResText(2121);
    AnhangDateiname.text = ResText(2122);
    AnhangDateiLabel.text = ResText(2123);
    optdateiexport.text = ResText(2282);
    Label4.text = ResText(2125);
    OptHtmlExport.text = ResText(2124);
    Label1.text = ResText(2125);
    Label2.text = ResText(2126);
    optEDS.text = ResText(2370);
    lblHTTP.text = QStringLiteral("http://www.mdsystem.com");
    Label3.text = ResText(2136);
    for (ExportControl* b : {&CmdDateiExport, &CmdExport, &cmdEDS})
        b->text = QStringLiteral("....");
    cmdZurueck.text = ResText(2111);
    cmdCancel.text = ResText(1017);

    // A memo of the mail program is addressed there: only name and format are asked.
    if (MailLotus)
        for (ExportControl* c : {&lblAdresse, &txtadresse, &cmdAddressDurchsuchen, &lblBetreff, &txtbetreff, &lblNote, &txtnote})
            c->visible = false;

    FillTeilberichte();

    // The list is rebuilt from nothing, so loading the form again does not double its entries. The
    // order matters: the first entry is the one preselected below, the PDF if it is allowed.
    AnhangCombobox.items.clear();
    if (PDFAusgabe)
        AnhangCombobox.items << ResText(2471);
    AnhangCombobox.items << ResText(2129);
    if (QDXAn)
        AnhangCombobox.items << kQdxEntry;
    // The HTML set is offered only when the report type has its cover template.
    if (!foundation::lib<foundation::LibraryPaths>().DatenPfad.isEmpty() && m_berBericht) {
        QString folder = common::modTextFile::nativePath(foundation::lib<foundation::LibraryPaths>().DatenPfad);
        if (!folder.endsWith(u'/'))
            folder += u'/';
        const QString name = m_berBericht->BerTyp() + QStringLiteral(".htm");
        // A report type whose name contains a folder separator gets no HTML entry. For the type
        // "vda2" the file looked for is "vda2.htm" in "vorlagen/".
        if (!mitOrdner(name)) {
            const auto file = platform::PathHelper::resolveInside(folder + QStringLiteral("vorlagen/"), name);
            if (file && QFileInfo(*file).isFile())
                AnhangCombobox.items << ResText(kTextHtmlFile);
        }
    }

    // The file option is disabled until a format it can write is allowed.
    for (ExportControl* c : {&optdateiexport, &Label4, &CmdDateiExport})
        c->enabled = m_bExcelExport || PDFAusgabe;

    // There is an entry 0 in any case, since one format is added without a condition. Selecting it
    // does not run the handler, which is therefore called by hand.
    dialog::waehle(AnhangCombobox, 0);
    AnhangCombobox_Click();

    txtadresse.text = mm().MailAdresse;
    txtbetreff.text = mm().MailBetreff;
    txtDateiname.text = mm().MailDateiname;
    txtnote.text = mm().MailText;
    txtDateiPfad.text = m_sHtmlPfad;
    txtExportPfad.text = m_sExportPfad;
    // With a report at hand, its variable "l_b_nr" replaces the remembered file name.
    if (const auto zarp = m_berBericht ? m_berBericht->zrpZarp() : nullptr)
        txtDateiname.text = zarp->VariSym(QStringLiteral("l_b_nr"));

    // The option button is in no group, so its disabled state survives optionClick(), and the
    // check below can rely on it.
    if (!EDSFreigabe)
        for (ExportControl* c : {&optEDS, &Label3, &txtEDSPfad, &cmdEDS, &lblHTTP})
            c->enabled = false;

    // Example: option 4 is remembered, but neither Excel nor PDF is allowed now. The file option
    // is then disabled and the dialog opens with 1.
    int16_t n = m_iExportOption;
    // A remembered option that is not offered now opens on the mail.
    if ((n == 3 && !optEDS.enabled) || (n == 4 && !optdateiexport.enabled) || n < 2 || n > 4)
        n = 1;
    optionClick(n);
}

// Selects option n and enables its group alone. A number outside 1 to 4 changes nothing.
void frmExport::optionClick(int16_t n)
{
    if (n < 1 || n > 4)
        return;
    // The order must match the numbers of gruppe(): the entry at i - 1 is the button of group i.
    ExportControl* opts[] = {&optionbuttonsenden, &OptHtmlExport, &optEDS, &optdateiexport};
    for (int16_t i = 1; i <= 4; ++i) {
        opts[i - 1]->value = i == n;
        opts[i - 1]->bold = i == n;
        for (ExportControl* c : gruppe(i))
            c->enabled = i == n;
    }
    // The loop has just enabled the whole mail group; an HTML set takes no file name, so these two
    // are switched off again.
    if (n == 1 && m_bHtmlAnhang) {
        txtDateiname.enabled = false;
        AnhangDateiname.enabled = false;
    }
    m_iExportOption = n;
    cmdOK.text = ResText(n == 1 ? 2127 : 2131);
}

// An index outside the list leaves the text as it is. The HTML set is recognised by its text, not
// its position, because the position depends on the permissions: with PDF and QDX allowed it is
// entry 3, with neither it is entry 1.
void frmExport::AnhangCombobox_Click()
{
    if (AnhangCombobox.index >= 0 && AnhangCombobox.index < AnhangCombobox.items.size())
        AnhangCombobox.text = AnhangCombobox.items.at(AnhangCombobox.index);
    m_bHtmlAnhang = AnhangCombobox.text == ResText(kTextHtmlFile);
    if (m_bHtmlAnhang)
        txtDateiname.text.clear();
    // An option not yet chosen, 0, counts as mail. While the form loads this may still be the
    // remembered option; optionClick() settles the state afterwards.
    const bool mail = m_iExportOption <= 1;
    txtDateiname.enabled = !m_bHtmlAnhang && mail;
    AnhangDateiname.enabled = !m_bHtmlAnhang && mail;
}

// Lists the report's parts and selects the one named in m_sTeilStr. Without a report the list
// stays empty.
void frmExport::FillTeilberichte()
{
    ComboTeilbericht.items.clear();
    ComboTeilbericht.index = -1;
    ComboTeilbericht.text.clear();
    const auto zarp = m_berBericht ? m_berBericht->zrpZarp() : nullptr;
    if (!zarp)
        return;
    for (int16_t i = 1; i <= zarp->m_nAnzTeilberichte; ++i) {
        const model::TeilBericht* tb = zarp->teilBericht(i);
        const QString name = tb ? tb->Name() : QString();
        // A part that is not there still gets an entry; leaving it out would shift the ones after
        // it, and index + 1 would no longer be the part's number.
        ComboTeilbericht.items << import::frmImport::TeilberichtAnzeige(name);
        // The test for a negative index makes the first of several parts with the same name win.
        if (tb && name == m_sTeilStr && ComboTeilbericht.index < 0) {
            dialog::waehle(ComboTeilbericht, i - 1);
            ComboTeilbericht_Click();
        }
    }
    if (ComboTeilbericht.index < 0) {
        const QString typ = m_berBericht->BerTyp().toLower();
        // Without a match, "vda2" and "qs9000te" start on the first part, other types on the
        // second. If there is only one part, index 1 is ignored and nothing is selected;
        // cmdOK_Click() then turns a part number of 0 into 1.
        dialog::waehle(ComboTeilbericht, (typ == u"vda2" || typ == u"qs9000te") ? 0 : 1);
        ComboTeilbericht_Click();
    }
}

void frmExport::ComboTeilbericht_Click()
{
    if (ComboTeilbericht.index >= 0 && ComboTeilbericht.index < ComboTeilbericht.items.size()) {
        ComboTeilbericht.text = ComboTeilbericht.items.at(ComboTeilbericht.index);
        // The list counts from 0, the parts from 1: entry 2 is part 3.
        m_iTeilBericht = int16_t(ComboTeilbericht.index + 1);
    }
}

// With the temporary folder "D:\tmp", "a.htm" becomes "D:/tmp/a.htm"; a text that already names a
// folder is returned unchanged.
QString frmExport::imTempOrdner(const QString& text) { return mitOrdner(text) ? text : tempOrdner() + text; }

// Adds the ending rather than replacing one: "a.txt" becomes "a.txt.htm". A ".dfq" name is kept
// only if that export is allowed. The completed path goes into m_sHtmlPfad, while the box keeps
// what was typed.
void frmExport::txtDateiPfad_LostFocus()
{
    QString p = imTempOrdner(txtDateiPfad.text);
    const QString e = dateiEndung(p).toLower();
    if (e != u".htm" && e != u".html" && !(e == u".dfq" && DFQExport))
        p += QStringLiteral(".htm");
    m_sHtmlPfad = p;
}

void frmExport::txtExportPfad_LostFocus()
{
    // Typed, only the kinds written here without a host are taken.
    const ExportArt art = exportArt(txtExportPfad.text);
    // The result path is kept apart from the box: a kind not accepted empties m_sExportPfad but
    // leaves the typed text visible.
    if (art == ExportArt::Bfr || art == ExportArt::Excel || art == ExportArt::Pdf || (art == ExportArt::Zfs && ZipAn))
        m_sExportPfad = imTempOrdner(txtExportPfad.text);
    else
        m_sExportPfad.clear();
}

QString frmExport::startOrdner(const QString& box) const
{
    if (box.isEmpty())
        return Arbeitspfad;
    const qsizetype sep = std::max(box.lastIndexOf(u'\\'), box.lastIndexOf(u'/'));
    // "C:\out\a.pdf" gives "C:\out\" with its closing separator; a bare file name gives the
    // working folder.
    return sep < 0 ? Arbeitspfad : box.left(sep + 1);
}

void frmExport::CmdDateiExport_Click()
{
    // The file dialog is created on first use and shared by the three browse buttons. Each handler
    // therefore has to set filter, title, extension, name and folder again, or it would show those
    // of the button used before.
    if (!m_dialog)
        m_dialog = std::make_unique<foundation::ClsDialog>(m_prompter);
    // The filter is a chain of description and pattern, each closed by "|". PDF is listed whatever
    // PDFAusgabe says; cmdOK_Click() makes that check.
    QString filter = ResText(2401) + QStringLiteral("| *.pdf|");
    if (m_bExcelExport)
        filter += ResText(2402) + QStringLiteral("| *.xls|");
    filter += ResText(2403) + QStringLiteral("| *.bfr|") + ResText(2128) + QStringLiteral("| *.xml|");
    if (QDXAn)
        filter += QStringLiteral("QDX Datei (*.qdx)| *.qdx|");
    if (ZipAn)
        filter += QStringLiteral("ZIP (*.zfs)| *.zfs|");
    m_dialog->setFlags(6);
    m_dialog->setCancelError(false);
    m_dialog->setDialogTitle(ResText(2444));
    m_dialog->setFilter(filter);
    m_dialog->setDefaultExt(QString());
    m_dialog->setFileName(QStringLiteral("*.pdf"));
    m_dialog->setInitDir(startOrdner(txtExportPfad.text));
    m_dialog->ShowSave();
    const QString f = m_dialog->FileName();
    // A name that is empty or still the bare pattern means that no file was chosen; path and box
    // then keep their earlier values.
    if (f.isEmpty() || f == u"*.pdf" || f == u"*.xml" || f == u"*.bfr" || f == u"*.zfs")
        return;
    m_sExportPfad = f;
    txtExportPfad.text = f;
}

void frmExport::CmdExport_Click()
{
    if (!m_dialog)
        m_dialog = std::make_unique<foundation::ClsDialog>(m_prompter);
    const QString html = ResText(kTextHtmlFile);
    QString filter = html + QStringLiteral(" (*.htm)| *.htm| ") + html;
    // The DFQ kind is offered only with DFQExport, the same condition under which
    // txtDateiPfad_LostFocus() keeps its ending.
    filter += DFQExport ? QStringLiteral(" (*.html)| *.html| ") + ResText(2485) + QStringLiteral(" (*.dfq)| *.dfq|") : QStringLiteral(" (*.html)| *.html|");
    m_dialog->setFlags(6);
    m_dialog->setCancelError(false);
    m_dialog->setDialogTitle(ResText(2178));
    m_dialog->setFilter(filter);
    m_dialog->setDefaultExt(QStringLiteral("htm"));
    m_dialog->setFileName(QStringLiteral("*.htm"));
    m_dialog->setInitDir(startOrdner(txtDateiPfad.text));
    m_dialog->ShowSave();
    const QString f = m_dialog->FileName();
    if (f.isEmpty() || f == u"*.htm")
        return;
    // Path and box are set together, so that the check on OK, which looks at both, sees the same
    // file.
    m_sHtmlPfad = f;
    txtDateiPfad.text = f;
}

void frmExport::cmdEDS_Click()
{
    if (!m_dialog)
        m_dialog = std::make_unique<foundation::ClsDialog>(m_prompter);
    m_dialog->setFlags(6);
    m_dialog->setCancelError(false);
    m_dialog->setDialogTitle(ResText(2445));
    m_dialog->setFilter(QStringLiteral("EDS-XML-Datei (*.xml)| *.xml|"));
    m_dialog->setDefaultExt(QStringLiteral("xml"));
    m_dialog->setFileName(QStringLiteral("*.xml"));
    m_dialog->setInitDir(startOrdner(txtEDSPfad.text));
    m_dialog->ShowSave();
    const QString f = m_dialog->FileName();
    if (f.isEmpty() || f == u"*.xml")
        return;
    m_sEDSPfad = f;
    txtEDSPfad.text = f;
}

void frmExport::cmdAddressDurchsuchen_Click()
{
    // Mail program memos are addressed there, and without a registered picker there is nothing to
    // open; the box stays untouched.
    if (MailLotus || !pickerSlot())
        return;
    const QStringList chosen = pickerSlot()(MailAdressen::bekannte());
    // Added to what the box holds, each closed by ";" as the box lists them.
    QString box = txtadresse.text;
    // Closes the last typed address before adding more: a box with "A" and the choices "B" and "C"
    // gives "A;B;C;".
    if (!box.isEmpty() && !box.endsWith(u';'))
        box += u';';
    for (const QString& a : chosen)
        box += a + u';';
    txtadresse.text = box;
}

// The result is set before the checks. A refused entry returns early with hidden unchanged, so the
// dialog stays open; only a pass through the switch reaches the line that hides it.
void frmExport::cmdOK_Click()
{
    if (optEDS.value)
        m_iResult = 3;
    else if (optdateiexport.value)
        m_iResult = 4;
    else if (OptHtmlExport.value)
        m_iResult = 2;
    else
        m_iResult = 1;
    switch (m_iResult) {
    case 1:
        // Address and note are not asked for with MailLotus, since Form_Load() hides their
        // controls and the user could not fill them.
        if (!MailLotus && txtadresse.text.isEmpty())
            return dialog::verweigert(m_prompter, kTextNoAddress);
        if (!MailLotus && txtnote.text.isEmpty())
            return dialog::verweigert(m_prompter, kTextNoNote);
        // An HTML set has no file name of its own; AnhangCombobox_Click() has emptied the box and
        // locked it.
        if (txtDateiname.text.isEmpty() && !m_bHtmlAnhang)
            return dialog::verweigert(m_prompter, kTextNoFileName);
        break;
    case 2: {
        const QString e = dateiEndung(m_sHtmlPfad).toLower();
        if (e != u".htm" && e != u".html" && e != u".dfq")
            m_sHtmlPfad.clear();
        if (txtDateiPfad.text.isEmpty())
            return dialog::verweigert(m_prompter, kTextNoFile);
        // 0 means that no part was ever selected; the first one is taken.
        if (m_iTeilBericht == 0)
            m_iTeilBericht = 1;
        break;
    }
    case 3:
        if (dateiEndung(m_sEDSPfad).toLower() != u".xml")
            m_sEDSPfad.clear();
        if (txtEDSPfad.text.isEmpty())
            return dialog::verweigert(m_prompter, kTextNoEdsFile);
        break;
    case 4: {
        // A format the host has not allowed: the dispatcher says the type is not available.
        const QString e = dateiEndung(m_sExportPfad).toLower();
        // The ending is compared in lower case, so "x.PDF" is caught here too. The break skips the
        // checks below: with PDF not allowed, "a.pdf" ends the dialog with result 4 and an empty
        // path.
        if (((e == u".xls" || e == u".xlsx") && !m_bExcelExport) || (e == u".pdf" && !PDFAusgabe) || (e == u".qdx" && !QDXAn)) {
            m_sExportPfad.clear();
            break;
        }
        // Only the kinds in the case offered ("x.PDF" is none of them).
        if (exportArt(m_sExportPfad) == ExportArt::Keine)
            m_sExportPfad.clear();
        // Looks at the box, not at the path: only an empty box keeps the dialog open.
        if (txtExportPfad.text.isEmpty())
            return dialog::verweigert(m_prompter, kTextNoFile);
        break;
    }
    }
    hidden = true;
}

// Back gives 0 and Cancel gives -1, so the caller can tell the two apart.
void frmExport::cmdZurueck_Click()
{
    m_iResult = 0;
    hidden = true;
}

void frmExport::cmdCancel_Click()
{
    m_iResult = -1;
    hidden = true;
}

void frmExport::Form_QueryUnload()
{
    // An OK refused by a check leaves its result behind; the close box is Back.
    m_iResult = 0;
    hidden = true;
}

// The entries are remembered whatever the result, even after Cancel. The address book grows only
// when a mail was confirmed, so m_iResult must be final by now.
void frmExport::Form_Unload()
{
    m_sComboTeilbericht = ComboTeilbericht.text;
    mm().MailAdresse = txtadresse.text;
    mm().MailBetreff = txtbetreff.text;
    mm().MailDateiname = txtDateiname.text;
    mm().MailText = txtnote.text;
    mm().MailAnhangArt = AnhangCombobox.text;
    if (m_iResult == 1 && !MailLotus)
        MailAdressen::merken(txtadresse.text, &m_prompter);
}

namespace MailAdressen {

namespace {
const QString kApp = QStringLiteral("Zarp");
const QString kSection = QStringLiteral("Mail");
const QString kKey = QStringLiteral("Adressen");
}  // namespace

QStringList bekannte() { return platform::mail::splitRecipients(platform::UserSettings().get(kApp, kSection, kKey)); }

// Puts the addresses of a mail at the front of the kept list. With A, B, C kept, the input "C;D"
// gives C, D, A, B.
void merken(const QString& liste, platform::Prompter* prompter)
{
    QStringList kept = bekannte();
    const QStringList neu = platform::mail::splitRecipients(liste);
    // Walks backwards because each address is put in front; the first one typed thus ends up
    // first.
    for (auto it = neu.rbegin(); it != neu.rend(); ++it) {
        // Removing before prepending moves a known address instead of listing it twice.
        kept.removeAll(*it);
        kept.prepend(*it);
    }
    // The addresses unused for longest stand at the end and go first: 49 kept and 3 new ones make
    // 52, so the last two are dropped.
    while (kept.size() > kKeptAddresses)
        kept.removeLast();
    // Without a prompter there is no way to tell the user anything, so the list is saved directly.
    if (!prompter) {
        platform::UserSettings().save(kApp, kSection, kKey, kept.join(u';'));
        return;
    }
    // The mail goes on; the user learns that the addresses are not kept.
    QString what = platform::ResourceModule::ResText(kTextMailAddress).remove(u'&').trimmed();
    // Turns the label into a plain word for the message: "&Adresse:" becomes "Adresse".
    if (what.endsWith(u':'))
        what.chop(1);
    foundation::saveUserSetting(*prompter, kApp, kSection, kKey, kept.join(u';'), what);
}

}  // namespace MailAdressen

}  // namespace zarp::exports
