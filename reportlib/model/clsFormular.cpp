/*
 * Keeps the print languages of a form type and describes clsFormular and clsLanguage to hosts as
 * creatable classes. AddPrintLanguages appends shared entries that getPrintLanguages reads back by
 * index, and printLanguageObject wraps that result for a host. Each staticClassInfo builds its
 * member table and class record on the first call and returns the same record from then on.
 */
#include "reportlib/model/clsFormular.h"

#include "platform/com/MemberRows.h"
#include "platform/vb/VbError.h"

namespace zarp::model {

void clsFormular::AddPrintLanguages(const QString& strLanguage, const QString& strLanguageCode)
{
    m_languages << std::make_shared<clsLanguage>(strLanguage, strLanguageCode);
}

std::shared_ptr<clsLanguage> clsFormular::getPrintLanguages(int16_t iIndex) const
{
    // A negative index throws, while one past the end falls through to nullptr. With two
    // languages, 0 and 1 give entries, 2 gives nullptr and -1 throws.
    if (iIndex < 0)
        throw vb::VbError::subscript();
    return iIndex < m_languages.size() ? m_languages.at(iIndex) : nullptr;
}

// Published to hosts under the name getPrintLanguages, see the member table below.
vb::Variant clsFormular::printLanguageObject(int16_t iIndex) const
{
    std::shared_ptr<clsLanguage> language = getPrintLanguages(iIndex);
    // Without a language the Variant is built from an empty object reference, not
    // default-constructed, so both cases hand over an object reference.
    return language ? vb::Variant(vb::Variant::ObjectRef(std::move(language))) : vb::Variant(vb::Variant::ObjectRef());
}

const com::ClassInfo& clsFormular::staticClassInfo()
{
    // Static because the class record below is given its address; a plain local would be gone once
    // this function returns.
    static const com::MemberTable table = [] {
        using namespace com::rowNames;
        const com::Rows<> rows;
        return com::MemberTable::fromRows(com::RowList{
            rows.field<&clsFormular::m_strName>("m_strName", 0x40030000),
            rows.field<&clsFormular::m_strDescription>("m_strDescription", 0x40030001),
            rows.field<&clsFormular::m_strNr>("m_strNr", 0x40030002),
            rows.method<&clsFormular::UboundPrintLanguages>("UboundPrintLanguages", 0x60030003),
            rows.method<&clsFormular::AddPrintLanguages>("AddPrintLanguages", 0x60030004, byRef("strLanguage"), byRef("strLanguageCode")),
            rows.method<&clsFormular::printLanguageObject>("getPrintLanguages", 0x60030005, byRef("iIndex")),
        });
    }();
    static const com::ClassInfo info{QStringLiteral("clsFormular"),
                                     QStringLiteral("HxZarp.clsFormular.1"),
                                     QStringLiteral("HxZarp.clsFormular"),
                                     QStringLiteral("clsFormular Class"),
                                     QUuid::fromString(u"{5412FA46-115D-44C5-9773-E5A31A7ECB86}"),
                                     QUuid::fromString(u"{C6B02BB7-2CB6-4136-BCA8-8F22E69B5225}"),
                                     QUuid(),
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<clsFormular>()); }};
    return info;
}

const com::ClassInfo& clsLanguage::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        return com::MemberTable::fromRows(com::RowList{
            rows.field<&clsLanguage::m_strLanguage>("m_strLanguage", 0x40030000),
            rows.field<&clsLanguage::m_strLanguageCode>("m_strLanguageCode", 0x40030001),
        });
    }();
    // The factory at the end needs the default constructor of clsLanguage; an object made this way
    // starts with both texts empty.
    static const com::ClassInfo info{QStringLiteral("clsLanguage"),
                                     QStringLiteral("HxZarp.clsLanguage.1"),
                                     QStringLiteral("HxZarp.clsLanguage"),
                                     QStringLiteral("clsLanguage Class"),
                                     QUuid::fromString(u"{1E521A71-5570-4FD5-988B-18B017AF2515}"),
                                     QUuid::fromString(u"{76683630-00E9-4142-9C63-87CDF665D018}"),
                                     QUuid(),
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<clsLanguage>()); }};
    return info;
}

}  // namespace zarp::model
