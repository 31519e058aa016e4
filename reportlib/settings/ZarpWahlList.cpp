// The explorer's list side: which records a node click or a search lists,
// how a row is filled, sorting, choosing a row and the search command.

#include "reportlib/settings/ZarpWahl.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Step.h"

namespace zarp::settings {

using platform::ResourceModule::ResText;

namespace {
// Text numbers for the message ShowSearch puts up when RunSearch lists no record.
constexpr int kTextKeineDaten = 2080;  // "No data found."
constexpr int kTextSucheTitel = 1001;
}  // namespace

// Text k is compared with the record's value at tree level levels[k]. An empty text sets no
// condition, and the others must hold together, so three empty texts list every record.
void ZarpWahl::FillListForNode(const std::array<QString, 3>& texts, const std::array<int, 3>& levels)
{
    // Has to run before the loop, since FillRow reads the split tags.
    splitRowTags();
    // A negative count turned into size_t would become a huge size, hence the floor at 0.
    m_list.clearRows(size_t(std::max(m_lngZarps, 0)));
    int n = 0;
    for (int i = 0; i < m_lngZarps; ++i) {
        bool passes = true;
        for (size_t k = 0; k < 3 && passes; ++k) {
            const QString& t = texts[k];
            if (t.isEmpty())
                continue;
            const int level = levels[k];
            // Levels count from 1 and m_iTreeFeld from 0. A level outside 1 to 3 yields an empty
            // value, which a non-empty text matches only if it is m_sKeinEintrag.
            const QString v = level >= 1 && level <= 3 ? valueAt(i, m_iTreeFeld[size_t(level - 1)]) : QString();
            passes = t == v || (t == m_sKeinEintrag && v.isEmpty());
        }
        if (!passes)
            continue;
        vb::step([&] { FillRow(i); });
        ++n;
    }
    m_list.fillDone();
    setCountLabel(n);
}

void ZarpWahl::splitRowTags()
{
    // With "A,B,C", record 2 gets "C". Split once per fill, so a changed listview_tag reaches the
    // rows at the next fill.
    m_rowTags = m_toolbarVisible ? QStringList() : listview_tag.split(u',');
}

void ZarpWahl::FillRow(int record)
{
    ExplorerRow row;
    row.record = record;
    const auto& columns = m_list.columns();
    row.cells.reserve(qsizetype(columns.size()));
    for (const auto& c : columns)
        row.cells << valueAt(record, c.feld);
    // One identification field holding A202 gives the tag "A202^"; fields at -1 add nothing.
    if (m_toolbarVisible) {
        for (int k = 0; k < m_iIdentAnz && k < int(m_iIdentFeld.size()); ++k)
            if (m_iIdentFeld[size_t(k)] != -1)
                row.tag += valueAt(record, m_iIdentFeld[size_t(k)]) + u'^';
    } else {
        // The host hands one identification per record, in store order.
        row.tag = m_rowTags.value(record);
    }
    m_list.addRow(std::move(row));
}

void ZarpWahl::setCountLabel(int rows)
{
    // Works on a copy because replace changes its string in place, and the "%s" is needed again
    // for the next count.
    m_list.countLabel = QString(m_sAnzahlText).replace(QStringLiteral("%s"), QString::number(rows));
    emit listChanged();
}

void ZarpWahl::ColumnClick(int col)
{
    m_list.columnClick(col);
    emit listChanged();
}

void ZarpWahl::ChooseRow()
{
    // Without a selection berichtstyp is emptied and no event goes out.
    const int selected = m_list.selected();
    if (selected < 0) {
        berichtstyp.clear();
        return;
    }
    const ExplorerRow& row = m_list.rows()[size_t(selected)];
    berichtstyp = row.cells.value(0);
    com::Args args{vb::Variant(row.tag)};
    // berichtstyp is set by now, so a host can read it while it handles ZarpWork.
    fireEvent(wahlEvents::ZarpWork, args);
    raiseEnde();
}

void ZarpWahl::ListKeyDown(int16_t keyCode, int16_t shift)
{
    // Tested first, so a key pressed with shift 2 goes to CtrlShortcut even if it is 13 or 32.
    if (shift == 2)
        CtrlShortcut(keyCode);
    else if (keyCode == 32)
        emit focusTree();
    else if (keyCode == 13)
        ChooseRow();
}

void ZarpWahl::ListMouseDown(int16_t button) { RightButtonEnde(button); }

void ZarpWahl::ShowSearch()
{
    if (!searchDialog())
        return;
    SearchDialogCall call;
    for (const QString& label : m_lbl)
        if (!label.isEmpty())
            call.labels << label;
    // The dialog gets fields by label, with an empty one for -1.
    for (size_t k = 0; k < 3; ++k)
        call.felder[k] = m_search.feld[k] == -1 ? QString() : m_lbl.value(m_search.feld[k]);
    call.state = m_search;
    searchDialog()(call);
    if (!call.ok)
        return;
    const SearchState& s = call.state;
    m_search.alleBegriffe = s.alleBegriffe;
    m_search.wort = s.wort;
    m_search.casing = s.casing;
    // Labels are looked up again because empty ones were left out of call.labels: of "A", "", "C",
    // the last is at 1 there but at 2 in m_lbl.
    for (size_t k = 0; k < 3; ++k)
        m_search.feld[k] = int16_t(LabelPosition(call.felder[k]));
    m_search.datentyp = s.datentyp;
    m_search.text = s.text;
    if (!RunSearch())
        m_prompter.message(ResText(kTextKeineDaten), ResText(kTextSucheTitel), platform::Prompter::Buttons::OkOnly,
                           platform::Prompter::Icon::Information);
}

// Goes through all records, whatever node was clicked before, and returns false when none matches.
bool ZarpWahl::RunSearch()
{
    splitRowTags();
    m_list.clearRows();
    int n = 0;
    for (int i = 0; i < m_lngZarps; ++i) {
        if (!ExplorerList::matches(m_search, [&](int field) { return valueAt(i, field); }))
            continue;
        vb::step([&] { FillRow(i); });
        ++n;
    }
    m_list.fillDone();
    setCountLabel(n);
    return n > 0;
}

}  // namespace zarp::settings
