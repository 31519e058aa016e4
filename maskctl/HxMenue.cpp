#include "maskctl/mask/MaskWidgets.h"
#include "maskctl/mask/MenueModule.h"
#include "platform/com/ComModule.h"

namespace {
// A mask control made from this library hands its host the mask widget.
const bool maskWidgetInstalled = (zarp::mask::installMaskWidget(), true);
}  // namespace

ZARP_COM_EXPORT_MODULE(zarp::mask::module)
