// The analyses of the part report the form view shows, started from the
// full-page view's analysis button: the characteristic analysis (one row
// per line or single value, marks ok/bok/nok back into the grid) and the
// cavity analysis (one row per characteristic and cavity, ratings back into
// the cavity cells and the rating summary columns).
#include "reportlib/control/values/CharacteristicAnalysis.h"
#include "reportlib/control/maskdata/CatalogRequests.h"

#include "reportlib/control/ControlRoles.h"
#include "reportlib/control/HostSettings.h"
#include "reportlib/control/HostVersion.h"
#include "reportlib/control/HostWait.h"
#include "reportlib/control/values/AutoSave.h"
#include "reportlib/control/values/MeasuredValues.h"
#include "reportlib/control/formview/FullPageView.h"
#include "reportlib/foundation/ClsLogging.h"

#include "platform/text/ResourceModule.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/control/ControlState.h"
#include "reportlib/control/IMenueControl.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ValueFormat.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/layout/PrintForm.h"
#include "reportlib/values/frmAnalyse.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace zarp::control {

using platform::ResourceModule::ResText;

namespace {

// Within a cavity cell, one item reads as the measured value followed by a degree sign before each
// rating field.
const QChar kDegree(0x00B0);
constexpr int16_t kCavityColumn = 8;    // the grid column of the cavity cells
constexpr int16_t kSummaryColumn = 11;  // the first rating summary column

// Raised as a VbError carrying VB's number 91, for when the report, its form or the part report to
// analyse is absent.
[[noreturn]] void objectNotSet() { throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set")); }

// Reads the number text starts with, so an empty field gives 0, which matches no cavity number
// because cavities count from 1.
int16_t wholeNumber(const QString& s) { return int16_t(vb::CInt(vb::Val(s))); }

/// A cell of cavities: a "*" at or after its second character.
bool cavityCell(const QString& cell) { return cell.indexOf(u'*', 1) >= 0; }

/// Items of a list whose last separator ends it: an empty text after the
/// last separator is no item.
QStringList closedItems(const QString& s, QChar sep)
{
    // "a:b:" and "a:b" both give a and b, and an empty text gives an empty list. Just one empty
    // item is dropped: "a::" still gives a and an empty second item, so positions before the end
    // do not shift.
    QStringList items = s.split(sep);
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

// Looks at the evaluated text, not the raw grid cell: "n.i.O" or an opening bracket anywhere in it
// counts, so one bad cavity marks the whole line as rejected.
bool rejected(const QString& evaluated) { return evaluated.contains(QStringLiteral("n.i.O")) || evaluated.contains(u'['); }

/// The display texts of a line are rounded to the decimals in force, which
/// the form sheet sets for the line it prints: set them for each line read
/// here, as the printed form shows it, and give the printing its own back.
class LineDecimals {
public:
    // The decimals are touched only if the report's form is a PrintForm showing this very part
    // report. Otherwise m_sheet stays null, and both line() and restore() do nothing.
    LineDecimals(const model::Bericht& b, const model::TeilBericht* p)
        : m_saved(foundation::lib<foundation::ValueFormat>().WertNachkomma)
    {
        auto* sheet = dynamic_cast<printform::PrintForm*>(b.frdFormular().get());
        if (sheet && sheet->partReport() == p)
            m_sheet = sheet;
    }
    ~LineDecimals() { restore(); }
    // Clearing m_sheet makes this a one-time step. After an explicit call before the dialog opens,
    // the destructor does not overwrite decimals that were changed in the meantime; if an
    // exception cuts the reading short, the destructor does the restoring.
    void restore()
    {
        if (m_sheet)
            foundation::lib<foundation::ValueFormat>().WertNachkomma = m_saved;
        m_sheet = nullptr;
    }
    // Must run before the texts of line r are read, since the decimals are shared library state
    // and would still be those of the line before.
    void line(int16_t r)
    {
        if (m_sheet)
            m_sheet->GetDecimals(r);
    }

private:
    int32_t m_saved;
    printform::PrintForm* m_sheet = nullptr;
};

/// Keeps the dialog in the analysis' variable while an analysis runs.
struct DialogScope {
    // The slot does not own the dialog. Declare the scope after the unique_ptr that does: it is
    // then destroyed first, and the slot is null before the dialog is deleted.
    DialogScope(values::frmAnalyse*& slot, values::frmAnalyse* d) : m_slot(slot) { m_slot = d; }
    ~DialogScope() { m_slot = nullptr; }
    values::frmAnalyse*& m_slot;
};

}  // namespace

// Receives one result row from the dialog, with i counting from 1. The list is cut or padded to i
// + 1 slots on each call, so rows have to arrive in ascending order: row 1 sent after row 3 would
// drop rows 2 and 3. Skipped rows stay empty, and the write-back passes over them.
void CharacteristicAnalysis::frmAnalyse_datatransport(int16_t i, const QString& transtext)
{
    foundation::callLog().AddLog(QStringLiteral(".frmAnalyse_datatransport ") + QString::number(i) + QStringLiteral(", \"") + transtext + u'"');
    if (i < 1)
        throw vb::VbError::subscript();
    // Row i at i - 1, the list then 0 to i: the last slot stays free.
    while (m_sAnalyseZeilen.size() < i + 1)
        m_sAnalyseZeilen.append(QString());
    // After row 3 the list holds four slots, which is why the write-back loops stop one short of
    // its size.
    while (m_sAnalyseZeilen.size() > i + 1)
        m_sAnalyseZeilen.removeLast();
    m_sAnalyseZeilen[i - 1] = transtext;
}

// The dialog is the context object of both connections, so they end with it and a later analysis
// starts with fresh ones.
void CharacteristicAnalysis::connectDialog(values::frmAnalyse& frm)
{
    QObject::connect(&frm, &values::frmAnalyse::datatransport, &frm, [this](int16_t& i, QString& t) { frmAnalyse_datatransport(i, t); });
    QObject::connect(&frm, &values::frmAnalyse::FUKata, &frm, [this] { m_catalog.FUKata(); });
}

// Throws error 91 without a report or form. Both analyses call this before they dereference the
// report, so keep the call ahead of those uses.
int16_t CharacteristicAnalysis::analysisPart() const
{
    model::Bericht* b = m_report.bericht();
    if (!b || !b->frdFormular())
        objectNotSet();
    return b->frdFormular()->TeilNr();
}

// Chooses the analysis by the grid mode: 1 runs the cavity analysis, other values the
// characteristic analysis. NesterAnalyse calls back into this method when its dialog asks for
// another run, so the mode is read afresh each time.
void CharacteristicAnalysis::frmvoll_nesteranalyse()
{
    if (foundation::lib<foundation::HostModes>().GridModeAlle == 1)
        NesterAnalyse();
    else
        MerkmalAnalyse();
    // The full-page view shows the part report as the analysis left it.
    if (m_fullPage.frmvoll())
        if (model::Bericht* b = m_report.bericht(); b && b->frdFormular())
            b->frdFormular()->Display();
}

// --- the characteristic analysis --------------------------------------------------

void CharacteristicAnalysis::MerkmalAnalyse()
{
    // The sequence matters: connect the dialog, fill columns and rows, give the decimals back,
    // show it modally, and then read m_sAnalyseZeilen, which the dialog's datatransport signal has
    // filled.
    auto frm = std::make_unique<values::frmAnalyse>(m_prompter);
    DialogScope scope(m_frmAnalyse, frm.get());
    // A single empty slot means no rows. It discards the results of the previous analysis, and the
    // write-back does nothing if the dialog sends none.
    m_sAnalyseZeilen = QStringList{QString()};
    connectDialog(*frm);
    frm->m_bAlleFormulare = true;
    frm->setBerichtGesperrt(m_report.reportLocked());

    const int16_t n = analysisPart();
    model::Zarp* z = m_report.openZarp();
    IMenueControl* menue = m_maskRole.menue();
    model::TeilBericht* p = z ? z->teilBericht(n) : nullptr;
    if (!p)
        objectNotSet();
    // SymPosi gives a negative position for a symbol the part report does not have; position 0 is
    // a valid one.
    auto has = [&](const char* sym) { return p->SymPosi(QString::fromLatin1(sym)) >= 0; };

    // Headers of the measured-value columns: a cover value names them for
    // the part reports of the customer's layout.
    auto coverHeader = [&](const char* const (*table)[2], int count, int fallback) {
        // The table pairs a part report name with a cover symbol. Where the name does not match or
        // the cover value is empty, the resource text is used. The count passed in must equal the
        // number of table rows.
        for (int k = 0; k < count; ++k)
            if (p->Name() == QString::fromLatin1(table[k][0])) {
                const QString v = z->VariSym(QString::fromLatin1(table[k][1]));
                if (!v.isEmpty())
                    return v;
            }
        return ResText(fallback);
    };
    // For "Anlage01/N2" the first value column is headed by prueferg_l_a3 and the second by
    // prueferg_cts_a3.
    static const char* const kIst1Headers[][2] = {
        {"Anlage01/V", "prueferg_l_a1"}, {"Anlage01/N1", "prueferg_cts_a2"}, {"Anlage01/N2", "prueferg_l_a3"}};
    static const char* const kIst2Headers[][2] = {{"Anlage01/V", "prueferg_cts_a1"}, {"Anlage01/N2", "prueferg_cts_a3"}};

    QString symbols;
    // Adds header and symbol together so the two lists stay in step. A part report with pos, ist1
    // and ok gives "pos^ist1^ok^"; without pos, the first entry is empty but keeps its place.
    auto column = [&](const QString& header, const QString& sym) {
        frm->AddValue_ColArray(header);
        symbols += sym + u'^';
    };
    column(ResText(has("pos") ? 2433 : 2437), has("pos") ? QStringLiteral("pos") : QString());
    if (has("ist1"))
        column(coverHeader(kIst1Headers, 3, 2434), QStringLiteral("ist1"));
    if (has("ist2"))
        column(coverHeader(kIst2Headers, 2, 2435), QStringLiteral("ist2"));
    // The same table drives the headers here and the row fields further down, so a symbol added or
    // moved changes both alike.
    const std::pair<const char*, int> shown[] = {{"sollwert", 2436}, {"ot", 1614}, {"ut", 1615}, {"ok", 1636}, {"bok", 2438}, {"nok", 1637}};
    for (const auto& [sym, text] : shown)
        if (has(sym))
            column(ResText(text), QString::fromLatin1(sym));
    frm->AddSymString(symbols);

    LineDecimals decimals(*m_report.bericht(), p);
    int16_t count = 0;
    // Writes into the slot at count and then resizes for the next row, so a slot is ready before
    // the next text is stored.
    auto addRow = [&](const QString& text) {
        frm->Text_RowArray(text, count);
        frm->redim_RowArray(int16_t(count + 1));
        ++count;
    };
    // Grid column 0 holds the line number, so a symbol at position p sits in column p + 1. Without
    // a grid the text is empty.
    auto gridCell = [&](int16_t r, const char* sym) {
        return menue ? menue->GetGridDataMatrix(n, r, int16_t(p->SymPosi(QString::fromLatin1(sym)) + 1)) : QString();
    };
    for (int16_t r = 1; r <= p->anzmerk(); ++r) {
        decimals.line(r);
        const QString nr = menue ? menue->GetGridDataMatrix(n, r, 0) : QString::number(r);
        const QString ist1 = has("ist1") ? gridCell(r, "ist1") : QString();
        const QString ist2 = has("ist2") ? gridCell(r, "ist2") : QString();
        QString mark;
        // The mark covers the line as a whole: a rejected ist1 or, where the column exists, a
        // rejected ist2 is enough for "x".
        if (rejected(p->GetSymValue(r, QStringLiteral("ist1"), QString())))
            mark = QStringLiteral("x");
        else if (has("ist2") && rejected(p->GetSymValue(r, QStringLiteral("ist2"), QString())))
            mark = QStringLiteral("x");
        QString rest;  // the fields after the measured values
        for (const auto& [sym, text] : shown)
            if (has(sym))
                rest += p->GetSymValue(r, QString::fromLatin1(sym), QString()) + u'^';
        auto rowText = [&](const QString& value, const QString& rowMark) {
            QString t = nr + u'^';
            if (has("ist1"))
                t += value + u'^';
            if (has("ist2"))
                t += ist2 + u'^';
            return t + rest + rowMark + u'^';
        };
        // The search starts at the second character, so a leading "*" does not make a cell one of
        // cavities. Such a line, or an empty one, gives a single row.
        if (ist1.indexOf(u'*', 1) < 0) {
            addRow(rowText(ist1, mark));
            continue;
        }
        // Cavity values: the five-character prefix, then samples ended by
        // ";" and values ended by ":" (a final separator may be missing).
        QString evaluated = p->GetSymValue(r, QStringLiteral("ist1"), QString());
        // The evaluated text may part its values by carriage returns; turning them into ":" lets
        // one split serve both forms.
        evaluated.replace(u'\r', u':');
        const QStringList shownItems = closedItems(evaluated, u':');
        const QStringList samples = closedItems(ist1, u';');
        for (qsizetype s = 0; s < samples.size(); ++s) {
            const QStringList values = closedItems(samples[s], u':');
            for (qsizetype k = 0; k < values.size(); ++k) {
                // For "1/02*10.1:10.2:" the first item loses its five characters "1/02*" and
                // becomes 10.1, while the second stays 10.2. Later samples carry no prefix.
                QString value = values[k];
                // The value as the cell holds it, rating marks and all.
                if (s == 0 && k == 0)
                    value = value.mid(5);
                // A bracket makes the line's mark "x" already; "nx" singles out the value that has
                // the bracket, and its neighbours keep "x".
                const bool outside = k < shownItems.size() && shownItems[k].contains(u'[');
                addRow(rowText(value, outside ? QStringLiteral("nx") : mark));
            }
        }
    }

    // Given back before the modal dialog opens, so that whatever runs while it is open finds the
    // library's own decimals and not those of the last line read.
    decimals.restore();
    frm->OptionButton_Click(m_iAnalyseOption);
    frm->showModal();

    if (frm->m_bOk) {
        const int16_t ok = p->SymPosi(QStringLiteral("ok")), bok = p->SymPosi(QStringLiteral("bok")), nok = p->SymPosi(QStringLiteral("nok"));
        for (qsizetype k = 0; k + 1 < m_sAnalyseZeilen.size(); ++k) {
            const QStringList items = m_sAnalyseZeilen[k].split(u'^');
            if (items.size() < 2)
                continue;
            const int16_t row = wholeNumber(items[0]);
            const std::pair<int16_t, int> marks[] = {{ok, 1}, {bok, 2}, {nok, 3}};
            for (const auto& [posi, field] : marks)
                if (posi > 0 && menue)
                    menue->SetCellText(n, row, int16_t(posi + 1), items.value(field), false);
        }
        m_maskRole.onReBind(n);
    }
    // Kept even when the dialog is cancelled, so the next analysis opens with the option chosen
    // last.
    m_iAnalyseOption = frm->m_iOptionIndex;
}

// --- the cavity analysis ----------------------------------------------------------

void CharacteristicAnalysis::NesterAnalyse()
{
    const int16_t n = analysisPart();
    model::Bericht* b = m_report.bericht();
    IMenueControl* menue = m_maskRole.menue();
    model::TeilBericht* p = b->zrpZarp() ? b->zrpZarp()->teilBericht(n) : nullptr;
    if (!p)
        objectNotSet();
    // Report type tulvor_neu keeps a defect type (FA) and seven ratings in
    // its first two part reports; everywhere else eight ratings.
    const bool customer = b->BerTyp().toLower() == u"tulvor_neu" && n < 3;
    const int ratings = customer ? 7 : 8;

    auto frm = std::make_unique<values::frmAnalyse>(m_prompter);
    // Held outside the block because the dialog is gone by the time the value is tested.
    int16_t result = 0;
    {
        DialogScope scope(m_frmAnalyse, frm.get());
        m_sAnalyseZeilen = QStringList{QString()};
        connectDialog(*frm);
        frm->setBerichtGesperrt(m_report.reportLocked());

        static const char* const kStandard[] = {"Merk/Pos", "Nest-Nr", "Istmass", "Sollmass", "OT", "UT", "WA",
                                                "ZA",       "EF",      "nQr.",    "Mn",       "Mn.n.", "Sk", "KE"};
        static const char* const kCustomer[] = {"Merk/Pos", "Nest-Nr", "Istmass", "Sollmass", "OT", "UT", "FA",
                                                "ZA",       "nQr.",    "Mn",      "Mn.n.",    "Sk", "KE"};
        frm->Text_ColArray(QStringLiteral("Nr."), 0);
        // Six fixed columns follow "Nr.", then the ratings: 6 + 8 = 14, or 6 + 7 = 13 with the
        // defect type layout.
        const int16_t lastColumn = customer ? 13 : 14;
        for (int16_t i = 1; i <= lastColumn; ++i) {
            frm->redim_ColArray(i);
            frm->Text_ColArray(QString::fromLatin1(customer ? kCustomer[i - 1] : kStandard[i - 1]), i);
        }

        // With eight ratings, the first "^" closes the lower limit and the other seven close empty
        // fields 7 to 13, so the mark lands in field 14. Rows that list their ratings fill fields
        // 7 to 14 and carry the mark in field 15.
        const QString noRatings(ratings, u'^');
        LineDecimals decimals(*b, p);
        int16_t r = 0;
        auto addRow = [&](const QString& text) {
            frm->Text_RowArray(text, r);
            frm->redim_RowArray(int16_t(r + 1));
            ++r;
        };
        for (int16_t i = 1; i <= p->anzmerk(); ++i) {
            decimals.line(i);
            const QString nr = menue ? menue->GetGridDataMatrix(n, i, 0) : QString::number(i);
            const QString pos = p->GetSymValue(i, QStringLiteral("pos"), QString());
            const QString soll = p->GetSymValue(i, QStringLiteral("sollwert"), QString());
            const QString ot = p->GetSymValue(i, QStringLiteral("ot"), QString());
            const QString ut = p->GetSymValue(i, QStringLiteral("ut"), QString());
            const QString evaluated = p->GetSymValue(i, QStringLiteral("ist1"), QStringLiteral("tulvor"));
            const QString cell = menue ? menue->GetGridDataMatrix(n, i, kCavityColumn) : QString();
            QString mark;
            // Rejection goes first: a text with both "n.i.O" and "n.M." is marked "x", not "nm".
            if (rejected(evaluated))
                mark = QStringLiteral("x");
            else if (evaluated.contains(QStringLiteral("n.M.")))
                mark = QStringLiteral("nm");
            auto limits = [&] { return soll + u'^' + ot + u'^' + ut; };

            // A plain cell is shown as cavity 1 with its entire text as the value.
            if (!cavityCell(cell)) {
                // The last rating column takes the mark's place.
                addRow(nr + u'^' + pos + QStringLiteral("^1^") + cell + u'^' + limits() + noRatings + mark + u'^');
                continue;
            }
            const QStringList items = cell.split(u':');
            const qsizetype headerEnd = cell.indexOf(u'*', 1);
            if (items.size() < 2) {
                // The cavity header alone: one empty row per cavity.
                int16_t cavities = 1;
                // The cavity count stands between "/" and "*": "1/4*" gives 4 and so four rows,
                // numbered 1 to 4. Without a "/" before the "*" there is one row.
                const qsizetype slash = cell.indexOf(u'/', 1);
                if (slash >= 0 && slash < headerEnd)
                    cavities = wholeNumber(cell.mid(slash + 1, headerEnd - slash - 1));
                for (int16_t k = 1; k <= cavities; ++k)
                    addRow(nr + u'^' + pos + u'^' + QString::number(k) + QStringLiteral("^^") + limits() + noRatings + mark + u'^');
                continue;
            }
            // The added ":" closes the last evaluated item, so item k - 1 here lines up with item
            // k - 1 of the cell.
            const QStringList shownItems = (evaluated + u':').split(u':');
            // Each item is ended by ":", so the text after the last one is not a cavity: "a:b:"
            // splits into three and gives rows 1 and 2.
            for (qsizetype k = 1; k < items.size(); ++k) {
                const QString& item = items[k - 1];
                const qsizetype degree = item.indexOf(kDegree);
                QString value;
                QStringList fields(ratings);
                if (degree >= 0) {
                    // Only the first item carries the cavity header. In "1/2*10.1°X" the value
                    // starts at 4 and the degree sign is at 8, which leaves "10.1".
                    const qsizetype start = k == 1 ? item.indexOf(u'*', 1) + 1 : 0;
                    value = item.mid(start, degree - start);
                    // The text starts with a degree sign, so part 0 is empty and rating f is part
                    // f. With the sign added at the end, the test below needs at least seven signs
                    // in the item; with fewer, the ratings stay empty.
                    const QStringList parts = (item.mid(degree) + kDegree).split(kDegree);
                    if (parts.size() - 1 > 7)
                        for (int f = 1; f <= ratings; ++f)
                            fields[f - 1] = parts.value(f);
                }
                const QString rowMark = k - 1 < shownItems.size() && shownItems[k - 1].contains(u'[') ? QStringLiteral("nx") : mark;
                QString text = nr + u'^' + pos + u'^' + QString::number(k) + u'^' + value + u'^' + limits() + u'^';
                for (const QString& f : fields)
                    text += f + u'^';
                addRow(text + rowMark + u'^');
            }
        }

        decimals.restore();
        frm->m_iOptionIndex = m_iAnalyseOption;
        frm->OptionButton_Click(m_iAnalyseOption);
        frm->showModal();

        // Runs while the transported rows are still those of this dialog; a repeated run resets
        // the list.
        if (frm->m_bOk)
            writeBackCavities(n, customer);
        result = frm->result;
        m_iAnalyseOption = frm->m_iOptionIndex;
    }
    // Deletes the dialog before another run builds its own, so repeated runs do not keep earlier
    // dialogs alive. The new run reads the grid again and thus shows the ratings just written
    // back.
    frm.reset();
    if (result == 1)
        frmvoll_nesteranalyse();
}

// Puts the transported ratings into the cavity cells and condenses them into the summary columns.
// Rows of one line must follow each other: the summary is collected over neighbouring rows, and a
// line that came back later would start from an empty one.
void CharacteristicAnalysis::writeBackCavities(int16_t n, bool customer)
{
    IMenueControl* menue = m_maskRole.menue();
    const int ratings = customer ? 7 : 8;
    // With eight ratings, field 0 is the line, 1 to 8 are the ratings and 9 is the cavity; with
    // seven, the cavity is field 8.
    const int cavityItem = ratings + 1;  // row number, the ratings, the cavity number
    std::vector<QString> summary(static_cast<size_t>(ratings));
    int16_t previous = -1;
    auto writeSummary = [&](int16_t row) {
        for (int j = 0; j < ratings; ++j)
            // A defect type keeps its case; marks are stored in lower case.
            menue->SetCellText(n, row, int16_t(kSummaryColumn + j), summary[size_t(j)], customer && j == 0);
    };
    for (qsizetype t = 0; t + 1 < m_sAnalyseZeilen.size(); ++t) {
        const QStringList items = m_sAnalyseZeilen[t].split(u'^');
        if (items.size() < 2 || !menue)
            continue;
        const int16_t row = wholeNumber(items[0]);
        if (row != previous)
            std::fill(summary.begin(), summary.end(), QString());
        previous = row;
        QStringList fields;  // the transported ratings in column order
        for (int f = 1; f <= ratings; ++f)
            fields << items.value(f);
        // A rating part of fewer than six fields changes no summary.
        const bool complete = items.size() - 3 >= 6;
        // One marked cavity is enough for "x", and a later empty mark does not take it away:
        // empty, "x", empty ends as "x". For a defect type the last one filled in wins: "A",
        // empty, "B" ends as "B".
        auto summarise = [&] {
            if (!complete)
                return;
            for (int j = 0; j < ratings; ++j) {
                QString& s = summary[size_t(j)];
                const QString& f = fields[j];
                if (customer && j == 0) {
                    if (!f.isEmpty() && f != s)
                        s = f;
                } else if (s != u"x" && f != s) {
                    s = QStringLiteral("x");
                }
            }
        };

        // Read again for each row, because the row before may have rewritten this cell; working
        // from an older copy would lose the rating of the previous cavity.
        const QString cell = menue->GetGridDataMatrix(n, row, kCavityColumn);
        if (!cavityCell(cell)) {
            // A line without cavities has nothing to condense, so its ratings go straight into the
            // summary columns.
            for (int j = 0; j < ratings; ++j)
                summary[size_t(j)] = fields[j];
            writeSummary(row);
            continue;
        }
        const QStringList parts = cell.split(u':');
        // A cavity header with no values has no place for a rating, so neither the cell nor the
        // summary is written.
        if (parts.size() < 2)
            continue;
        const int16_t cavity = wholeNumber(items.value(cavityItem));
        // The ratings as the cell keeps them: a "°" before each field, marks
        // in upper case; a defect type stays as typed.
        QString rating;
        // A first mark "x" with seven empty ones gives "°X°°°°°°°", the form NesterAnalyse takes
        // apart again.
        for (int j = 0; j < ratings; ++j)
            rating += kDegree + (customer && j == 0 ? fields[j] : QString(fields[j]).replace(u'x', u'X'));
        const qsizetype headerEnd = cell.indexOf(u'*', 1);
        QString rebuilt;
        for (qsizetype j = 0; j + 1 < parts.size(); ++j) {
            const QString& item = parts[j];
            const bool mine = j + 1 == cavity;
            const qsizetype degree = item.indexOf(kDegree);
            if (degree >= 0) {
                if (mine) {
                    // Keeps the header and value to the left of the first degree sign and replaces
                    // the old ratings as a whole.
                    rebuilt += item.left(degree) + rating + u':';
                    summarise();
                } else {
                    rebuilt += item + u':';
                }
            } else {
                // The first item holds a value only if something follows the header's "*": "1/2*"
                // does not, "1/2*10.1" does. Cavities without a value get no rating and do not
                // count in the summary.
                const bool holdsValue = j == 0 && headerEnd >= 0 && headerEnd < item.size() ? item.size() > headerEnd + 1 : !item.isEmpty();
                if (holdsValue && mine) {
                    rebuilt += item + rating + u':';
                    summarise();
                } else {
                    rebuilt += item + u':';
                }
            }
        }
        // The last argument keeps the case, as the cell stores its marks as "X".
        menue->SetCellText(n, row, kCavityColumn, rebuilt, true);
        // Written after each cavity row; the last row of a line leaves the summary over its
        // transported cavities.
        writeSummary(row);
    }
    m_maskRole.onReBind(n);
}

}  // namespace zarp::control
