#pragma once

#include <QString>

#include <cstdint>

namespace zarp::values {

/// Library-wide values of the measured-value entry.
struct ValuesState {
    /// The last sample size shown in any entry window (empty until then).
    QString LetzterUmfang;
    /// Default number of cavities (settings string item 9; 8 when empty).
    int16_t AnzahlNester = 8;
};

ValuesState& valuesState();
/// Back to a freshly loaded library (tests).
void resetValuesState();

}  // namespace zarp::values
