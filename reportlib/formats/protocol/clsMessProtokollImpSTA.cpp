/*
 * Describes the STA reader to the COM layer: the names, ids, member table and factory through
 * which a host creates the object and calls Import by name, while the reading itself is inherited.
 */
#include "reportlib/formats/protocol/clsMessProtokollImpSTA.h"

#include "platform/com/MemberRows.h"

namespace zarp::protocol {

const com::ClassInfo& clsMessProtokollImpSTA::staticClassInfo()
{
    // Built once, on the first call, and static because info below keeps the table's address for
    // the life of the program.
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        com::RowList list = gemeinsameZeilen();
        // Import is the one row added to the shared ones; its path is declared as a String passed
        // by reference.
        list.push_back(rows.method<&clsMessProtokollImpSTA::Import>("Import", idImport, com::byRef("sFile", vb::VarType::String)));
        return com::MemberTable::fromRows(list);
    }();
    static const com::ClassInfo info{QStringLiteral("clsMessProtokollImpSTA"),
                                     QStringLiteral("HxZarp.clsMessProtokollImpSTA.1"),
                                     QStringLiteral("HxZarp.clsMessProtokollImpSTA"),
                                     QStringLiteral("clsMessProtokollImpSTA Class"),
                                     QUuid::fromString(u"{3E9B7A41-0C5D-4F27-8A63-D41B2E6C9F10}"),
                                     QUuid::fromString(u"{3E9B7A42-0C5D-4F27-8A63-D41B2E6C9F10}"),
                                     QUuid(),
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<clsMessProtokollImpSTA>()); }};
    return info;
}

}  // namespace zarp::protocol
