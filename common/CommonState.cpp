#include "common/CommonState.h"

#include "platform/text/ResourceModule.h"

namespace zarp::common {

CommonState& commonState()
{
    static CommonState s;
    return s;
}

void resetCommonState()
{
    commonState() = CommonState();
    platform::ownStringTable().LangNr = 0;
}

QString reportLanguageText(int32_t nId)
{
    const int32_t language = commonState().reportLanguage;
    return language ? platform::ResourceModule::LadeResText(language, nId) : QString();
}

bool isReportText(const QString& sText, int32_t nId, Qt::CaseSensitivity cs)
{
    if (sText.compare(platform::ResourceModule::ResText(nId), cs) == 0)
        return true;
    const QString other = reportLanguageText(nId);
    return !other.isEmpty() && sText.compare(other, cs) == 0;
}

}  // namespace zarp::common
