/*
 * Picks the tolerance limit labels from the text resources by the language of Qt's default locale.
 */
#include "statgraph/DefineRes.h"

#include "platform/text/ResourceModule.h"

#include <QLocale>

namespace zarp::statgraph {

int32_t chartLanguage()
{
    switch (QLocale().language()) {
    case QLocale::Czech: return 1029;
    case QLocale::German: return 1031;
    case QLocale::French: return 1036;
    case QLocale::Italian: return 1040;
    case QLocale::Spanish: return 3082;
    default: return 1033;
    }
}

QString DefineRes(int32_t index)
{
    if (index != 0 && index != 1)
        return {};
    constexpr int32_t kFirstText = 101;
    // Index 0 reads text 101 and index 1 text 102, so the two must stay next to each other in each
    // language.
    return platform::ResourceModule::LadeResText(chartLanguage(), kFirstText + index);
}

}  // namespace zarp::statgraph
