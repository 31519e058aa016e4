#pragma once

#include "reportlib/foundation/LibraryState.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zarp::printform {
class clsFormData;
class ToleranceImageList;
}

namespace zarp::foundation {

/// Print form state shared with the form sheets, their definition and
/// calibration readers and the print dialog.
struct FormSheetState {
    /// The report control's picture list: tolerance bars and process-step
    /// pictures of the form view (set when a report control starts).
    std::shared_ptr<const printform::ToleranceImageList> g_imlToleranz;
    int16_t g_nAnzDruckSprachen = 0;  ///< entries of the open report's print-language box
    int16_t g_nAktTeilNr = 0;         ///< part report of the form sheet shown last
    bool g_bModernDesign = false;     ///< colour scheme of the form view's background
    bool g_bZiziLogo = false;         ///< a calibration file named a second logo
    /// Grid geometries of the open report type: one entry per GEOM= line read
    /// by any sheet since the type was set, plus one empty spare entry.
    std::vector<std::shared_ptr<printform::clsFormData>> g_aFormData;
};

template <>
FormSheetState& lib<FormSheetState>();

}  // namespace zarp::foundation
