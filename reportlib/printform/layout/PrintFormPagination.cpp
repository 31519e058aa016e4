// Which page every characteristic line of the part report starts on, how far
// it runs on, and how many pages the part report prints.
#include "reportlib/printform/layout/PrintForm.h"

#include "platform/text/StringTable.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Int16.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/PageSwitches.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/model/ZarpPosi.h"
#include "reportlib/printform/layout/FormViewAccess.h"
#include "reportlib/model/ReportSession.h"

#include <cmath>

namespace zarp::printform {

namespace {

model::ZarpPosi& paginationLine(const model::TeilBericht& tb, int n)
{
    model::ZarpPosi* posi = tb.Posi(n);
    if (!posi)
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return *posi;
}

/// Lines the line uses on its last page.
int16_t linesOnLastPage(model::ZarpPosi& posi)
{
    if (posi.PageAd() == 0)
        return posi.Lines();
    // The entry that PageAdStartRow reads is chosen by m_iStartRowIndex. The cursor goes to the
    // last entry for this one read and is then set back, so the line keeps the position it had.
    const int16_t cursor = posi.m_iStartRowIndex;
    posi.m_iStartRowIndex = posi.PageAdStartRowUbound();
    const int16_t lines = posi.PageAdStartRow();
    posi.m_iStartRowIndex = cursor;
    return lines;
}

/// The line is alone on its start page again: no further pages.
void clearRunOn(model::ZarpPosi& posi)
{
    if (posi.PageAd() > 0) {
        posi.setPageAd(0);
        posi.m_iStartRowIndex = 0;
        posi.PageAdStartRowRedim();
        posi.setPageAdStartRow(0);
    }
}

/// Writes the lines of a line that runs on over further pages, `perPage` on
/// each full page and the rest on the last, one start-row entry per further
/// page and none after the last (the renderers sum every entry); gives the
/// number of further pages.
int16_t writeRunOn(model::ZarpPosi& posi, int remaining, int perPage)
{
    // With 25 lines left and 10 per page the entries become 10, 10 and 5, and the result is 3.
    // perPage has to be above 0: otherwise remaining would not shrink and the loop would not end,
    // which is why the page size is tested before both calls.
    posi.m_iStartRowIndex = 0;
    int16_t pages = 0;
    while (remaining > 0) {
        const int onPage = std::min(remaining, perPage);
        // The list is resized for the current index before the entry is written, and the index
        // moves on only while lines remain. It therefore ends on the last entry, with no empty one
        // behind it.
        posi.PageAdStartRowRedim();
        posi.setPageAdStartRow(int16_t(onPage));
        remaining -= onPage;
        ++pages;
        if (remaining > 0)
            posi.m_iStartRowIndex = vb::addInteger(posi.m_iStartRowIndex, 1);
    }
    posi.setPageAd(pages);
    return pages;
}

// Names are compared in lower case, so the entries here must be lower case too. A part with one of
// these names can be paginated although it has no lines, and it keeps its page when just defective
// lines print and none is found.
bool keepsEmptyPage(const QString& name)
{
    const QString n = name.toLower();
    return n == u"inhalt" || n == u"ppf" || n == QStringLiteral("engagement qualité") || n == u"fiche conditionnemt";
}

}  // namespace

// Places the lines one after the other, with P as the current page, U as the lines used on it and
// A as the lines a page holds. A start line above 1 takes P and U over from lines placed before
// it; 0 or 1 paginates the whole sheet. The results go into the lines themselves, into m_nAnzPage
// and into the page-start table. Standard exceptions end the run without reaching the caller.
void PrintForm::LocFormular(int16_t nStartLine)
{
    if (!m_formLoad || m_pag.m_nTeilNr == 0)
        return;
    auto& lib = foundation::lib<foundation::PageSwitches>();
    bool progressShown = false;
    // The mask takes input again and the bar goes, also after a failure.
    const auto endProgress = [&] {
        if (progressShown && !model::session().EditLocked) {
            if (m_view.m_pVmsDialog)
                m_view.m_pVmsDialog->setControl_Enabled(true);
            FormViewAccess::set(m_view.m_controls.m_prgBar, "visible", false);
        }
    };
    ++m_pag.m_paginationCount;
    // Until this pagination is complete no page start is known.
    m_pag.m_pageStarts = {};
    m_pag.m_paginatedFor.reset();
    try {
        if (!m_pag.m_tbTeilBericht)
            throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
        model::TeilBericht& tb = *m_pag.m_tbTeilBericht;
        const int A = m_pag.m_nAnzLines;
        int P = 1;
        int U = 0;
        int first = 1;
        if (nStartLine > 1) {
            for (int k = nStartLine - 1; k >= 1; --k) {
                model::ZarpPosi& posi = paginationLine(tb, k);
                if (posi.Page() + posi.PageAd() == 0)
                    continue;
                P = posi.Page() + posi.PageAd();
                first = k + 1;
                // Adds up what already stands on page P. If three lines end on pages 1, 2 and 2
                // and use 5, 3 and 4 lines there, P is 2 and U is 7. A line that runs on into P
                // counts with its last part alone.
                for (int j = k; j >= 1; --j) {
                    model::ZarpPosi& prev = paginationLine(tb, j);
                    if (prev.Page() + prev.PageAd() != P)
                        break;
                    U += linesOnLastPage(prev);
                }
                break;
            }
        }
        const int count = tb.anzmerk();
        // A view without a progress bar (print runs, tests) paginates without one.
        if (count > 500 && m_view.m_controls.m_prgBar) {
            QObject* bar = m_view.m_controls.m_prgBar;
            // Kept inside the range also when the first line to place is
            // the last one.
            const int minimum = std::min(std::max(first, 1), count - 1);
            // With input locked the bar gets its range but is not made visible, and progressShown
            // stays false, so the loop below does not move it.
            if (model::session().EditLocked) {
                FormViewAccess::set(bar, "minimum", 1);
                FormViewAccess::set(bar, "maximum", count);
                FormViewAccess::set(bar, "value", 1);
            } else {
                progressShown = true;
                FormViewAccess::set(bar, "visible", true);
                FormViewAccess::set(bar, "minimum", 1);
                FormViewAccess::set(bar, "maximum", count);
                FormViewAccess::set(bar, "minimum", minimum);
                FormViewAccess::set(bar, "value", minimum);
                FormViewAccess::set(m_view.m_controls.m_lblBar, "visible", true);
                FormViewAccess::set(m_view.m_controls.m_lblBar, "text", platform::ownStringTable().ResText(1632));
                if (m_view.m_pVmsDialog)
                    m_view.m_pVmsDialog->setControl_Enabled(false);
            }
        }
        const QString typ = foundation::lib<foundation::ReportTypeSettings>().AktBerTyp.toLower();
        const bool dviNew = typ == u"dvi_new";
        const bool perChar = pagePerCharacteristic();
        bool placedLines = false;
        bool secondPageNoted = false;
        for (int i = first; i <= count; ++i) {
            tb.MathInit(int16_t(i));
            model::ZarpPosi& posi = paginationLine(tb, i);
            int L = 0;
            // A line left out by the selection keeps L at 0: it takes no space but still goes
            // through the placement below. When both selections are set, the one for defective
            // lines wins.
            if (m_pag.m_bNurToleranzFail) {
                tb.m_bNio = model::TeilBericht::isRejected(tb.GetSymString(int16_t(i), QStringLiteral("ok")));
                const QString v = tb.GetVari(int16_t(i), QStringLiteral("ist1"));
                if (v.contains(QStringLiteral("n.i.O.")) || v.contains(u'['))
                    L = LocZeile(int16_t(i));
            } else if (m_pag.m_bDruckMerkmalAuswahl) {
                if (tb.GetSymString(int16_t(i), QStringLiteral("toprint")) == u"ja" ||
                    tb.GetSymString(int16_t(i), QStringLiteral("print")) == u"ja")
                    L = LocZeile(int16_t(i));
            } else {
                L = LocZeile(int16_t(i));
            }
            if (dviNew && m_pag.m_nTeilNr == 5)
                SetAktGridGeom(QStringLiteral("scroll5"));
            U += L;
            if (U <= A) {
                // Without a selection, a layout row opens a new page even where it would still
                // fit. With a selection it is placed like any other line.
                if (!m_pag.m_bNurToleranzFail && !m_pag.m_bDruckMerkmalAuswahl && IsLayoutRow(int16_t(i))) {
                    P += 1;
                    posi.setPage(vb::toInteger(P));
                    U = L;
                } else {
                    // The line fits in one piece now, so further pages left from an earlier
                    // pagination have to go; linesOnLastPage and the page table would still count
                    // them.
                    clearRunOn(posi);
                    posi.setPage(vb::toInteger(P));
                    if (m_pag.m_bNurToleranzFail && U > 0)
                        placedLines = true;
                }
            } else {
                // The first line that did not fit on page 1 (without page
                // breaks every later line misses it too and stays there).
                if (P == 1 && !secondPageNoted) {
                    m_pag.m_iMerkmalZweiteSeite = int16_t(i);
                    secondPageNoted = true;
                }
                if (lib.g_bOhneSeitenumbruch || (dviNew && m_pag.m_nTeilNr != 5)) {
                    posi.setPage(vb::toInteger(P));
                    posi.m_iStartRowIndex = 0;
                } else if (lib.g_bFolgeblatt && P >= 2 && !m_pag.m_bZusatzFormGeladen) {
                    // A positive double divided by zero gives infinity in C++ and no error, and Q
                    // > U would then hold whatever U is. The test raises the error instead.
                    if (m_pag.m_lngDeltaY == 0)
                        throw vb::VbError(11, QStringLiteral("Division by zero"));
                    // Q is the number of rows that fit into the grid height plus the offset: 4000
                    // and 200 with rows of 300 give 14. The page turns once U reaches that, so at
                    // 13 the sheet stays on its page.
                    const double Q = (m_pag.m_lngScrollHeight + m_def.m_dblDsYOffset) / double(m_pag.m_lngDeltaY);
                    if (!(Q > U)) {
                        P += 1;
                        U = 0;
                    }
                } else {
                    // R is the space that was free before this line was added. With A = 20, L = 12
                    // and U = 26, 14 lines were used and R is 6: six lines stay on page P, six go
                    // into the run-on, P rises by 1 and U becomes 6.
                    int R = A - (U - L);
                    // A layout row does not begin in the rest of a page, and with a page per
                    // characteristic neither does a line after the first. R = 0 sends both to a
                    // new page.
                    if (IsLayoutRow(int16_t(i)) || (perChar && i > 1))
                        R = 0;
                    if (R > 0) {
                        posi.setPage(vb::toInteger(P));
                        if (A <= 0)
                            throw vb::VbError(11, QStringLiteral("Division by zero"));
                        const int16_t further = writeRunOn(posi, L - R, A);
                        P += further;
                        U = linesOnLastPage(posi);
                    } else {
                        // If the line is longer than a page, the fresh page is filled first: L =
                        // 45 with A = 20 leaves 25, written as 20 and 5, so P rises by two more
                        // and U is 5.
                        P += 1;
                        posi.setPage(vb::toInteger(P));
                        if (L > A) {
                            if (A <= 0)
                                throw vb::VbError(11, QStringLiteral("Division by zero"));
                            const int16_t further = writeRunOn(posi, L - A, A);
                            P += further;
                            U = linesOnLastPage(posi);
                        } else {
                            U = L;
                            clearRunOn(posi);
                        }
                    }
                }
            }
            if (progressShown && i % 100 == 0)
                FormViewAccess::set(m_view.m_controls.m_prgBar, "value", i);
        }
        // When just defective lines print and none was found, the sheet drops out with 0 pages,
        // unless its name is one that keeps an empty page.
        if (m_pag.m_bNurToleranzFail && P == 1 && !placedLines && !keepsEmptyPage(tb.Name()))
            P = 0;
        if (dviNew && m_pag.m_nTeilNr == 5)
            SetAktGridGeom(QString());
        m_pag.m_nAnzPage = vb::toInteger(P);
        notePageStarts(tb);
        // A run that began further down relies on the pages of the lines before it, so it is not
        // recorded as complete and the next GetAnzPages may paginate again from the first line.
        // The inputs are gathered after the loop, so the fingerprint describes the lines as the
        // run left them.
        if (first == 1)
            m_pag.m_paginatedFor = paginationInputs();
        endProgress();
        if (m_view.m_controls.m_lblBar) {
            FormViewAccess::set(m_view.m_controls.m_lblBar, "visible", false);
            FormViewAccess::set(m_view.m_controls.m_lblBar, "text", QString());
        }
    } catch (const std::exception&) {
        // A failure while lines are being placed leaves the page table empty and m_paginatedFor
        // unset, so the sheet counts as not paginated, while m_nAnzPage keeps its former value.
        // endProgress gets its own try because it may fail in turn, and an exception thrown in a
        // handler would leave the method.
        try {
            endProgress();
        } catch (const std::exception&) {
        }
    }
}

// Gathers what a pagination depends on into one value, which LocFormular stores and
// paginationCurrent compares. A new setting that changes where lines fall has to be added here
// too, or an outdated page count would be taken as current.
PrintForm::PaginationInputs PrintForm::paginationInputs() const
{
    const auto& lib = foundation::lib<foundation::PageSwitches>();
    PaginationInputs in;
    in.zoom = m_view.m_dblZoom;
    in.part = m_pag.m_tbTeilBericht;
    in.teilNr = m_pag.m_nTeilNr;
    if (m_pag.m_tbTeilBericht) {
        in.lines = m_pag.m_tbTeilBericht->anzmerk();
        in.symbols = m_pag.m_tbTeilBericht->Symbols();
        // Every change of a line's data gives it a new revision.
        uint64_t h = 1469598103934665603ull;
        for (int i = 1; i <= in.lines; ++i) {
            const model::ZarpPosi* posi = m_pag.m_tbTeilBericht->Posi(i);
            // Xor followed by a multiplication makes the order of the revisions count as well as
            // their values, and unsigned overflow simply wraps. A missing line counts as revision
            // 0.
            h = (h ^ (posi ? posi->revision() : 0)) * 1099511628211ull;
        }
        in.linesFingerprint = h;
    }
    in.onlyDefective = m_pag.m_bNurToleranzFail;
    in.onlySelected = m_pag.m_bDruckMerkmalAuswahl;
    in.linesPerPage = m_pag.m_nAnzLines;
    in.rowHeight = m_pag.m_lngDeltaY;
    in.gridHeight = m_pag.m_lngScrollHeight;
    in.columns = m_def.m_nAnzScrollPos;
    in.continuation = m_pag.m_bZusatzFormGeladen;
    in.font = m_view.m_sFont;
    in.screenSize = m_def.m_dblScreenSize;
    in.reportType = foundation::lib<foundation::ReportTypeSettings>().AktBerTyp;
    in.noPageBreaks = lib.g_bOhneSeitenumbruch;
    in.continuationSheets = lib.g_bFolgeblatt;
    in.pagePer1 = lib.g_bSeiteJeMerkmalTeil1;
    in.pagePer2 = lib.g_bSeiteJeMerkmalTeil2;
    return in;
}

bool PrintForm::paginationCurrent() const
{
    return m_pag.m_paginatedFor && *m_pag.m_paginatedFor == paginationInputs();
}

void PrintForm::notePageStarts(const model::TeilBericht& tb)
{
    PageStarts starts;
    starts.part = &tb;
    starts.lines = tb.anzmerk();
    // The first line whose last page reaches p; the running maximum keeps
    // the table right even where a line's pages do not follow its
    // predecessor's.
    int reached = 0;
    for (int i = 1; i <= starts.lines; ++i) {
        const model::ZarpPosi* posi = tb.Posi(i);
        if (!posi)
            return;
        const int last = posi->Page() + posi->PageAd();
        for (int p = reached + 1; p <= last; ++p)
            starts.firstLine.push_back(int16_t(i));
        reached = std::max(reached, last);
    }
    m_pag.m_pageStarts = std::move(starts);
}

// Tells where a search for the lines of nPage may start. The answer 1 is the fallback, which costs
// a search from the top but passes over no line. It is given when the table belongs to another
// part or line count, or when the page lies outside it.
int16_t PrintForm::firstLineOfPage(int16_t nPage) const
{
    const PageStarts& s = m_pag.m_pageStarts;
    if (!m_pag.m_tbTeilBericht || s.part != m_pag.m_tbTeilBericht || s.lines != m_pag.m_tbTeilBericht->anzmerk() || nPage < 1 ||
        size_t(nPage) > s.firstLine.size())
        return 1;
    const int16_t first = s.firstLine[size_t(nPage - 1)];
    // A line placed again since (its pages changed without a pagination of
    // the sheet) must not be passed over: then every line is looked at.
    if (first > 1) {
        const model::ZarpPosi* before = m_pag.m_tbTeilBericht->Posi(first - 1);
        if (!before || before->Page() + before->PageAd() >= nPage)
            return 1;
    }
    return first;
}

void PrintForm::numberedByReport()
{
    if (m_pag.m_reportPages)
        m_pag.m_reportPages->numberSheet(*this);
}

// Gives the stored count after the report's own numbering, if one is attached, has had its turn
// with the sheet. The const_cast is there because numberSheet is given a sheet that is not const.
// Unlike GetAnzPages, this method does not itself test whether the pagination still holds.
int16_t PrintForm::AnzPages() const
{
    const_cast<PrintForm*>(this)->numberedByReport();
    return m_pag.m_nAnzPage;
}

void PrintForm::setMerkGes(int16_t n)
{
    m_pag.m_nMerkGes = n;
    ShowCounts();
}

// Settles parts without characteristic lines by report type, part number or name. Other parts, and
// those where the test ends in a standard exception, go on to the pagination at the end.
int16_t PrintForm::GetAnzPages()
{
    try {
        if (m_pag.m_nTeilNr >= 1) {
            if (!m_pag.m_zrpAktZarp)
                throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
            model::TeilBericht* t = m_pag.m_zrpAktZarp->teilBericht(m_pag.m_nTeilNr);
            if (!t)
                throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
            if (t->NoMerk())
                return m_pag.m_zrpAktZarp->CheckVda23Leer(QStringLiteral("l_name1_in"), QStringLiteral("eak_ok")) ? 0 : 1;
            if (t->anzmerk() == 0) {
                const QString typ = foundation::lib<foundation::ReportTypeSettings>().AktBerTyp.toLower();
                const int n = m_pag.m_nTeilNr;
                auto ja = [this](const char* sym) { return m_pag.m_zrpAktZarp->VariSym(QString::fromLatin1(sym)) == u"ja" ? 1 : 0; };
                if (typ == u"vda25" || typ == u"vda25eng" || typ == u"vda25nest") {
                    // Indexed by part number: part 2 reads an_mass and part 33 reads an_sonst. The
                    // two empty places in front keep numbers and entries in step, as part 1 is
                    // answered before the table is used.
                    static const char* const kVda25[] = {
                        nullptr,          nullptr,          "an_mass",        "an_funktion",   "an_werkstoff",   "an_haptik",
                        "an_akustik",     "an_geruch",      "an_ausseh",      "an_ober",       "an_esd_pruef",   "an_zuverl",
                        "an_muster",      "an_techn_spezi", "an_prod_fmea",   "an_konstrukt",  "an_ges_forder",  "an_mat_db",
                        "an_sw_pber",     "an_proz_fmea",   "an_proz_abl",    "an_plp",        "an_prozess",     "an_bes_merk",
                        "an_pm_liste",    "an_pb_nachw",    "an_wz_uebers",   "an_verein_kapa", "an_selbstbew",  "an_teilell",
                        "an_ladungstr",   "an_lieferk",     "an_beschicht",   "an_sonst"};
                    if (n == 1)
                        return 1;
                    if (n >= 2 && n <= 33)
                        return int16_t(ja(kVda25[n]));
                    if (n == 34)
                        return m_pag.m_zrpAktZarp->VariSym(QStringLiteral("art_nr_sprod")).isEmpty() ? 0 : 1;
                    if (n == 35)
                        return m_pag.m_zrpAktZarp->VariSym(QStringLiteral("art_nr_sproz")).isEmpty() ? 0 : 1;
                    return 0;
                }
                if (typ == u"vda24v") {
                    static const char* const kVda24v[] = {
                        nullptr,      nullptr,     "an_mass",    "an_funktion", "an_werkstoff", "an_haptik", "an_akustik",
                        "an_geruch",  "an_ausseh", "an_ober",    "an_emv",      "an_zuverl",    "an_prozess", "an_liste",
                        "an_inhalt",  nullptr,     "an_fmea",    "an_konstrukt", "an_profmea",  "an_ablauf", "an_prolenk",
                        "an_nachweis", "an_eg_daten", "an_trans", "an_zertif",  "an_proz_ab",   "an_sonst"};
                    if (n == 1)
                        return 1;
                    if (n >= 2 && n <= 26 && kVda24v[n])
                        return int16_t(ja(kVda24v[n]));
                    return 0;
                }
                const QString name = t->Name().toLower();
                if (keepsEmptyPage(name)) {
                    // paginated below
                } else if (name == u"inhaltsstoffe" || name == u"ingredients" || name == u"substances") {
                    static const QStringList kAnswers = {
                        QStringLiteral("chemg_nok"),   QStringLiteral("chemg_ok"),   QStringLiteral("sachgem_nok"),
                        QStringLiteral("sachgem_ok"),  QStringLiteral("verkehr_nok"), QStringLiteral("verkehr_ok"),
                        QStringLiteral("wasser_nok"),  QStringLiteral("wasser_ok"),  QStringLiteral("biozide_nok"),
                        QStringLiteral("biozide_ok"),  QStringLiteral("eak_nok"),    QStringLiteral("eak_ok")};
                    // Symbols and values are matched by position: the k-th item of one list
                    // belongs to the k-th item of the other.
                    QStringList syms = m_pag.m_zrpAktZarp->SymString().split(u'^');
                    if (!syms.isEmpty() && syms.last().isEmpty())
                        syms.removeLast();  // the empty item after the last "^"
                    const QStringList values = m_pag.m_zrpAktZarp->DataString().split(u'^');
                    bool answered = false;
                    for (qsizetype k = 0; k < syms.size(); ++k) {
                        if (!kAnswers.contains(syms.at(k)))
                            continue;
                        if (k >= values.size())
                            throw vb::VbError(9, QStringLiteral("Subscript out of range"));
                        const QString& v = values.at(k);
                        // One answer that is neither empty nor "nein" is enough for the part to be
                        // paginated; without one it has no page.
                        if (!v.isEmpty() && v != u"nein") {
                            answered = true;
                            break;
                        }
                    }
                    if (!answered)
                        return 0;
                } else {
                    return 0;
                }
            }
        }
    } catch (const std::exception&) {
    }
    // Pages that still hold for the sheet as it is are counted as they are:
    // a print run asks for the count of every sheet more than once.
    if (!paginationCurrent())
        LocFormular(0);
    return m_pag.m_nAnzPage;
}

}  // namespace zarp::printform
