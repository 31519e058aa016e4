/*
 * Offers the part reports of an open report for choice and turns the chosen list position back
 * into a part-report number. ComboTeilBerInit fills two lists in step, names and numbers, and
 * chooseTeilBericht reads the second. Show leaves the dialog to the installed layer.
 */
#include "reportlib/iqs/frmIQS_ImportExport.h"

#include "platform/com/ComError.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

namespace zarp::iqs {

namespace {

frmIQS_ImportExport::Shower& shower()
{
    static frmIQS_ImportExport::Shower s;
    return s;
}

}  // namespace

void frmIQS_ImportExport::setShower(Shower s) { shower() = std::move(s); }

void frmIQS_ImportExport::ComboTeilBerInit()
{
    // Cleared before the report is looked at, so a call without one keeps no entries from an
    // earlier report.
    m_names.clear();
    m_numbers.clear();
    // The import fills these part reports by name itself.
    static const QStringList byName{QStringLiteral("Funktionsprüfung"), QStringLiteral("Maßprüfung"), QStringLiteral("Werkstoffprüfung"),
                                    QStringLiteral("Inhaltsstoffe"), QStringLiteral("Inhaltsstoffe 1")};
    try {
        if (!m_berBericht || !m_berBericht->zrpZarp())
            return;
        const model::Zarp& z = *m_berBericht->zrpZarp();
        for (int16_t n = 1; n <= z.m_nAnzTeilberichte; ++n) {
            const model::TeilBericht* tb = z.teilBericht(n);
            if (!tb || byName.contains(tb->Name()))
                continue;
            m_names << tb->Name();
            // Skipped part reports shift the positions: if number 1 is left out, position 0 stands
            // for number 2.
            m_numbers << n;
        }
    } catch (const std::exception&) {
        // An unreadable report gives an empty list.
    }
}

void frmIQS_ImportExport::chooseTeilBericht(int nPos)
{
    // A position outside the list, such as -1 for no selection, keeps the earlier choice.
    if (nPos >= 0 && nPos < m_numbers.size())
        m_iTeilBericht = m_numbers[nPos];
}

void frmIQS_ImportExport::Show()
{
    if (!shower())
        throw com::ComError(com::hr::E_NOTIMPL,
                            QStringLiteral("frmIQS_ImportExport is not available in this version of the report library."));
    shower()(*this);
}

}  // namespace zarp::iqs
