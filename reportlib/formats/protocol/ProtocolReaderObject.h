#pragma once

#include "platform/com/ComObject.h"
#include "platform/vb/Variant.h"
#include "reportlib/formats/protocol/ProtocolFile.h"

#include <QString>

#include <cstdint>

namespace zarp::model {
class Bericht;
class TeilBericht;
}

namespace zarp::protocol {

/// What the public protocol readers (STA, DFQ) share: the target part
/// report, the open report, the lines produced and the STA reading itself.
/// Each Import puts its values at the positions that the part report's
/// symbol line gives their symbols; a symbol the part report lacks drops
/// its value.
class ProtocolReaderObject : public com::ComObject {
public:
    /// Number (from 1) of the target part report in the report.
    int16_t m_iTeilberichtsNr = 0;

    /// The report whose part report m_iTeilberichtsNr gives the symbol
    /// positions; not owned, it must stay open while the reader imports.
    void setBericht(const model::Bericht* bericht) { m_bericht = bericht; }
    /// "Bericht" as late-bound callers set it: a BerichtRef, or nothing;
    /// another object fails with a type mismatch.
    void setBerichtObjekt(vb::Variant::ObjectRef objekt);

    int16_t UboundMerkmalArray() const { return m_lines.Ubound(); }
    /// Line iIndex (from 0), or the empty text when there is none; an index
    /// that is not a number fails with a type mismatch.
    QString GetMerkmal(const vb::Variant& iIndex) const;
    /// How the last Import ended.
    ProtocolStatus status() const { return m_status; }

protected:
    ProtocolReaderObject() = default;

    /// Dispatch ids in the readers' interface order.
    enum DispIds : com::DispId { idTeilberichtsNr = 1, idBericht, idUbound, idGetMerkmal, idImport, idImportSTA };
    /// The member rows both readers share, before their Import.
    static com::RowList gemeinsameZeilen();

    /// Reads an STA file: one characteristic per line, fields separated by
    /// ";" (pos, merkbez, sollwert, ot, ut, mass, ist1). False, adding no
    /// line, without a report or part report or when the file cannot be
    /// read or is too large.
    bool importSta(const QString& sFile);

    /// The target part report, or null when the report or the number does
    /// not name one.
    const model::TeilBericht* teilBericht() const;
    /// A finished import: Ok keeps the lines added since `vorher`, any other
    /// status takes them back.
    bool beenden(ProtocolStatus status, qsizetype vorher);

    MerkmalListe m_lines;

private:
    const model::Bericht* m_bericht = nullptr;
    ProtocolStatus m_status = ProtocolStatus::Ok;
};

}  // namespace zarp::protocol
