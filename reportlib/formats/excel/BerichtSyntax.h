#pragma once

#include "reportlib/model/IndexedTable.h"

#include <QString>

#include <cstdint>

namespace zarp::model {

/// One TYP= block of an Excel exchange schema file: the report type
/// (position 0 of the name table) and per part report a name and a column
/// symbol line. Writes land one position below the index, reads at the
/// index, so that the parser's append protocol puts the k-th part report at k.
class BerichtSyntax {
public:
    int16_t berichtindex = 1;
    int16_t tbsymindex = 1;

    QString TransArrayBericht() const { return m_bericht.get(berichtindex); }
    void setTransArrayBericht(const QString& v) { m_bericht.set(static_cast<int16_t>(berichtindex - 1), v); }
    QString TransArrayTbsym() const { return m_tbsym.get(tbsymindex); }
    void setTransArrayTbsym(const QString& v) { m_tbsym.set(static_cast<int16_t>(tbsymindex - 1), v); }
    int16_t uboundTransArrayBericht() const { return m_bericht.ubound(); }
    int16_t uboundTransArrayTbsym() const { return m_tbsym.ubound(); }
    void redimTransArrayBericht() { m_bericht.redim(berichtindex); }
    void redimTransArrayTbsym() { m_tbsym.redim(tbsymindex); }

private:
    IndexedTable<QString> m_bericht;
    IndexedTable<QString> m_tbsym;
};

}  // namespace zarp::model
