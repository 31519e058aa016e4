// The entry points of the drawing viewer's component library, its only
// exported symbols; the classes live in the static `platform_cad_ui`.
#include "platform/cad/ui/CadViewControls.h"
#include "platform/com/ComModule.h"

ZARP_COM_EXPORT_MODULE(zarp::cad::viewerModule)
