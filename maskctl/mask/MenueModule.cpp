#include "maskctl/mask/MenueModule.h"

#include "maskctl/defects/Fehlhist.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/transfer/Rivo.h"
#include "maskctl/transfer/Sammel.h"
#include "platform/com/ComModule.h"

namespace zarp::mask {

com::ComModule& module()
{
    static com::ComModule m(ids::LIBID_HxMenue, QStringLiteral("1.0"), QStringLiteral("HxMenue 1.0 Type Library"), {&Menue::staticClassInfo(), &defects::Fehlhist::staticClassInfo(), &transfer::Sammel::staticClassInfo(), &transfer::Rivo::staticClassInfo()});
    return m;
}

}  // namespace zarp::mask
