#pragma once

#include <QString>

#include <cstdint>

namespace zarp::model {

/// One characteristic as a flat record of texts, exchanged by the imports,
/// the Excel and IQS exchange and the drawing link. Every field holds what
/// its filler stored, numbers in the filler's notation.
struct clsMerkmalData {
    QString nr;            ///< characteristic (position) number
    QString Bezeichnung;   ///< description
    QString sollwert;
    QString ot;
    QString ut;
    QString Einheit;
    QString Bemerkung;
    QString Istwert;       ///< measured value or values
    int16_t TeilberichtNr = 0;
    QString NestNr;
    QString ok;            ///< evaluation
    QString xmin;
    QString xmax;
    QString xq;
    QString spalte1;
    QString spalte2;
    QString spalte3;
    QString ogw;           ///< upper limit value
    QString ugw;           ///< lower limit value
    QString XCadKoordinate;  ///< balloon position on the drawing
    QString YCadKoordinate;
    QString ZCadKoordinate;
    QString m_strZeichnung;  ///< the drawing the position refers to
    int32_t ViewObjectID = 0;  ///< balloon object number in the drawing viewer
};

}  // namespace zarp::model
