#include "reportlib/formats/protocol/ProtocolReaderObject.h"

#include "common/csvSep.h"
#include "platform/com/MemberRows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/formats/protocol/BerichtRef.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include <QStringList>

#include <array>

namespace zarp::protocol {

namespace {

/// A number field of an STA line: "+" dropped, "," read as ".", the number
/// at the start of the text (0 when there is none).
QString staZahl(QString feld)
{
    feld.remove(u'+');
    feld.replace(u',', u'.');
    return zahlText(vb::Val(feld));
}

}  // namespace

com::RowList ProtocolReaderObject::gemeinsameZeilen()
{
    const com::Rows<> rows;
    using com::byRef;
    using com::byVal;
    using R = ProtocolReaderObject;
    return {
        rows.field<&R::m_iTeilberichtsNr>("m_iTeilberichtsNr", idTeilberichtsNr),
        rows.property<&R::setBerichtObjekt>("Bericht", idBericht, byVal("pBericht", vb::VarType::Object)),
        rows.property<&R::UboundMerkmalArray>("UboundMerkmalArray", idUbound),
        rows.property<&R::GetMerkmal>("GetMerkmal", idGetMerkmal, byRef("iIndex", vb::VarType::Variant)),
    };
}

void ProtocolReaderObject::setBerichtObjekt(vb::Variant::ObjectRef objekt)
{
    if (!objekt) {
        m_bericht = nullptr;
        return;
    }
    const auto* ref = dynamic_cast<const BerichtRef*>(objekt.get());
    if (!ref)
        throw vb::VbError::typeMismatch();
    m_bericht = ref->bericht();
}

QString ProtocolReaderObject::GetMerkmal(const vb::Variant& iIndex) const { return m_lines.Get(iIndex.toLong()); }

const model::TeilBericht* ProtocolReaderObject::teilBericht() const
{
    if (!m_bericht || !m_bericht->zrpZarp())
        return nullptr;
    const model::Zarp& zarp = *m_bericht->zrpZarp();
    if (m_iTeilberichtsNr < 1 || m_iTeilberichtsNr > zarp.capacity())
        return nullptr;
    return zarp.teilBericht(m_iTeilberichtsNr);
}

bool ProtocolReaderObject::beenden(ProtocolStatus status, qsizetype vorher)
{
    m_status = status;
    if (status != ProtocolStatus::Ok)
        m_lines.truncate(vorher);
    return status == ProtocolStatus::Ok;
}

bool ProtocolReaderObject::importSta(const QString& sFile)
{
    const qsizetype vorher = m_lines.size();
    const model::TeilBericht* tb = teilBericht();
    if (!tb)
        return beenden(ProtocolStatus::NoReport, vorher);
    QStringList zeilen;
    const ProtocolStatus gelesen = ProtocolFile::readLines(sFile, zeilen);
    if (gelesen != ProtocolStatus::Ok)
        return beenden(gelesen, vorher);

    static const std::array<QString, 7> symbole{QStringLiteral("pos"),  QStringLiteral("merkbez"), QStringLiteral("sollwert"),
                                                QStringLiteral("ot"),   QStringLiteral("ut"),      QStringLiteral("mass"),
                                                QStringLiteral("ist1")};
    std::array<int16_t, 7> positionen{};
    for (size_t i = 0; i < symbole.size(); ++i)
        positionen[i] = tb->SymPosi(symbole[i]);

    for (const QString& zeile : zeilen) {
        // A trailing ";" in the file is optional: one is added to every line.
        const QStringList felder = (zeile + u';').split(u';');
        if (felder.size() - 1 < 7)
            continue;
        const auto ohnePlus = [&](int i) { return QString(felder[i]).remove(u'+'); };
        const bool inhalt = !felder[0].isEmpty() || !vb::Trim(felder[1]).isEmpty() || !vb::Trim(felder[5]).isEmpty()
                            || !ohnePlus(2).isEmpty() || !ohnePlus(3).isEmpty() || !ohnePlus(4).isEmpty() || !ohnePlus(6).isEmpty();
        if (!inhalt)
            continue;
        // The line's separator must not come from a text field: as in the
        // DFQ reader, a description keeps a blank in its place, the
        // position number and the unit a "_".
        const std::array<QString, 7> werte{
            QString(felder[0]).replace(u'^', u'_'),
            vb::Trim(felder[1]).replace(u'^', u' '),
            staZahl(felder[2]),
            staZahl(felder[3]),
            staZahl(felder[4]),
            vb::Trim(felder[5]).replace(u'^', u'_'),
            // A part that was not measured has no actual value; a 0 would be
            // merged as a measured one.
            vb::Trim(ohnePlus(6)).isEmpty() ? QString() : staZahl(felder[6]),
        };
        common::csvSep line;
        for (size_t i = 0; i < werte.size(); ++i)
            if (positionen[i] >= 0)
                line.setVaris(positionen[i], werte[i]);
        if (!m_lines.add(line.quellstring()))
            return beenden(ProtocolStatus::TooLarge, vorher);
    }
    return beenden(ProtocolStatus::Ok, vorher);
}

}  // namespace zarp::protocol
