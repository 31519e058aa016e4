#pragma once

#include "reportlib/formats/protocol/ProtocolFile.h"

#include <QString>

#include <cstdint>

namespace zarp::model {
class MessProtokollDefinitionen;
}

namespace zarp::protocol {

/// Reads a CLP measuring protocol: a TAB-separated table whose first line
/// names the columns. Which column goes to which characteristic symbol, and
/// whether all rows or only the first measured part are taken, comes from
/// the measuring-protocol type with the pattern "*.clp". Each taken row
/// becomes one "^"-separated line in the symbol order of the target part
/// report; the reader does not touch the report.
class clsMessProtokollImpCLP {
public:
    /// Position of the type used by the last Import in the definitions;
    /// -1 until an Import finds a type with the pattern "*.clp".
    int16_t m_iAktProtokoll = -1;

    /// `definitionen`: the report control's measuring-protocol types; they
    /// must outlive the reader.
    explicit clsMessProtokollImpCLP(const model::MessProtokollDefinitionen& definitionen) : m_definitionen(definitionen) {}

    /// Reads sFile and appends one line per taken row, its values at the
    /// positions of m_sTbSymzeile ("pos^merkbez^...^ist1^"). False, with no
    /// line added, when no "*.clp" type is defined (the file is not
    /// opened), or the file is missing, unreadable or too large.
    bool Import(const QString& sFile, const QString& m_sTbSymzeile);
    ProtocolStatus status() const { return m_status; }

    /// Number of lines produced so far.
    int16_t UboundMerkmalArray() const { return m_lines.Ubound(); }
    /// Line iIndex (from 0), or the empty text when there is none.
    QString GetMerkmal(int32_t iIndex) const { return m_lines.Get(iIndex); }

private:
    const model::MessProtokollDefinitionen& m_definitionen;
    MerkmalListe m_lines;
    ProtocolStatus m_status = ProtocolStatus::Ok;
};

}  // namespace zarp::protocol
