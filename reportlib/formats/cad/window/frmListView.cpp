/*
 * Keeps the rows, ticks and sort order of a pick list as plain data and announces changes through
 * signals, so it runs without a window. Rows arrive as separated text and, once a sort column has
 * been set, the whole list is sorted again after each addition. Ticks and selection are flags
 * inside the rows, while the chosen position is a separate number that sorting must carry along.
 * Showing the list hands it to one presenter shared by all instances.
 */
#include "reportlib/formats/cad/window/frmListView.h"


#include <algorithm>

namespace zarp::cadimport {

QString frmListView::caption() const { return QStringLiteral("CAD Merkmale"); }

namespace {
frmListView::Presenter& listPresenter()
{
    static frmListView::Presenter p;
    return p;
}
}  // namespace

frmListView::frmListView(QObject* parent) : QObject(parent) {}

frmListView::~frmListView() = default;

void frmListView::setPresenter(Presenter presenter) { listPresenter() = std::move(presenter); }
const frmListView::Presenter& frmListView::presenter() { return listPresenter(); }

void frmListView::AddValues(const QString& sStr)
{
    if (sStr.isEmpty())
        return;
    // The appended separator makes the last part always empty: "A^§1.5^§2" splits into "A", "1.5",
    // "2" and "", and dropping the last leaves three values and the tag "3".
    QStringList values = (sStr + QStringLiteral("^§")).split(QStringLiteral("^§"));
    values.removeLast();  // the empty part after the appended separator
    Row row;
    row.subItems = values;
    row.tag = QString::number(values.size());
    ListView1.rows.push_back(std::move(row));
    if (ListView1.sorted)
        sortRows();
    emit changed();
}

void frmListView::sortRows()
{
    std::vector<size_t> order(ListView1.rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const int key = ListView1.sortKey;
    // For key 0 all texts compare equal, so the stable sort leaves the rows in their present
    // order.
    auto text = [&](size_t i) { return key == 0 ? QString() : ListView1.rows[i].subItem(key).toLower(); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return QString::localeAwareCompare(text(a), text(b)) < 0; });
    std::vector<Row> rows;
    rows.reserve(order.size());
    // The choice belongs to a row, not to a position: it moves with its row.
    const size_t chosen = size_t(m_iSelected - 1);
    // With nothing chosen, 0 - 1 has wrapped to a huge size_t, so the position itself is tested
    // first.
    const bool inRange = m_iSelected >= 1 && chosen < order.size();
    for (size_t i = 0; i < order.size(); ++i) {
        rows.push_back(std::move(ListView1.rows[order[i]]));
        // Compares with the index saved before the loop, because m_iSelected is overwritten here.
        if (inRange && order[i] == chosen)
            m_iSelected = int16_t(i + 1);
    }
    ListView1.rows = std::move(rows);
}

void frmListView::SortCol(int16_t nIndex)
{
    ListView1.sortKey = nIndex;
    ListView1.sorted = true;
    sortRows();
    emit changed();
}

void frmListView::ListView1_ColumnClick(int position) { SortCol(int16_t(position - 1)); }

void frmListView::ListView1_ItemCheck(int position)
{
    if (position < 1 || position > int(ListView1.rows.size()))
        return;
    // The clicked row is cleared with the others and set again below, so clicking a ticked row
    // leaves it ticked.
    for (Row& r : ListView1.rows)
        r.checked = r.selected = false;
    Row& r = ListView1.rows[size_t(position - 1)];
    r.selected = r.checked = true;
    m_iSelected = int16_t(position);
    emit changed();
}

void frmListView::selectRow(int position)
{
    for (size_t i = 0; i < ListView1.rows.size(); ++i)
        ListView1.rows[i].selected = int(i) + 1 == position;
    emit changed();
}

void frmListView::ListView1_DblClick()
{
    // Ticks follow the selection. Without a selected row all ticks go, but m_iSelected keeps its
    // last value.
    for (size_t i = 0; i < ListView1.rows.size(); ++i) {
        Row& r = ListView1.rows[i];
        r.checked = r.selected;
        if (r.selected)
            m_iSelected = int16_t(i + 1);
    }
    emit changed();
}

void frmListView::btnOK_Click()
{
    m_iResult = 1;
    m_visible = false;
    emit hideRequested();
}

void frmListView::btnCancel_Click()
{
    m_iResult = -1;
    m_visible = false;
    emit hideRequested();
}

void frmListView::showModal()
{
    m_visible = true;
    // m_iResult is not reset here, so a presenter that presses neither button leaves the value
    // from before the call.
    if (const Presenter& p = presenter()) {
        p(*this);
        m_visible = false;
        return;
    }
    btnCancel_Click();
}

}  // namespace zarp::cadimport
