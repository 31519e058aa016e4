/*
 * Holds the state and the event handlers of the import dialog, while a presenter callback set from
 * outside shows it and calls back into it. Form_Load fills the controls and selects one of five
 * kinds of import; optionClick then keeps exactly that kind's group of controls in use. The
 * outcome is left in m_iResult: 1 to 5 for the chosen kind, 0 for Back and -1 for Cancel, with
 * hidden set once the dialog is done. Paths and extensions live in the shared DialogMemory, so the
 * next dialog starts from them. ComboTeilBerInit relies on the schema list from Form_Load and
 * therefore has to follow it.
 */
#include "reportlib/import/frmImport.h"

#include "common/CommonState.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "reportlib/foundation/ClsDialog.h"
#include "reportlib/foundation/DialogMemory.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/ReportSession.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

namespace zarp::import {

using platform::Prompter;
using platform::ResourceModule::ResText;

namespace {

constexpr int kTextNoFile = 2071;
constexpr int kTextTypeNotAvailable = 2262;

// One presenter serves all forms. It is created empty on first use, so it can be set at any time
// during start-up.
frmImport::Presenter& presenterSlot()
{
    static frmImport::Presenter p;
    return p;
}

foundation::DialogMemory& mm() { return foundation::lib<foundation::DialogMemory>(); }

void inform(Prompter& prompter, int nText)
{
    prompter.message(ResText(nText), common::commonState().AppTitle, Prompter::Buttons::OkOnly, Prompter::Icon::Information);
}

}  // namespace

frmImport::frmImport(platform::Prompter& prompter) : m_prompter(prompter) {}
frmImport::~frmImport() = default;

void frmImport::setPresenter(Presenter presenter) { presenterSlot() = std::move(presenter); }
const frmImport::Presenter& frmImport::presenter() { return presenterSlot(); }

// Runs the form through the presenter. If none is set the form cancels itself, so a caller gets -1
// and does not wait for an answer that cannot come.
void frmImport::showModal()
{
    // Reset first, because a form that was closed before still has this set.
    hidden = false;
    if (const Presenter& p = presenter())
        p(*this);
    else
        cmdCancel_Click();
}

// The order is the numbering of the options: entry n - 1 belongs to option n. It must agree with
// gruppe(), pfadBox() and the switches over m_iResult.
std::array<ImportControl*, 5> frmImport::optionen() { return {&bfrimport, &optExcelimport, &optTeilImport, &optEDS, &optQDEImport}; }

// Returns the controls that belong to option n, without the option button itself. Any other number
// gives an empty list, so loops over it simply do nothing.
std::vector<ImportControl*> frmImport::gruppe(int16_t n)
{
    switch (n) {
    case 1: return {&lblDatei1, &DateipfadImport, &cmdDatei1};
    case 2: return {&lblDatei2, &txtboxExcelPfad, &cmdDatei2, &lblSchema, &ComboSchema, &lblBericht, &comBericht};
    case 3: return {&lblDatei3, &DateiPfadTeilImport, &cmdDatei3, &lblTeilbericht, &ComboTeilberichtImport};
    case 4: return {&lblDatei4, &txtEDSPfad, &cmdDatei4, &lblEDSWeb};
    case 5: return {&lblArtikelNr, &txtArtikelNr, &lblTeilbericht2, &ComboTeilberichtImport2};
    default: return {};
    }
}

// Collects the controls outside the groups, then the option buttons, then the five groups. A
// control added to the form must be entered here or in a group, or the stand-alone mode will not
// disable it.
std::vector<ImportControl*> frmImport::allControls()
{
    std::vector<ImportControl*> all{&Frame, &chkTyp, &cmdZurueck, &cmdOK, &cmdCancel};
    for (ImportControl* o : optionen())
        all.push_back(o);
    for (int16_t n = 1; n <= 5; ++n)
        for (ImportControl* c : gruppe(n))
            all.push_back(c);
    return all;
}

// Any number other than 2 to 4 yields the first box, even 5, which has no path. Callers therefore
// check for 1 to 4 beforehand.
ImportControl& frmImport::pfadBox(int16_t n)
{
    switch (n) {
    case 2: return txtboxExcelPfad;
    case 3: return DateiPfadTeilImport;
    case 4: return txtEDSPfad;
    default: return DateipfadImport;
    }
}

void frmImport::Form_Load()
{
    Caption = ResText(2133);
    Frame.text = ResText(2134);
    bfrimport.text = ResText(2135);
    optExcelimport.text = ResText(2137);
    optTeilImport.text = ResText(2140);
    optQDEImport.text = ResText(2493);
    optEDS.text = ResText(2369);
    for (ImportControl* l : {&lblDatei1, &lblDatei2, &lblDatei3, &lblDatei4})
        l->text = ResText(2136);
    lblSchema.text = ResText(2138);
    lblBericht.text = ResText(2139);
    lblTeilbericht.text = ResText(2139);
    lblTeilbericht2.text = ResText(2139);
    lblArtikelNr.text = ResText(2494);
    chkTyp.text = ResText(1253);
    for (ImportControl* b : {&cmdDatei1, &cmdDatei2, &cmdDatei3, &cmdDatei4})
        b->text = QStringLiteral("....");
    cmdZurueck.text = ResText(2111);
    cmdOK.text = ResText(2141);
    cmdCancel.text = ResText(1017);
    lblEDSWeb.text = QStringLiteral("http://www.mdsystem.com");
    // Laid out but not offered.
    for (ImportControl* c : {&optEDS, &lblDatei4, &txtEDSPfad, &cmdDatei4, &lblEDSWeb})
        c->visible = false;
    // Hidden by default; the schema branch below shows it again when it applies.
    chkTyp.visible = false;
    lblBericht.visible = false;
    comBericht.visible = false;

    DateipfadImport.text = mm().ImportBerichtPfad;
    txtboxExcelPfad.text = mm().ImportExcelPfad;
    DateiPfadTeilImport.text = mm().ImportTeilPfad;
    txtEDSPfad.text = mm().ImportEDSPfad;

    // The choice of the last run is taken up again. After Back (0) or Cancel (-1) it falls back to
    // 1, and option 5 needs its release flag.
    int16_t n = m_iResult;
    if (n < 1 || n > 5 || (n == 5 && !SPCFreigabe))
        n = 1;
    // This has to come before the checks below: it enables the controls of the chosen group, and
    // the checks then take away what is not available.
    optionClick(n);

    // Each schema ends with "^", so "A^B^" splits into "A", "B" and an empty piece. Fewer than two
    // pieces means that there is no schema, and the Excel import is switched off.
    const QStringList schemas = m_sSyntaxSchema.split(u'^');
    if (schemas.size() < 2) {
        for (ImportControl* c : {&optExcelimport, &lblDatei2, &txtboxExcelPfad, &cmdDatei2, &lblBericht})
            c->enabled = false;
        lblSchema.visible = false;
        ComboSchema.visible = false;
    } else if (foundation::lib<foundation::HostModes>().GridModeAlle == 1) {
        // Drops the piece behind the last "^", which leaves "A" and "B" in the example.
        ComboSchema.items = schemas.mid(0, schemas.size() - 1);
        chkTyp.visible = true;
    } else {
        // Schemas exist but the grid mode offers no choice: the list is hidden while the Excel
        // import stays available.
        lblSchema.visible = false;
        ComboSchema.visible = false;
    }
    // This text is the file filter of the partial import, so without it there is no file type to
    // offer.
    if (m_sProtokoll.isEmpty())
        for (ImportControl* c : {&optTeilImport, &lblDatei3, &DateiPfadTeilImport, &cmdDatei3, &lblTeilbericht, &ComboTeilberichtImport})
            c->enabled = false;
    if (!EDSFreigabe)
        for (ImportControl* c : {&optEDS, &lblDatei4, &txtEDSPfad, &cmdDatei4, &lblEDSWeb})
            c->enabled = false;
    if (model::session().StandAlone) {
        // The stand-alone desktop has no import partner: only Back and Cancel.
        for (ImportControl* c : allControls())
            c->enabled = false;
        cmdZurueck.enabled = true;
        cmdCancel.enabled = true;
    }
    if (!SPCFreigabe)
        for (ImportControl* c : {&optQDEImport, &lblArtikelNr, &txtArtikelNr, &lblTeilbericht2, &ComboTeilberichtImport2})
            c->enabled = false;
    txtArtikelNr.text = m_sArtikelNr;
}

// Makes option n the current one and moves the enabled state to its group. A number outside 1 to 5
// changes nothing.
void frmImport::optionClick(int16_t n)
{
    if (n < 1 || n > 5)
        return;
    // The result is set at the click, not at OK; Back and Cancel overwrite it later.
    m_iResult = n;
    m_iOption = n;
    const auto opts = optionen();
    // Options count from 1 and the array from 0, hence the index i - 1 here and below.
    for (int16_t i = 1; i <= 5; ++i)
        opts[i - 1]->bold = i == n;
    opts[n - 1]->value = true;
    for (ImportControl* c : gruppe(n))
        c->enabled = true;
    if (n == 4) {
        // The IMDS option only takes the file options' groups away.
        for (int16_t i = 1; i <= 3; ++i)
            for (ImportControl* c : gruppe(i))
                c->enabled = false;
        // Returning here leaves the marks of the other options and the controls of group 5 as they
        // are.
        return;
    }
    for (int16_t i = 1; i <= 5; ++i) {
        if (i == n)
            continue;
        for (ImportControl* c : gruppe(i))
            c->enabled = false;
        // An option that is not shown keeps its value.
        if (opts[i - 1]->visible)
            opts[i - 1]->value = false;
    }
}

// With the box ticked the type is 1 and the schema choice is not needed, so label and list
// disappear; clearing it brings both back.
void frmImport::chkTyp_Click()
{
    m_iTyp = chkTyp.value ? 1 : 0;
    lblSchema.visible = !chkTyp.value;
    ComboSchema.visible = !chkTyp.value;
}

void frmImport::ComboSchema_Click()
{
    // An index outside the list leaves the text alone, so the comparison below then uses the
    // earlier text.
    if (ComboSchema.index >= 0 && ComboSchema.index < ComboSchema.items.size())
        ComboSchema.text = ComboSchema.items.at(ComboSchema.index);
    const bool standard = ComboSchema.text == u"Standard";
    lblBericht.visible = standard;
}

// Sets index and text only. The number of the partial report does not follow by itself, which is
// why callers run ComboTeilbericht_Click afterwards.
void frmImport::select(ImportControl& list, int index)
{
    // Selecting an entry that is not there is ignored.
    if (index < 0 || index >= list.items.size())
        return;
    list.index = index;
    list.text = list.items.at(index);
}

void frmImport::ComboTeilbericht_Click(ImportControl& list)
{
    if (list.index >= 0 && list.index < list.items.size()) {
        list.text = list.items.at(list.index);
        // The list counts from 0 and the partial reports from 1, so the first entry gives 1.
        m_iTeilBericht = int16_t(list.index + 1);
    }
}

// Replaces the known German and English names by a resource text, whatever their case. Other names
// come back unchanged in their own spelling.
QString frmImport::TeilberichtAnzeige(const QString& name)
{
    const QString l = name.toLower();
    if (l == u"inhaltsstoffe" || l == u"ingredients" || l == u"substances")
        return ResText(2112);
    if (l == u"inhaltsstoffe 1" || l == u"ingredients 1" || l == u"substances 1")
        return ResText(2114);
    return name;
}

// Fills both lists of partial reports and selects an entry in each. Entries are appended, so a
// second call on the same form would list them twice.
void frmImport::ComboTeilBerInit()
{
    const auto zarp = m_berBericht ? m_berBericht->zrpZarp() : nullptr;
    if (zarp) {
        for (int16_t i = 1; i <= zarp->m_nAnzTeilberichte; ++i) {
            const model::TeilBericht* tb = nullptr;
            // A partial report that cannot be fetched still gets an entry with an empty name.
            // Skipping it would shift the later entries away from their numbers.
            try {
                tb = zarp->teilBericht(i);
            } catch (...) {
            }
            const QString name = tb ? tb->Name() : QString();
            ComboTeilberichtImport.items << TeilberichtAnzeige(name);
            ComboTeilberichtImport2.items << TeilberichtAnzeige(name);
            // The stored name is compared, not the translated one shown in the list. A match also
            // sets m_iTeilBericht through the click handler, and the selection below then starts
            // from it; of several equal names the last one wins.
            if (tb && name == m_sTeilStr) {
                for (ImportControl* l : {&ComboTeilberichtImport, &ComboTeilberichtImport2}) {
                    select(*l, i - 1);
                    ComboTeilbericht_Click(*l);
                }
            }
        }
    }
    int index = m_iTeilBericht - 1;
    // With no number given, the two listed report types start with the first entry and the others
    // with the second. If the list has only one entry, select() ignores the index 1.
    if (m_iTeilBericht == 0) {
        const QString typ = m_berBericht ? m_berBericht->BerTyp().toLower() : QString();
        index = (typ == u"vda2" || typ == u"qs9000te") ? 0 : 1;
    }
    for (ImportControl* l : {&ComboTeilberichtImport, &ComboTeilberichtImport2}) {
        select(*l, index);
        ComboTeilbericht_Click(*l);
    }
    // Preselects the first schema, but only if none has been chosen yet.
    if (foundation::lib<foundation::HostModes>().GridModeAlle == 1 && ComboSchema.text.isEmpty() && !ComboSchema.items.isEmpty()) {
        ComboSchema.index = 0;
        ComboSchema_Click();
    }
}

void frmImport::cmdDatei_Click(int16_t n)
{
    if (n < 1 || n > 4)
        return;
    auto& dlg = m_dialoge[n - 1];
    // Each option has its own dialog, built at the first click and kept for later ones.
    if (!dlg)
        dlg = std::make_unique<foundation::ClsDialog>(m_prompter);
    ImportControl& box = pfadBox(n);
    QString title, filter, name, defaultExt, search;
    switch (n) {
    case 1:
        title = ResText(2049);
        filter = ResText(2055) + QStringLiteral(" | *.bfr|") + ResText(2128) + QStringLiteral(" | *.xml|qdx-Datei | *.qdx");
        // Starts with the extension used last time, or with bfr if none is remembered.
        name = mm().ImportBerichtExt.isEmpty() ? QStringLiteral("*.bfr") : QStringLiteral("*.") + mm().ImportBerichtExt;
        search = u'.' + mm().ImportBerichtExt;
        break;
    case 2:
        title = ResText(2049);
        filter = ResText(2137) + QStringLiteral(" | *.xls;*.xlsx");
        name = QStringLiteral("*.xls");
        defaultExt = QStringLiteral("xls");
        search = QStringLiteral(".xls");
        break;
    case 3: {
        title = ResText(2134);
        filter = m_sProtokoll;
        if (!mm().ImportTeilExt.isEmpty()) {
            name = QStringLiteral("*.") + mm().ImportTeilExt;
        } else if (const qsizetype bar = filter.indexOf(QStringLiteral("|*.")); bar >= 0) {
            const qsizetype end = filter.indexOf(u'|', bar + 1);
            name = filter.mid(bar + 1, end < 0 ? -1 : end - bar - 1);
        } else {
            // A pattern written with a blank after the bar is missed above; the last five
            // characters of "Text| *.txt" still give "*.txt".
            name = filter.isEmpty() ? QStringLiteral("*.*") : filter.right(5);
        }
        search = u'.' + mm().ImportTeilExt;
        break;
    }
    case 4:
        title = ResText(2446);
        filter = QStringLiteral("IMDS Dateien (*.dat)| *.dat");
        name = QStringLiteral("*.dat");
        defaultExt = QStringLiteral("dat");
        search = QStringLiteral(".");
        break;
    }
    const QString pfad = box.text;
    QString initDir;
    if (pfad.isEmpty()) {
        initDir = Arbeitspfad;
    } else {
        // The search for the folder starts at the extension and runs backwards. In "C:\a\b.bfr"
        // the extension is at 6 and the last separator at 4, so the folder is "C:\a\". If the
        // extension is not found, the search starts at the end of the path.
        qsizetype pos = pfad.indexOf(search);
        if (pos < 0)
            pos = pfad.size();
        // Both kinds of slash are accepted. With neither present the start folder stays empty.
        const qsizetype sep = std::max(pfad.lastIndexOf(u'\\', pos), pfad.lastIndexOf(u'/', pos));
        if (sep >= 0)
            initDir = pfad.left(sep + 1);
    }
    dlg->setFlags(4);
    // A cancelled dialog raises no error, so the only sign of it is the file name checked below.
    dlg->setCancelError(false);
    dlg->setDialogTitle(title);
    dlg->setFilter(filter);
    dlg->setFileName(name);
    dlg->setDefaultExt(defaultExt);
    dlg->setInitDir(initDir);
    dlg->ShowOpen();
    const QString f = dlg->FileName();
    // The name may still be the pattern set above, which is no file. Only a real choice may
    // replace the path in the box and in the memory.
    bool take = false;
    switch (n) {
    case 1: take = !f.isEmpty() && f != u"*.qdx" && f != u"*.xml" && f != u"*.bfr"; break;
    case 2: take = !f.isEmpty() && f != u"*.xlsx" && f != u"*.xls"; break;
    default: take = !f.isEmpty() && !f.contains(u'*'); break;
    }
    if (!take)
        return;
    box.text = f;
    switch (n) {
    case 1:
        mm().ImportBerichtPfad = f;
        // The last three characters are kept as the extension: "x.bfr" gives "bfr", which forms
        // the pattern "*.bfr" next time.
        mm().ImportBerichtExt = f.right(3);
        break;
    case 2: mm().ImportExcelPfad = f; break;
    case 3:
        mm().ImportTeilPfad = f;
        mm().ImportTeilExt = f.right(3);
        break;
    case 4: mm().ImportEDSPfad = f; break;
    }
}

// Checks the path for the four kinds that read a file; kind 5 has none and passes straight
// through. m_iResult already holds the chosen kind and is not changed here.
void frmImport::cmdOK_Click()
{
    if (m_iResult >= 1 && m_iResult <= 4) {
        ImportControl& box = pfadBox(m_iResult);
        if (box.text.isEmpty()) {
            // The one case in which the dialog stays open, since hidden is not set.
            inform(m_prompter, kTextNoFile);
            return;
        }
        const QString pfad = box.text;
        bool abgelehnt = false;
        switch (m_iResult) {
        case 1: abgelehnt = !pfad.contains(u".bfr") && !pfad.contains(u".xml") && !pfad.contains(u".qdx"); break;
        case 2: abgelehnt = !pfad.contains(u".xlsx") && !pfad.contains(u".xls"); break;
        case 3: {
            abgelehnt = true;
            // The filter alternates descriptions and patterns, so the odd pieces are the patterns.
            // For "Text|*.txt" piece 1 is "*.txt", and its part from the dot, ".txt", is looked
            // for in the lower-case path. An empty filter has no dot in any piece, so the path is
            // refused.
            const QStringList teile = (m_sProtokoll + u'|').split(u'|');
            const QString klein = pfad.toLower();
            for (qsizetype i = 1; i < teile.size(); i += 2) {
                const QString& muster = teile.at(i);
                const qsizetype punkt = muster.indexOf(u'.');
                if (punkt >= 0 && klein.contains(muster.mid(punkt))) {
                    abgelehnt = false;
                    break;
                }
            }
            // Only the partial import tells the user why; the other kinds drop the path without a
            // message.
            if (abgelehnt)
                inform(m_prompter, kTextTypeNotAvailable);
            break;
        }
        case 4: abgelehnt = !pfad.toLower().contains(u".dat"); break;
        }
        if (abgelehnt) {
            // Dropped, so that the dispatcher shows the dialog again.
            box.text.clear();
            // The remembered path goes too, or the next dialog would offer the refused file again.
            switch (m_iResult) {
            case 1: mm().ImportBerichtPfad.clear(); break;
            case 2: mm().ImportExcelPfad.clear(); break;
            case 3: mm().ImportTeilPfad.clear(); break;
            case 4: mm().ImportEDSPfad.clear(); break;
            }
        }
    }
    m_sArtikelNr = txtArtikelNr.text;
    hidden = true;
}

void frmImport::cmdZurueck_Click()
{
    // 0 tells the caller to go back a step, unlike the -1 of Cancel.
    m_iResult = 0;
    hidden = true;
}

void frmImport::cmdCancel_Click()
{
    m_iResult = -1;
    hidden = true;
}

// Closing the window counts as Cancel and replaces whatever result was set before.
void frmImport::Form_QueryUnload() { cmdCancel_Click(); }

// Saves the fields whichever way the dialog ended, so typed paths are remembered even after
// Cancel. The two partial report names are the texts shown in the lists, which can differ from the
// stored names.
void frmImport::Form_Unload()
{
    m_sTeilBerichtImport = ComboTeilberichtImport.text;
    m_sTeilBerichtImport2 = ComboTeilberichtImport2.text;
    mm().ImportBerichtPfad = DateipfadImport.text;
    mm().ImportExcelPfad = txtboxExcelPfad.text;
    mm().ImportTeilPfad = DateiPfadTeilImport.text;
    mm().ImportEDSPfad = txtEDSPfad.text;
    m_sArtikelNr = txtArtikelNr.text;
}

}  // namespace zarp::import
