/*
 * Builds the list of protocol types line by line: a name line opens a type, and later lines fill
 * the newest one through aktuell(). The counter doubles as the index of that newest type, so list
 * and counter must change together. Callers look types up by position or by pattern.
 */
#include "reportlib/model/MessProtokollDefinitionen.h"

#include "platform/vb/VbError.h"

#include <limits>

namespace zarp::model {

void MessProtokollDefinitionen::reset()
{
    // Position 0 must exist, because aktuell() dereferences it for lines that come before the
    // first name.
    m_typen = {std::make_shared<clsMessProtokollTyp>()};
    m_iAnzMessProtokolle = 0;
    m_bKomplett = false;
}

void MessProtokollDefinitionen::AddZeile(const QString& zeile)
{
    if (zeile.contains(u"NAME=")) {
        // The type counter is 16 bits wide.
        if (m_iAnzMessProtokolle == std::numeric_limits<int16_t>::max())
            throw vb::VbError::overflow();
        auto typ = std::make_shared<clsMessProtokollTyp>();
        typ->m_sName = zeile.mid(5);
        // Appended before the counter moves, so aktuell() finds the new type.
        m_typen.append(std::move(typ));
        ++m_iAnzMessProtokolle;
    } else if (zeile.contains(u"TYP=")) {
        aktuell().m_sTyp = zeile.mid(4);
    } else if (zeile.contains(u"SEARCH=")) {
        aktuell().m_sSearchCols = zeile.mid(7);
    } else if (zeile.contains(u"MODE=")) {
        aktuell().m_sWriteMode = zeile.mid(5);
    } else if (zeile.startsWith(u"MAP=")) {
        const QString rest = zeile.mid(4);
        const qsizetype caret = rest.indexOf(u'^');
        if (caret >= 0) {
            clsMessProtokolData& eintrag = aktuell().AddMessProtData();
            // "A^B^C" gives source "A" and destination "B^C".
            eintrag.m_strSourceCol = rest.left(caret);
            eintrag.m_strDestinationCol = rest.mid(caret + 1);
        }
    } else if (zeile == u"<ENDE>") {
        m_bKomplett = true;
    }
}

std::shared_ptr<clsMessProtokollTyp> MessProtokollDefinitionen::Typ(int16_t i) const
{
    if (i < 0 || i >= m_typen.size())
        return nullptr;
    return m_typen[i];
}

int16_t MessProtokollDefinitionen::findeMuster(QStringView pattern) const
{
    // Starts at 1 to pass over the default type.
    for (qsizetype i = 1; i < m_typen.size(); ++i)
        if (m_typen[i]->m_sTyp == pattern)
            return int16_t(i);
    return -1;
}

}  // namespace zarp::model
