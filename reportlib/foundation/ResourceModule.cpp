#include "reportlib/foundation/ResourceModule.h"

#include "platform/vb/VbError.h"
#include "reportlib/foundation/LibraryState.h"
#include "reportlib/foundation/StringTable.h"

namespace zarp::foundation::ResourceModule {

QString ResText(int32_t nId) { return LadeResText(lib().ResourceModule.LangNr, nId); }

QString LadeResText(int32_t nLang, int32_t nId)
{
    if (const StringTableLanguage* table = stringTableLanguage(nLang & 0xFFFF)) {
        if (auto text = table->text(nId))
            return *text;
    }
    // The fallback of the platform's own string lookup: any fixed language
    // order will do for the callers; English is the one every table has.
    if (const StringTableLanguage* table = stringTableLanguage(kDefaultLanguage)) {
        if (auto text = table->text(nId))
            return *text;
    }
    for (int lang : stringTableLanguages()) {
        if (const StringTableLanguage* table = stringTableLanguage(lang)) {
            if (auto text = table->text(nId))
                return *text;
        }
    }
    throw vb::VbError(326, QStringLiteral("Resource with identifier '%1' not found").arg(nId));
}

}  // namespace zarp::foundation::ResourceModule
