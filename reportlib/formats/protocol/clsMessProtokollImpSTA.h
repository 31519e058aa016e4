#pragma once

#include "reportlib/formats/protocol/ProtocolReaderObject.h"

namespace zarp::protocol {

/// Reads an STA measuring protocol: one characteristic per line, its fields
/// separated by ";" in a fixed order (position, description, nominal, upper
/// and lower tolerance, unit text, actual value). A public class of the
/// report library, created by its ProgID "HxZarp.clsMessProtokollImpSTA".
///
/// Calling order: m_iTeilberichtsNr, Bericht, Import(path), then
/// GetMerkmal(0) to GetMerkmal(UboundMerkmalArray - 1).
class clsMessProtokollImpSTA : public ProtocolReaderObject {
public:
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    /// Appends one line per usable line of the file: seven fields or more,
    /// not all empty. Numbers lose their "+", read "," as ".", and give 0
    /// when unreadable, except that an empty actual value stays empty.
    /// False, adding no line, without the report or part report, or when
    /// the file is missing, unreadable or too large.
    bool Import(const QString& sFile) { return importSta(sFile); }
};

}  // namespace zarp::protocol
