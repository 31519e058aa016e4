#pragma once

#include "platform/com/ComObject.h"
#include "reportlib/formats/cad/CadRecordList.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zarp::vb {
class Variant;
}

namespace zarp::cadimport {

/// Dispatch ids the CAD readers share, so that a caller binding by name
/// meets the same member whichever reader it holds.
namespace dispid {
enum : com::DispId {
    Count = 1,
    XKoordinate,
    YKoordinate,
    ZKoordinate,
    Rotation,
    sollwert,
    ot,
    ut,
    Einheit,
    Istwert,
    EntityNumber,
    Fontcode,
    Fontgroesse,
    boxheight,
    boxwidth,
    CharacteristicNumber,
    merkbez,
    Zeichnung,
    GesamtEinheit,
    KoordinatenSystemTyp,
    AddCADMerkmal,
    Clear,
    Import,       ///< IGES_Import, DXF_Import, CADXML_Import
    CAD_FilePath,
    FirstOwn = 40  ///< the first id of a reader's own members
};
}

/// The base of the drawing readers (IGES, DXF, CAD-XML): the record list
/// and the record getters every reader offers by name. Each getter takes
/// the record index as any number and fails with subscript out of range
/// outside 0 .. Count (type mismatch for a value that is no number).
class CadReader : public com::ComObject {
    Q_OBJECT
public:
    explicit CadReader(com::ComModule* module = nullptr) : com::ComObject(module) {}

    int16_t Count() const { return m_arrCADData.Count(); }
    QString XKoordinate(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).XKoordinate; }
    QString YKoordinate(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).YKoordinate; }
    QString ZKoordinate(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).ZKoordinate; }
    virtual double Rotation(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).Rotation; }
    QString sollwert(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).sollwert; }
    QString ot(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).ot; }
    QString ut(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).ut; }
    QString Einheit(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).Einheit; }
    QString Istwert(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).Istwert; }
    QString EntityNumber(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).EntityNumber; }
    QString Fontcode(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).Fontcode; }
    QString Fontgroesse(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).Fontgroesse; }
    QString boxheight(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).boxheight; }
    virtual QString boxwidth(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).boxwidth; }
    int16_t CharacteristicNumber(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).CharacteristicNumber; }
    QString merkbez(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).MerkmalBezeichnung; }
    QString Zeichnung(const vb::Variant& nItem) const { return m_arrCADData.at(nItem).m_strZeichnung; }

    void AddCADMerkmal(const QString& strMerkmal) { m_arrCADData.AddCADMerkmal(strMerkmal); }
    virtual void Clear() { m_arrCADData.clear(); }

    /// The records for callers in the library (the imports read them by index).
    const CadRecordList& records() const { return m_arrCADData; }

protected:
    /// The rows of the members above that every reader has: Count, X and Y,
    /// Rotation, the value texts, Istwert, EntityNumber, the font and box
    /// fields and CharacteristicNumber. Readers add the ones they carry
    /// besides (ZKoordinate, merkbez, Zeichnung, AddCADMerkmal, Clear, ...).
    static com::RowList commonRows();

    /// The bytes of a drawing file, whatever its size. Fails with the
    /// runtime's errors: 53 when there is no such file, 75 when it cannot
    /// be read.
    static QByteArray readDrawingFile(const QString& path);

    CadRecordList m_arrCADData;
};

}  // namespace zarp::cadimport
