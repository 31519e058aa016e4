/*
 * Supplies what the drawing readers share: the table rows that expose the record getters by name,
 * and the loading of a drawing file. A reader takes commonRows(), appends rows for its further
 * members and builds its member table from the whole list, as clsCADXML does.
 */
#include "reportlib/formats/cad/CadReader.h"

#include "platform/com/MemberRows.h"
#include "platform/text/PathHelper.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>

namespace zarp::cadimport {

com::RowList CadReader::commonRows()
{
    const com::Rows<> rows;
    using com::byVal;
    // One argument description serves every getter that takes a record index; Count takes none.
    const auto item = byVal("nItem", vb::VarType::Variant);
    return {
        rows.property<&CadReader::Count>("Count", dispid::Count),
        rows.property<&CadReader::XKoordinate>("XKoordinate", dispid::XKoordinate, item),
        rows.property<&CadReader::YKoordinate>("YKoordinate", dispid::YKoordinate, item),
        rows.property<&CadReader::Rotation>("Rotation", dispid::Rotation, item),
        rows.property<&CadReader::sollwert>("sollwert", dispid::sollwert, item),
        rows.property<&CadReader::ot>("ot", dispid::ot, item),
        rows.property<&CadReader::ut>("ut", dispid::ut, item),
        rows.property<&CadReader::Einheit>("Einheit", dispid::Einheit, item),
        rows.property<&CadReader::Istwert>("Istwert", dispid::Istwert, item),
        rows.property<&CadReader::EntityNumber>("EntityNumber", dispid::EntityNumber, item),
        rows.property<&CadReader::Fontcode>("Fontcode", dispid::Fontcode, item),
        rows.property<&CadReader::Fontgroesse>("Fontgroesse", dispid::Fontgroesse, item),
        rows.property<&CadReader::boxheight>("boxheight", dispid::boxheight, item),
        rows.property<&CadReader::boxwidth>("boxwidth", dispid::boxwidth, item),
        rows.property<&CadReader::CharacteristicNumber>("CharacteristicNumber", dispid::CharacteristicNumber, item),
    };
}

QByteArray CadReader::readDrawingFile(const QString& path)
{
    // Paths may arrive with backslashes, which this conversion turns into slashes before the file
    // is looked up.
    const QString native = platform::PathHelper::toSlashes(path);
    // A folder fails here as well, with the same error 53 as a missing file. Error 75 is left for
    // a file that exists but cannot be opened.
    if (!QFileInfo(native).isFile())
        throw vb::VbError(53, platform::ResourceModule::ResText(2263));
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly))
        throw vb::VbError(75, QStringLiteral("Path/File access error"));
    return file.readAll();
}

}  // namespace zarp::cadimport
