#include "host/DeskLanguage.h"

#include "common/UserLocale.h"
#include "platform/text/StringTable.h"

namespace zarp::host {

int32_t deskLanguage(int32_t sessionLanguage)
{
    // The primary language is the low ten bits of a language identifier.
    const int32_t primary = sessionLanguage & 0x3FF;
    int32_t found = 0;
    for (const int lang : platform::ownStringTable().languages()) {
        if (lang == (sessionLanguage & 0xFFFF))
            return lang;
        if (!found && (lang & 0x3FF) == primary)
            found = lang;
    }
    return found ? found : platform::StringTable::kDefaultLanguage;
}

int32_t sessionDeskLanguage() { return deskLanguage(common::userLanguageId()); }

}  // namespace zarp::host
