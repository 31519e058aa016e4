/*
 * Builds the COM class data of CObjHelp, with the program ids formed from the library's name, such
 * as "HxZarp.CObjHelp.1".
 */
#include "reportlib/foundation/CObjHelp.h"

#include "platform/com/MemberRows.h"

namespace zarp::foundation {

com::ClassInfo CObjHelp::classInfoFor(const QString& library, const QUuid& clsid, const QUuid& iid, std::shared_ptr<com::ComObject> (*create)())
{
    // Built on the first call and shared by all libraries; static because the returned ClassInfo
    // keeps only its address.
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        return com::MemberTable::fromRows(com::RowList{rows.method<&CObjHelp::ShowSnapShot>("ShowSnapShot", 0x60030000)});
    }();
    return com::ClassInfo{QStringLiteral("CObjHelp"),
                          library + QStringLiteral(".CObjHelp.1"),
                          library + QStringLiteral(".CObjHelp"),
                          QStringLiteral("CObjHelp Class"),
                          clsid,
                          iid,
                          QUuid(),
                          &table,
                          create};
}

}  // namespace zarp::foundation
