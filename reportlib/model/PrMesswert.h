#pragma once

#include <QString>

#include <cstdint>

namespace zarp::model {

/// One raw measured value of a characteristic record.
struct PrMesswert {
    int32_t anzahl = 0;   ///< defective units a not-OK value counts for
    int16_t erg = 0;      ///< 0 OK, 1 not OK, 4 skipped
    QString serienr;
    QString charge;
    int32_t FM = 0;       ///< marks kept for the caller
    int32_t FU = 0;
    int32_t FO = 0;
    int32_t FA = 0;
    QString Text;         ///< remark
    QString wert;         ///< the value as text ("Skip" for a skipped sample)
    int32_t nr = 0;       ///< sample number within the characteristic
};

}  // namespace zarp::model
