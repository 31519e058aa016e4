/*
 * Copies a report's properties into plain display fields and, on request, turns its history into
 * table rows with column widths. setBericht must come before showHistory, which does nothing
 * without a report.
 */
#include "reportlib/dialogs/frmProp.h"

#include "platform/text/StringTable.h"
#include "reportlib/foundation/MessModuleCodes.h"
#include "reportlib/model/Bericht.h"

#include <algorithm>

namespace zarp::dialogs {

namespace {

frmProp::Shower& propShower()
{
    static frmProp::Shower s;
    return s;
}

QString orUnknown(const QString& s) { return s.isEmpty() ? platform::ownStringTable().ResText(2022) : s; }

}  // namespace

void frmProp::setShower(Shower s) { propShower() = std::move(s); }

void frmProp::setBericht(model::Bericht* r)
{
    m_bericht = r;
    if (!r)
        return;
    txtId = r->Id();
    // Date and name are stored as one text split by "/". value() gives an empty text for a missing
    // part, so "X" alone yields X and the text for unknown.
    const QStringList mak = r->MakStr().split(u'/');
    const QStringList chg = r->ChgStr().split(u'/');
    txtMakDat = orUnknown(mak.value(0));
    txtMakVon = orUnknown(mak.value(1));
    txtChgDat = orUnknown(chg.value(0));
    txtChgVon = orUnknown(chg.value(1));
    txtId = orUnknown(txtId);
    moreEnabled = r->hist().Count() > 0;
    sperreShown = !r->Sperre().isEmpty();
}

void frmProp::Show()
{
    if (propShower())
        propShower()(*this);
}

void frmProp::showHistory()
{
    if (!m_bericht)
        return;
    const model::History& hist = m_bericht->hist();
    // Starts afresh, so a repeated call neither doubles rows nor keeps old widths.
    widths = kStartWidths;
    rows.clear();
    scrolledRow = -1;
    const QString generated = platform::ownStringTable().ResText(2036) + QStringLiteral(": ");
    for (int n = 1; n <= hist.Count(); ++n) {
        const QStringList items = hist.HistItem(n).split(u'^');
        const int16_t code = int16_t(items.value(0).toInt());
        QStringList cells{foundation::MessModule::HistAktion(code), items.value(1), items.value(2), items.value(3)};
        // Copied and handed-over reports name their source.
        cells << ((code == 6 || code == 12) ? generated + items.value(4) : items.value(4));
        // 100 twips a character of the column's own text (the stored
        // description, not the prefix).
        const QStringList measured{cells[0], items.value(1), items.value(2), items.value(3), items.value(4)};
        for (size_t c = 0; c < widths.size(); ++c)
            widths[c] = std::clamp(int(measured[qsizetype(c)].size()) * 100, widths[c], kMaxWidth);
        rows << cells;
        // Ends on the last row that is not a copy or hand-over entry.
        if (code != 6 && code != 12)
            scrolledRow = int(rows.size()) - 1;
    }
    expanded = true;
    moreEnabled = false;
}

}  // namespace zarp::dialogs
