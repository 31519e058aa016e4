#pragma once

#include "reportlib/foundation/LibraryState.h"

#include <QString>

#include <array>
#include <cstdint>

namespace zarp::foundation {

/// How measured values are separated in report files and how many
/// decimals printed values get.
struct ValueFormat {
    std::array<QString, 2> WertTrenner;  ///< [0] own measured-value separator, [1] the one declared by SEP=
    int32_t WertNachkomma = 0;         ///< decimals of the line being printed; -1 = none set
    bool NachkommaModus = false;       ///< decimals follow nominal value and tolerances of each line
    int16_t NachkommaFest = -1;        ///< fixed decimals; -1 = none
    /// Takes a decimals setting: mode "ja" (follow the line), "nein" (the
    /// fixed count `anzahl`), anything else none. The one writer of the two
    /// fields above is the report control's AddInst: a settings change saved
    /// by the settings control reaches them at its next call.
    void setNachkomma(const QString& mode, const QString& anzahl);
};

template <>
ValueFormat& lib<ValueFormat>();

}  // namespace zarp::foundation
