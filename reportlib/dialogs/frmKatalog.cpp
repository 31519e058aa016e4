/*
 * Fills a pick list from one of four sources and stores the position picked. FillKatalog has to
 * come first, because its mode also decides where store puts the result: the shared HostModes in
 * mode 1, the dialog's own m_iResult otherwise. The dialog layer that Show calls selects a row and
 * ends with choose or cancel, both of which go through store.
 */
#include "reportlib/dialogs/frmKatalog.h"

#include "platform/text/StringTable.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"

namespace zarp::dialogs {

namespace {

frmKatalog::Shower& katalogShower()
{
    static frmKatalog::Shower s;
    return s;
}

std::function<QString()>& labelKinds()
{
    static std::function<QString()> s;
    return s;
}

}  // namespace

void frmKatalog::setShower(Shower s) { katalogShower() = std::move(s); }
void frmKatalog::setLabelKindSource(std::function<QString()> source) { labelKinds() = std::move(source); }

void frmKatalog::FillKatalog(int16_t nMode, const QString& strValue)
{
    m_nMode = nMode;
    m_entries.clear();
    m_nSelected = -1;
    m_bOkEnabled = true;
    const auto& table = platform::ownStringTable();
    auto& mm = foundation::lib<foundation::HostModes>();
    switch (nMode) {
    case 1:
        m_entries = {table.ResText(1209), table.ResText(1317), table.ResText(2285)};
        // The shared working mode is reset as soon as the list is filled, before anything is
        // chosen.
        mm.ArbeitsModus = 0;
        break;
    case 2:
    case 3: {
        const QString list = nMode == 2 ? (labelKinds() ? labelKinds()() : QString()) : strValue;
        // The list ends with its separator, so the last item is never an entry: "A$1^B^" splits
        // into "A$1", "B" and an empty rest. Mode 3 lists A and B, mode 2 only A, since it
        // requires a "$". An empty list gives one item and disables OK.
        const QStringList items = list.split(u'^');
        if (items.size() < 2) {
            m_bOkEnabled = false;
            return;
        }
        for (qsizetype i = 0; i + 1 < items.size(); ++i) {
            const qsizetype dollar = items[i].indexOf(u'$');
            if (dollar >= 0)
                m_entries << items[i].left(dollar);
            else if (nMode == 3)
                m_entries << items[i];
        }
        m_bOkEnabled = !m_entries.isEmpty();
        break;
    }
    case 4:
        for (const QString& name : foundation::lib<foundation::ReportTypeSettings>().HerkunftNamen)
            m_entries << name;
        break;
    default:
        return;
    }
    if (!m_entries.isEmpty())
        m_nSelected = 0;
}

void frmKatalog::Show()
{
    if (katalogShower())
        katalogShower()(*this);
    else
        cancel();
}

QString frmKatalog::caption() const
{
    return m_strFormCaption.isEmpty() ? platform::ownStringTable().ResText(2240) : m_strFormCaption;
}

// A position outside the list clears the selection; choose then stores -1, the same as cancel.
void frmKatalog::select(int16_t nPos) { m_nSelected = (nPos >= 0 && nPos < m_entries.size()) ? nPos : int16_t(-1); }

void frmKatalog::choose() { store(m_nSelected); }

void frmKatalog::cancel() { store(-1); }

void frmKatalog::store(int16_t nChoice)
{
    if (m_nMode == 1)
        foundation::lib<foundation::HostModes>().ArbeitsModus = nChoice;
    else
        m_iResult = nChoice;
}

}  // namespace zarp::dialogs
