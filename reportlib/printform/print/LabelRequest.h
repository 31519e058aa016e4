#pragma once

#include <QString>

#include <cstdint>

namespace zarp::printform {

/// The inputs of the label window (frmArrangment) as the print dialog sets
/// them for one preview.
struct LabelRequest {
    QString m_sPfad;            ///< data folder, ending in a separator
    int16_t m_iMode = 0;        ///< label kind 1 to 5
    int16_t m_iAnzahl = 0;      ///< number of labels; kind 2: initial sample parts
    int16_t m_iAnzahlReferenz = 0;  ///< kind 2: reference samples
    bool m_bErst = false;       ///< kind 1: the sample marks
    bool m_bBehelf = false;
    bool m_bProto = false;
    bool m_bSonstige = false;
    bool m_bFreitext = false;
    QString m_sFreitext;
    int16_t m_iArt = 0;         ///< 1 customer, 2 supplier, other values none
    QString m_sEtikettenFile;   ///< template in "daten", empty: the kind's default
};

}  // namespace zarp::printform
