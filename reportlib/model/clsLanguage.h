#pragma once

#include <QString>

namespace zarp::model {

/// One print language of a form type.
struct clsLanguage {
    QString m_strLanguage;      ///< language name as shown to the user
    QString m_strLanguageCode;  ///< language code, the key of its list entry
};

}  // namespace zarp::model
