#pragma once

#include "reportlib/foundation/ui/modHook.h"

namespace zarp::mask {

/// The mask library's key router: its debug log is the application
/// "HxMenue"'s, it logs no box counts, and a failed log write turns the log
/// off. Every character is routed while the measured-value mask is active
/// (g_bMesswertMaske). The mask control counts itself in and forgets the
/// focus box before its modal dialogs.
foundation::KeyHook& menueHook();

}  // namespace zarp::mask
