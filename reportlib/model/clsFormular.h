#pragma once

#include "reportlib/model/clsLanguage.h"
#include "platform/vb/Variant.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

namespace zarp::model {

/// One form type of the settings control's list: number, name, description
/// and the print languages in which it exists; a public class of the
/// library ("HxZarp.clsFormular").
class clsFormular : public com::ComObject {
public:
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override { return staticClassInfo(); }

    QString m_strName;
    QString m_strDescription;
    QString m_strNr;

    /// The number of print languages.
    int16_t UboundPrintLanguages() const { return static_cast<int16_t>(m_languages.size()); }
    /// Appends a print language.
    void AddPrintLanguages(const QString& strLanguage, const QString& strLanguageCode);
    /// The language at iIndex (0-based); nullptr at or above
    /// UboundPrintLanguages(); a negative index throws vb::VbError 9.
    std::shared_ptr<clsLanguage> getPrintLanguages(int16_t iIndex) const;
    /// The same for a host: the language as an object, or no object.
    vb::Variant printLanguageObject(int16_t iIndex) const;

private:
    QList<std::shared_ptr<clsLanguage>> m_languages;
};

}  // namespace zarp::model
