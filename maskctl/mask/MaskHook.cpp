#include "maskctl/mask/MaskHook.h"

#include "maskctl/mask/MaskLibraryState.h"

namespace zarp::mask {

foundation::KeyHook& menueHook()
{
    // The measured-value mask has every character routed.
    static foundation::KeyHook h({QStringLiteral("HxMenue"), QStringLiteral("HxMenue"), false, true, [] { return maskLib().g_bMesswertMaske; }});
    return h;
}

}  // namespace zarp::mask
