#pragma once

#include "reportlib/foundation/LibraryState.h"

#include <QString>

#include <cstdint>

namespace zarp::foundation {

/// The modes the host sets through its flags and settings string.
struct HostModes {
    bool BizLayerModus = false;
    QString BizLayerArt;               ///< the business-layer mode text ("0" and "1" mean something)
    bool FpartModus = false;
    bool TypVolvo1 = false;
    bool TypVolvo7131 = false;
    int16_t ArbeitsModus = 0;          ///< 0 supplier, 1 buyer, 2 internal, 3 chosen in a catalog
    bool ArbeitsModusKopf = false;
    bool DMSModus = false;
    bool UploadModus = false;
    int16_t GridModeAlle = 0;
    /// The report's own attachments go with a mailed export as further
    /// attachments (settings item 8, the per-user "EmailAnhang"); filled by
    /// AddInst.
    bool EmailAnhang = false;
};

template <>
HostModes& lib<HostModes>();

}  // namespace zarp::foundation
