#include "reportlib/model/clsFormular.h"

#include "platform/vb/VbError.h"

namespace zarp::model {

void clsFormular::AddPrintLanguages(const QString& strLanguage, const QString& strLanguageCode)
{
    m_languages << std::make_shared<clsLanguage>(clsLanguage{strLanguage, strLanguageCode});
}

std::shared_ptr<clsLanguage> clsFormular::getPrintLanguages(int16_t iIndex) const
{
    if (iIndex < 0)
        throw vb::VbError::subscript();
    return iIndex < m_languages.size() ? m_languages.at(iIndex) : nullptr;
}

}  // namespace zarp::model
