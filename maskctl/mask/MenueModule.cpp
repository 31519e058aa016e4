/*
 * Builds the library's COM module on the first call of module() and hands the same object to later
 * callers. Its class list holds the addresses of four static class infos and of one made here for
 * the report library's helper object.
 */
#include "maskctl/mask/MenueModule.h"

#include "maskctl/defects/Fehlhist.h"
#include "maskctl/mask/Menue.h"
#include "maskctl/mask/MenueIds.h"
#include "maskctl/transfer/Rivo.h"
#include "maskctl/transfer/Sammel.h"
#include "platform/com/ComModule.h"
#include "reportlib/foundation/CObjHelp.h"

namespace zarp::mask {

com::ComModule& module()
{
    // The factory lambda captures nothing: it can name objHelp only because that is static.
    static const com::ClassInfo objHelp = foundation::CObjHelp::classInfoFor(
        QStringLiteral("HxMenue"), QUuid::fromString(u"{39A459B3-37B0-4BC2-8417-90023C499D54}"), QUuid::fromString(u"{3A091D0A-F8D5-4C33-B688-4B3B0ABDAC70}"),
        [] { return std::shared_ptr<com::ComObject>(std::make_shared<foundation::CObjHelp>(objHelp)); });
    static com::ComModule m(ids::LIBID_HxMenue, QStringLiteral("1.0"), QStringLiteral("HxMenue 1.0 Type Library"),
                            {&Menue::staticClassInfo(), &defects::Fehlhist::staticClassInfo(), &transfer::Sammel::staticClassInfo(),
                             &transfer::Rivo::staticClassInfo(), &objHelp});
    return m;
}

}  // namespace zarp::mask
