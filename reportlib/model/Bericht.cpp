/*
 * Manages a report's print forms: which there are, which page each one takes in each language, and
 * which is on show. AddZarpForm fills the form list, SetSeitenForm enters list positions into the
 * page table, and setActivePage and SetLanguage read that table to display a form. Page counts
 * divide the number of forms by the number of languages. Page numbering is deferred:
 * numberPagesOverReport only notes the sheets, and the work is done when a page total is asked for
 * or, for a single sheet, by numberSheet.
 */
#include "reportlib/model/Bericht.h"

#include "platform/text/PathHelper.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Int16.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/FormSheetState.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "common/modTextFile.h"
#include "reportlib/model/IBerichtHost.h"
#include "reportlib/model/ILanguageBox.h"
#include "reportlib/model/ModelErrors.h"
#include "reportlib/model/ReportSession.h"

#include <algorithm>
#include <utility>

namespace zarp::model {

namespace {

bool istVelmora() { return foundation::lib<foundation::ReportTypeSettings>().AktBerTyp.toLower() == u"velmora"; }

template <typename T>
std::shared_ptr<T> eintrag(const std::vector<std::shared_ptr<T>>& list, int16_t index)
{
    // An index outside the list, negative ones included, gives null and no error.
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

}  // namespace

Bericht::Bericht(IBerichtHost* host)
    : m_host(host), m_programPath(foundation::lib<foundation::LibraryPaths>().DatenPfad)
{
}

// The forms are shared and may outlive the report, so they have to let go of it first.
Bericht::~Bericht() { ClearZarpForms(); }

std::shared_ptr<foundation::clsAutoFelder> Bericht::GetAutoSaveFelderArray(int16_t index) const
{
    return eintrag(m_autoSave, index);
}

std::shared_ptr<foundation::clsAutoFelder> Bericht::GetAutoFelderArray(int16_t index) const
{
    return eintrag(m_autoBlock, index);
}

std::shared_ptr<foundation::clsSperrBereiche> Bericht::GetBereichsArray(int16_t index) const
{
    return eintrag(m_bereiche, index);
}

QString Bericht::Props() const { return m_makStr + u'^' + m_chgStr + u'^'; }

void Bericht::setProps(const QString& props)
{
    // The text a^b^ written by Props gives a and b. Text without a separator sets the first part
    // and empties the second.
    const QStringList items = (props + u'^').split(u'^');
    m_makStr = items.value(0);
    m_chgStr = items.value(1);
}

void Bericht::setDisKopf(std::shared_ptr<foundation::IDisplayText> display)
{
    // Copied here first, because the next line moves the pointer away.
    m_disKopf = display;
    m_zarp->m_disKopf = std::move(display);
}

std::optional<QString> Bericht::datenDatei(const QString& name) const { return TypOrdnerDatei(name, m_programPath); }

std::optional<QString> Bericht::TypOrdnerDatei(const QString& name, const QString& programPath)
{
    // Everything a report type names lives in the installation's data
    // folder; a name that would lead out of it is not a file of the type.
    const QString& daten = foundation::lib<foundation::LibraryPaths>().DatenPfad;
    const QString root = common::modTextFile::nativePath(daten.isEmpty() ? programPath : daten);
    if (root.isEmpty())
        return std::nullopt;
    // The subfolder goes with the root chosen above: daten under the library's data path, data
    // under the program path.
    const QString folder = daten.isEmpty() ? QStringLiteral("data/") : QStringLiteral("daten/");
    return platform::PathHelper::resolveInside(root, folder + name);
}

void Bericht::AddZarpForm(const QString& sStr, bool /*bActiv*/)
{
    if (m_nAnzForms < 0 || m_nAnzForms >= kMaxForms)
        throw vb::VbError::subscript();
    const auto path = datenDatei(sStr);
    if (!path)
        throw vb::VbError(75, QStringLiteral("Path/File access error"));
    auto form = m_host ? m_host->createPrintForm() : nullptr;
    if (!form)
        throw objectNotSet();
    // The slot is filled before the definition is read, so a form that fails stays in it, where
    // ClearZarpForms still finds it, until the next form replaces it.
    m_forms[size_t(m_nAnzForms)] = form;
    form->setPelmoraPath(m_programPath);
    form->set_m_zrpAktZarp(m_zarp);
    form->set_m_pVmsDialog(m_vmsDialog);
    form->setReportPages(this);
    form->setControls(m_controls);
    // A sheet whose definition cannot be read is not counted: the next form
    // takes its place, and the print run tells which pages are missing.
    try {
        form->setSFileName(*path);
    } catch (const vb::VbError& e) {
        m_unreadForms.append({sStr, e.description()});
        throw;
    } catch (const std::exception& e) {
        m_unreadForms.append({sStr, QString::fromLocal8Bit(e.what())});
        throw;
    }
    ++m_nAnzForms;
}

int16_t Bericht::sprachenZahl() const
{
    // A type without print languages has its one default language; counting
    // pages must not divide by zero.
    const int16_t n = m_comLanguage ? m_comLanguage->ListCount() : 0;
    return n > 0 ? n : int16_t(1);
}

// Enters the form named sStr as the next page of language row nLang. Normally the first match ends
// the search; for the velmora type every form of that name gets a page.
void Bericht::SetSeitenForm(const QString& sStr, int16_t nLang)
{
    const bool alle = istVelmora();
    for (int16_t i = 0; i < m_nAnzForms; ++i) {
        const auto& form = m_forms[size_t(i)];
        if (!form)
            continue;
        if (form->sName() != sStr) {
            form->set_m_iMaxAnzahlLanguage(sprachenZahl());
            continue;
        }
        if (nLang < 0 || nLang >= kRows || m_pagesPerRow[size_t(nLang)] >= kMaxForms)
            throw vb::VbError::subscript();
        form->setLanguage(nLang);
        form->set_m_iAnzahlForms(m_nAnzForms);
        form->set_m_iMaxAnzahlLanguage(sprachenZahl());
        // The table holds positions in m_forms, not forms. With two pages already in row 1, this
        // one goes to column 2, which pageForm reads as page 3.
        m_pages[size_t(nLang)][size_t(m_pagesPerRow[size_t(nLang)])] = i;
        ++m_pagesPerRow[size_t(nLang)];
        if (!alle)
            return;
    }
}

void Bericht::AddSprache(const QString& sName)
{
    if (!m_comLanguage)
        return;
    // The first language becomes the one displayed; later ones are only added to the list.
    if (m_comLanguage->ListCount() == 0)
        m_comLanguage->setText(sName);
    m_comLanguage->AddItem(sName);
    // With a single language there is nothing to choose, so the box is enabled from the second one
    // on, and not in stand-alone mode.
    if (m_comLanguage->ListCount() > 1 && !session().StandAlone)
        m_comLanguage->setEnabled(true);
    foundation::lib<foundation::FormSheetState>().g_nAnzDruckSprachen = m_comLanguage->ListCount();
}

void Bericht::setViewControls(const FormViewControls& controls)
{
    // Kept as well as handed out, because AddZarpForm passes them to forms added later.
    m_controls = controls;
    for (const auto& form : m_forms)
        if (form)
            form->setControls(controls);
}

std::shared_ptr<IPrintForm> Bericht::GetForm(int16_t vData) const
{
    // The forms of one language lie together in the list. With 6 forms and 2 languages each has 3,
    // so vData 1 in language 2 is position (2 - 1) * 3 + 1 = 4. vData counts from 0.
    const double proSprache = double(m_nAnzForms) / double(sprachenZahl());
    const double pos = vb::roundHalfEven(double(m_aktSprache - 1) * proSprache + double(vData));
    if (pos < 0 || pos >= kMaxForms)
        throw vb::VbError::subscript();
    return m_forms[size_t(pos)];
}

std::shared_ptr<IPrintForm> Bericht::pageForm(int16_t nPage) const
{
    const int16_t index = m_comLanguage ? m_comLanguage->ListIndex() : int16_t(-1);
    // Language rows count from 1 and list positions from 0. Without a language box or a selection,
    // row 1 is used.
    const int row = index >= 0 ? index + 1 : 1;
    if (nPage < 1 || nPage > kMaxForms || row >= kRows)
        throw vb::VbError::subscript();
    return m_forms[size_t(m_pages[size_t(row)][size_t(nPage - 1)])];
}

void Bericht::setActivePage(int16_t nPage)
{
    // Looked up before any form is switched off, so a page number out of range throws while the
    // present form is still active.
    const auto shown = pageForm(nPage);
    for (const auto& form : m_forms)
        if (form)
            form->setActive(false);
    m_shown = shown;
    if (!m_shown)
        throw objectNotSet();
    m_shown->set_m_bAlleFormenPrint(m_bAlleFormenBericht);
    m_shown->set_m_dblSizePrint(m_dblSizeBericht);
    m_shown->setActive(true);
    // Without a host the form is displayed; only a host that reports its form view closed holds it
    // back.
    if (!m_host || !m_host->formViewClosed())
        m_shown->Display();
    m_activePage = nPage;
    foundation::lib<foundation::FormSheetState>().g_nAktTeilNr = m_shown->TeilNr();
}

void Bericht::SetLanguage()
{
    int found = -1;
    for (int i = 0; i < kMaxForms; ++i) {
        if (m_forms[size_t(i)] && m_forms[size_t(i)]->active()) {
            found = i;
            break;
        }
    }
    // With no active form the current language stays unchanged too, as it is set further down.
    if (found < 0)
        return;
    m_forms[size_t(found)]->setActive(false);
    const int16_t index = m_comLanguage ? m_comLanguage->ListIndex() : int16_t(-1);
    m_aktSprache = index >= 0 ? int16_t(index + 1) : int16_t(1);
    if (m_aktSprache >= kRows)
        throw vb::VbError::subscript();
    // The sheet's list position picks the page, as the page table was
    // filled: the same page number in the new language row.
    m_shown = m_forms[size_t(m_pages[size_t(m_aktSprache)][size_t(found)])];
    if (!m_shown)
        throw objectNotSet();
    m_shown->setActive(true);
    m_shown->Display();
}

int16_t Bericht::GetMaxPages() const
{
    // Owed sheets are paginated first, since the counts below are taken from the forms' pages.
    numberOwedPages();
    // For this type the first form alone supplies the page count.
    if (istVelmora()) {
        const auto form = DruckForm(0);
        if (!form)
            throw objectNotSet();
        return vb::CInt(double(form->AnzPages()) + m_anlagen);
    }
    // Last position within one language: 6 forms in 2 languages give 6 / 2 - 1 = 2, so positions 0
    // to 2 are added up. Without forms it is -1 and the loop does not run.
    const double last = vb::roundHalfEven(double(m_nAnzForms) / double(sprachenZahl()) - 1.0);
    int32_t pages = 0;
    for (int16_t i = 0; i <= last; ++i) {
        const auto form = DruckForm(i);
        if (!form)
            throw objectNotSet();
        pages += form->AnzPages();
    }
    return vb::CInt(double(pages) + m_anlagen);
}

void Bericht::numberPagesOverReport()
{
    m_owedNumbering.clear();
    const int16_t last = vb::CInt(double(m_nAnzForms) / double(sprachenZahl()) - 1);
    for (int16_t k = 0; k <= last; ++k) {
        if (const auto form = DruckForm(k)) {
            form->setRelPage(false);
            // Nothing is paginated yet. The pagination count is stored so that paginateOwed can
            // tell whether the sheet was laid out in the meantime.
            m_owedNumbering.push_back({form, k, form->paginationCount(), true});
        }
    }
}

void Bericht::paginateOwed(OwedSheet& owed)
{
    if (!owed.paginationOwed)
        return;
    // Cleared before the layout runs, so a nested call for the same sheet returns at the check
    // above.
    owed.paginationOwed = false;
    // A sheet paginated since holds newer pages than the owed ones.
    IPrintForm& form = *owed.sheet;
    if (form.paginationCount() != owed.paginations)
        return;
    // The load flag is true only during this layout and is then put back as it was found.
    const bool wasLoading = form.m_bFormLoad();
    form.set_m_bFormLoad(true);
    form.set_m_dblZoom(1);
    form.LocFormular(1);
    form.set_m_bFormLoad(wasLoading);
}

// Paginates this one sheet ahead of the rest. Its entry stays in the list, because the total and
// the page offset are still to be set by numberOwedPages.
void Bericht::numberSheet(IPrintForm& sheet)
{
    for (OwedSheet& owed : m_owedNumbering) {
        if (owed.sheet.get() == &sheet) {
            paginateOwed(owed);
            return;
        }
    }
}

void Bericht::numberOwedPages() const
{
    if (m_owedNumbering.empty())
        return;
    // The list is emptied before the work starts: GetMaxPages below calls this method again, and
    // that call must find nothing owed or the two would recurse without end.
    std::vector<OwedSheet> sheets = std::exchange(m_owedNumbering, {});
    // All sheets are paginated before the total is taken, because the total and each offset add up
    // the pages of other sheets.
    for (OwedSheet& owed : sheets)
        paginateOwed(owed);
    const int16_t total = GetMaxPages();
    for (const OwedSheet& owed : sheets) {
        owed.sheet->setGesamtSeiten(total);
        // The first sheet has none before it, so its offset is not set. With sheets of 2, 0 and 3
        // pages the third gets 2 + 1 = 3, as the empty one counts as one page.
        if (owed.position >= 1)
            owed.sheet->setOffsetSeite(CountPagesBefore(int16_t(owed.position - 1)));
    }
}

int16_t Bericht::CountPagesBefore(int16_t n) const
{
    // A sheet's page count is the one of its numbering pagination at form
    // size (done first where still owed); an empty part report prints at
    // most one page, and a sheet without pages still takes one.
    int16_t pages = 0;
    // n is itself included and counts from 0.
    for (int16_t k = 0; k <= n; ++k)
        if (const auto form = DruckForm(k))
            pages = vb::addInteger(pages, std::max<int16_t>(form->AnzPages(), 1));
    return pages;
}

// Empties the report's data and its part reports, which are numbered from 1; the forms and the
// page table stay.
void Bericht::Clear()
{
    m_zarp->setDataString(QString());
    for (int16_t n = 1; n <= m_zarp->m_nAnzTeilberichte; ++n) {
        if (TeilBericht* tb = m_zarp->teilBericht(n))
            tb->Clear();
    }
    m_zarp->setId(QString());
    m_makStr.clear();
    m_chgStr.clear();
    m_sperre.clear();
    m_hist.Cancel();
}

void Bericht::ClearZarpForms()
{
    for (auto& form : m_forms) {
        if (!form)
            continue;
        // Each form was given this report as a plain pointer and shares its data. Both are taken
        // back before the reference is dropped, as someone else may still hold the form.
        form->set_m_zrpAktZarp(nullptr);
        form->set_m_pVmsDialog(nullptr);
        form->setReportPages(nullptr);
        form.reset();
    }
    // The shown form and the owed list hold references too, and would keep the forms alive after
    // the list is emptied.
    m_shown.reset();
    m_owedNumbering.clear();
}

}  // namespace zarp::model
