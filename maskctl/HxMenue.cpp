#include "maskctl/defects/FehlhistWidget.h"
#include "maskctl/mask/MaskWidgets.h"
#include "maskctl/mask/MenueModule.h"
#include "maskctl/transfer/RivoWidget.h"
#include "maskctl/transfer/SammelWidget.h"
#include "platform/com/ComModule.h"

namespace {
// A mask control made from this library hands its host the mask widget.
const bool maskWidgetInstalled = (zarp::mask::installMaskWidget(), true);
// A defect history made from it shows its frames, grid and toolbar.
const bool fehlhistWidgetInstalled = (zarp::mask::defects::installFehlhistWidget(), true);
// A collective entry made from it lets its mask fill it.
const bool sammelWidgetInstalled = (zarp::mask::transfer::installSammelWidget(), true);
// A transfer-file control made from it shows its file browser.
const bool rivoWidgetInstalled = (zarp::mask::transfer::installRivoWidget(), true);
}  // namespace

ZARP_COM_EXPORT_MODULE(zarp::mask::module)
