#include "maskctl/mask/MenueModule.h"
#include "platform/com/ComModule.h"

ZARP_COM_EXPORT_MODULE(zarp::mask::module)
