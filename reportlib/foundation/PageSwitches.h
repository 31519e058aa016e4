#pragma once

#include "reportlib/foundation/LibraryState.h"

namespace zarp::foundation {

/// Report-type switches of pagination and rendering, and host flags that
/// the page renderers read.
struct PageSwitches {
    bool g_bFolgeblatt = false;
    bool g_bSeiteJeMerkmalTeil1 = false;
    bool g_bSeiteJeMerkmalTeil2 = false;
    bool g_bOhneSeitenumbruch = false;
    bool g_bKeinIstwertTausch = false;
    bool g_bAdressTausch = false;       ///< supplier and customer part-data fields change places
    bool g_bUserFont = false;           ///< head fields use the font of their POS= line
};

template <>
PageSwitches& lib<PageSwitches>();

}  // namespace zarp::foundation
