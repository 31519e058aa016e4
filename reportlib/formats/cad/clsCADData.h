#pragma once

#include <QString>

#include <cstdint>

namespace zarp::cadimport {

/// One characteristic found in a drawing: the texts of nominal value and
/// tolerances as they stand there, the unit, where the text sits on the
/// sheet and a few properties of the text. A plain record; the readers, the
/// drawing window and the report control's deleted-rows list fill it.
struct clsCADData {
    QString boxwidth;
    QString boxheight;
    QString Fontcode;
    QString Fontgroesse;
    QString XKoordinate;
    QString YKoordinate;
    QString ZKoordinate;
    double Rotation = 0;
    QString Istwert;
    QString sollwert;
    QString ot;
    QString ut;
    QString EntityNumber;
    int16_t CharacteristicNumber = 0;
    QString Einheit;
    QString MerkmalBezeichnung;
    QString MerkmalsTyp;
    QString m_strZeichnung;
};

}  // namespace zarp::cadimport
