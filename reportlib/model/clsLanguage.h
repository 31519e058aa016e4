#pragma once

#include "platform/com/ComObject.h"

#include <QString>

namespace zarp::model {

/// One print language of a form type; a public class of the library
/// ("HxZarp.clsLanguage").
class clsLanguage : public com::ComObject {
public:
    clsLanguage() = default;
    clsLanguage(QString language, QString code) : m_strLanguage(std::move(language)), m_strLanguageCode(std::move(code)) {}

    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    QString m_strLanguage;      ///< language name as shown to the user
    QString m_strLanguageCode;  ///< language code, the key of its list entry
};

}  // namespace zarp::model
