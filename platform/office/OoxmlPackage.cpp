/*
 * Reads the ZIP archive of an Office document into memory, lets its parts, relationships and
 * content types be changed there, and packs them into a new archive in memory. Three members have
 * to stay in step: m_parts holds the bytes under the stored name, m_byLower leads from the
 * lower-case name to the stored one, and m_order keeps the order for packing. Relationships and
 * content types are not kept as objects: the methods scan their XML part anew on each call and
 * edit its text at the positions the scan reports.
 */
#include "platform/office/OoxmlPackage.h"

#include "platform/office/OfficeError.h"
#include "platform/office/XmlScan.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace zarp::platform::office {

namespace {

const QString kContentTypes = QStringLiteral("[Content_Types].xml");

// Throws, so the checks in load() need no return of their own.
[[noreturn]] void unreadable(const QString& path, const QString& why)
{
    throw OfficeError(OfficeError::Reason::Unreadable, 75,
                      QStringLiteral("The file \"%1\" cannot be opened as an Office document: %2").arg(path, why));
}

// Keeps the trailing slash: "xl/workbook.xml" gives "xl/" and a part at the top gives "". Folder
// and name can therefore be joined without a case for the top level.
QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// Resolves a relative target against a folder, inside the package only.
QString resolveTarget(const QString& folder, const QString& target)
{
    // A leading slash means the package root, and the folder is then ignored.
    QString path = target.startsWith(u'/') ? target.mid(1) : folder + target;
    QStringList out;
    for (const QString& piece : path.split(u'/')) {
        if (piece.isEmpty() || piece == u".")
            continue;
        // From "xl/worksheets/", "../drawings/drawing1.xml" becomes "xl/drawings/drawing1.xml". At
        // the root a further ".." is dropped, so the result never climbs out of the package.
        if (piece == u"..") {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out << piece;
    }
    return out.join(u'/');
}

}  // namespace

OoxmlPackage OoxmlPackage::load(const QString& path, const PackageLimits& limits)
{
    // The archive is read from memory: a damaged directory has the ZIP
    // reader ask for the bytes of its entries' fields one by one past the
    // end, which from a file costs a system call each (seconds for a
    // document of a kilobyte).
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        unreadable(path, QStringLiteral("it cannot be read"));
    // Checked before readAll() takes the whole file into memory. The same limit bounds the archive
    // here and the sum of the unpacked parts below.
    if (file.size() > limits.maxTotalBytes)
        unreadable(path, QStringLiteral("its parts are larger than allowed"));
    QBuffer archive;
    archive.setData(file.readAll());
    file.close();
    QuaZip zip(&archive);
    if (!zip.open(QuaZip::mdUnzip))
        unreadable(path, QStringLiteral("it is not a ZIP package"));
    const int count = zip.getEntriesCount();
    if (count < 0 || count > limits.maxParts)
        unreadable(path, QStringLiteral("it holds more than %1 parts").arg(limits.maxParts));
    OoxmlPackage package;
    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            unreadable(path, QStringLiteral("its directory is damaged"));
        // An entry that ends in a slash is a folder and holds no part.
        if (info.name.endsWith(u'/'))
            continue;
        // The declared size is checked first, the bytes that come out while
        // reading: a directory may lie.
        if (info.uncompressedSize > quint64(limits.maxPartBytes))
            unreadable(path, QStringLiteral("the part \"%1\" is larger than allowed").arg(info.name));
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly))
            unreadable(path, QStringLiteral("the part \"%1\" cannot be read").arg(info.name));
        QByteArray bytes;
        // Reading in pieces of 64 KiB lets the limits stop a part that unpacks to far more than it
        // declares, at most one piece past the limit.
        while (true) {
            const QByteArray chunk = in.read(64 * 1024);
            if (chunk.isEmpty())
                break;
            bytes += chunk;
            total += chunk.size();
            if (bytes.size() > limits.maxPartBytes)
                unreadable(path, QStringLiteral("the part \"%1\" is larger than allowed").arg(info.name));
            if (total > limits.maxTotalBytes)
                unreadable(path, QStringLiteral("its parts are larger than allowed"));
        }
        in.close();
        // read() returns nothing both at the end and on an error, and the checksum is compared
        // when the entry is closed. Damage is therefore looked for after close().
        if (in.getZipError() != UNZ_OK)
            unreadable(path, QStringLiteral("the part \"%1\" is damaged").arg(info.name));
        // Part names are kept without a leading slash, the form resolveTarget() and the constants
        // here use.
        QString name = info.name;
        while (name.startsWith(u'/'))
            name.remove(0, 1);
        // has() ignores case, so "xl/A.xml" and "xl/a.xml" count as the same part. Without this
        // check setData() would quietly replace the first with the second.
        if (package.has(name))
            unreadable(path, QStringLiteral("the part \"%1\" is stored twice").arg(name));
        package.setData(name, bytes);
    }
    // The loop ends in the same way after the last entry and on an error; the archive's error
    // state tells the two apart.
    if (zip.getZipError() != UNZ_OK)
        unreadable(path, QStringLiteral("the archive is damaged"));
    // The content type methods and zip() build on this part being there.
    if (!package.has(kContentTypes))
        unreadable(path, QStringLiteral("it has no content types"));
    return package;
}

// Returns the name as it was first stored, or "" for a part that is not there; setData() and
// remove() use the empty result as that sign.
QString OoxmlPackage::key(const QString& part) const
{
    // Part names compare without regard to case.
    return m_byLower.value(part.toLower());
}

bool OoxmlPackage::has(const QString& part) const
{
    return m_byLower.contains(part.toLower());
}

// A missing part gives empty bytes, just as an empty part does; has() tells them apart.
QByteArray OoxmlPackage::data(const QString& part) const
{
    return m_parts.value(key(part));
}

QString OoxmlPackage::text(const QString& part) const
{
    return xml::decode(data(part));
}

void OoxmlPackage::setData(const QString& part, const QByteArray& bytes)
{
    // An existing part keeps its first spelling and its place in the order, and just its bytes
    // change: writing "XL/Workbook.xml" replaces the content of "xl/workbook.xml".
    const QString stored = key(part);
    if (stored.isEmpty()) {
        m_order << part;
        m_byLower.insert(part.toLower(), part);
        m_parts.insert(part, bytes);
    } else {
        m_parts.insert(stored, bytes);
    }
}

void OoxmlPackage::setText(const QString& part, const QString& text)
{
    setData(part, xml::encode(text));
}

void OoxmlPackage::remove(const QString& part)
{
    const QString stored = key(part);
    if (stored.isEmpty())
        return;
    // The three members are cleared together. Relationships that lead to the part and its content
    // type entry stay; removeRelationshipsTo() and removeContentType() take those out.
    m_order.removeAll(stored);
    m_parts.remove(stored);
    m_byLower.remove(part.toLower());
}

QByteArray OoxmlPackage::zip() const
{
    QBuffer buffer;
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        throw OfficeError(OfficeError::Reason::NotWritten, 75, QStringLiteral("The document could not be packed."));
    QStringList order = m_order;
    // Readers look for the content types first.
    order.removeAll(key(kContentTypes));
    // key() gives the spelling under which the part was stored, which may differ in case from the
    // constant.
    order.prepend(key(kContentTypes));
    for (const QString& name : std::as_const(order)) {
        QuaZipFile out(&zip);
        QuaZipNewInfo info(name);
        // An entry described by its name alone carries no permissions, and a tool that applies
        // them when unpacking could create files nobody can read.
        info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const QByteArray& bytes = m_parts[name];
        if (!out.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION)
            || out.write(bytes) != bytes.size())
            throw OfficeError(OfficeError::Reason::NotWritten, 75, QStringLiteral("The document part \"%1\" could not be packed.").arg(name));
        out.close();
        // Compressed data still held back is written when the entry is closed, so a failure may
        // show only now.
        if (out.getZipError() != ZIP_OK)
            throw OfficeError(OfficeError::Reason::NotWritten, 75, QStringLiteral("The document part \"%1\" could not be packed.").arg(name));
    }
    // Closing writes the ZIP directory at the end of the archive; the buffer is complete only
    // after this.
    zip.close();
    if (zip.getZipError() != ZIP_OK)
        throw OfficeError(OfficeError::Reason::NotWritten, 75, QStringLiteral("The document could not be packed."));
    return buffer.data();
}

// "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels". An empty name stands
// for the package itself.
QString OoxmlPackage::relsName(const QString& part)
{
    if (part.isEmpty())
        return QStringLiteral("_rels/.rels");
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(folderOf(part).size()) + QStringLiteral(".rels");
}

QList<Relationship> OoxmlPackage::relationships(const QString& part) const
{
    QList<Relationship> out;
    const QString rels = relsName(part);
    if (!has(rels))
        return out;
    const QList<xml::Element> found = xml::scan(text(rels), [](const xml::Element& e) {
        return e.depth == 1 && e.localName == u"Relationship";
    }, rels);
    for (const xml::Element& e : found) {
        Relationship r;
        r.id = e.attribute(u"Id");
        r.type = e.attribute(u"Type");
        r.target = e.attribute(u"Target");
        r.external = e.attribute(u"TargetMode").compare(u"External", Qt::CaseInsensitive) == 0;
        // Targets are relative to the folder of the part they start from, not to the "_rels"
        // folder that holds them. An external target names no part, so targetPart stays empty.
        if (!r.external)
            r.targetPart = resolveTarget(folderOf(part), r.target);
        out << r;
    }
    return out;
}

QString OoxmlPackage::addRelationship(const QString& part, const QString& type, const QString& target)
{
    const QString rels = relsName(part);
    int next = 1;
    static const QRegularExpression numbered(QStringLiteral("^rId(\\d+)$"));
    // The new number is one above the highest in use, and gaps are not filled: "rId1", "rId7" and
    // "abc" lead to "rId8". Ids of another form are passed over, as they cannot equal the new one.
    for (const Relationship& r : relationships(part)) {
        const QRegularExpressionMatch m = numbered.match(r.id);
        if (m.hasMatch())
            next = std::max(next, m.captured(1).toInt() + 1);
    }
    const QString id = QStringLiteral("rId%1").arg(next);
    const QString element = QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"/>")
                                .arg(id, xml::escape(type), xml::escape(target));
    // The first relationship of a part creates its relationships part.
    if (!has(rels)) {
        setText(rels, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">%1</Relationships>")
                          .arg(element));
        return id;
    }
    QString t = text(rels);
    const auto root = xml::first(t, [](const xml::Element& e) { return e.depth == 0; }, rels);
    // contentEnd equals tagEnd for an empty pair of tags too; a self-closing tag is one whose
    // element also ends there. It has no place for a child, so its "/>" is cut off, ">" is put in
    // its stead, and a closing tag with the same prefix follows the new element.
    if (root->contentEnd == root->tagEnd && root->end == root->tagEnd) {
        // <Relationships .../> opened up
        const QString open = t.mid(root->start, root->tagEnd - root->start - 2) + u'>';
        t.replace(root->start, root->end - root->start, open + element + QStringLiteral("</%1>").arg(root->qualifiedName));
    } else {
        t.insert(root->contentEnd, element);
    }
    setText(rels, t);
    return id;
}

void OoxmlPackage::removeRelationshipsTo(const QString& part, const QString& targetPart)
{
    const QString rels = relsName(part);
    if (!has(rels))
        return;
    QString t = text(rels);
    const QString folder = folderOf(part);
    // The resolved targets are compared, so "../media/a.png" and "/xl/media/a.png" both match the
    // part "xl/media/a.png". External ones are left out, since their text may look like a part
    // name.
    QList<xml::Element> found = xml::scan(t, [&](const xml::Element& e) {
        return e.depth == 1 && e.localName == u"Relationship"
            && e.attribute(u"TargetMode").compare(u"External", Qt::CaseInsensitive) != 0
            && resolveTarget(folder, e.attribute(u"Target")).compare(targetPart, Qt::CaseInsensitive) == 0;
    }, rels);
    // Removed from the last to the first, so that the positions of those still to go stay valid.
    for (auto it = found.crbegin(); it != found.crend(); ++it)
        t.remove(it->start, it->end - it->start);
    // With nothing found, the part keeps its bytes as they are.
    if (!found.isEmpty())
        setText(rels, t);
}

// The counterpart of resolveTarget(): from "xl/worksheets/sheet1.xml" to
// "xl/drawings/drawing1.xml" the folder "xl" is common, one ".." leaves "worksheets", and the
// result is "../drawings/drawing1.xml".
QString OoxmlPackage::relativeTarget(const QString& fromPart, const QString& toPart)
{
    const QStringList from = folderOf(fromPart).split(u'/', Qt::SkipEmptyParts);
    const QStringList to = toPart.split(u'/');
    qsizetype common = 0;
    // The last piece of the target is its file name and is kept out of the comparison, so the
    // result always ends in it.
    while (common < from.size() && common < to.size() - 1 && from[common] == to[common])
        ++common;
    QStringList out;
    for (qsizetype i = common; i < from.size(); ++i)
        out << QStringLiteral("..");
    for (qsizetype i = common; i < to.size(); ++i)
        out << to[i];
    return out.join(u'/');
}

QString OoxmlPackage::contentType(const QString& part) const
{
    const QString types = text(kContentTypes);
    // The content types name parts with a leading slash, the package without one.
    const QString wanted = u'/' + part;
    const QString extension = QFileInfo(part).suffix();
    QString byDefault;
    QString byOverride;
    // The scan serves as a loop here: the function picks no element and leaves what it finds in
    // the two strings. An entry for the part itself goes before the default of its extension, and
    // without either the result is empty.
    xml::scan(types, [&](const xml::Element& e) {
        if (e.depth != 1)
            return false;
        if (e.localName == u"Override" && e.attribute(u"PartName").compare(wanted, Qt::CaseInsensitive) == 0)
            byOverride = e.attribute(u"ContentType");
        else if (e.localName == u"Default" && e.attribute(u"Extension").compare(extension, Qt::CaseInsensitive) == 0)
            byDefault = e.attribute(u"ContentType");
        return false;
    }, kContentTypes);
    return byOverride.isEmpty() ? byDefault : byOverride;
}

// Tells whether the part has an entry of its own, which contentType() does not show, since it also
// falls back on the extension.
bool OoxmlPackage::hasOverride(const QString& part) const
{
    const QString wanted = u'/' + part;
    return xml::first(text(kContentTypes), [&](const xml::Element& e) {
        return e.depth == 1 && e.localName == u"Override" && e.attribute(u"PartName").compare(wanted, Qt::CaseInsensitive) == 0;
    }, kContentTypes).has_value();
}

void OoxmlPackage::setContentType(const QString& part, const QString& type)
{
    QString types = text(kContentTypes);
    const QString wanted = u'/' + part;
    const auto existing = xml::first(types, [&](const xml::Element& e) {
        return e.depth == 1 && e.localName == u"Override" && e.attribute(u"PartName").compare(wanted, Qt::CaseInsensitive) == 0;
    }, kContentTypes);
    if (existing) {
        // Just the start tag is exchanged, so whatever follows it in the element stays.
        const QString tag = types.mid(existing->start, existing->tagEnd - existing->start);
        types.replace(existing->start, existing->tagEnd - existing->start, xml::withAttribute(tag, QStringLiteral("ContentType"), type));
    } else {
        const auto root = xml::first(types, [](const xml::Element& e) { return e.depth == 0; }, kContentTypes);
        // The new entry goes in at the end of the root's content, behind the entries already
        // there.
        types.insert(root->contentEnd, QStringLiteral("<Override PartName=\"%1\" ContentType=\"%2\"/>").arg(xml::escape(wanted), xml::escape(type)));
    }
    setText(kContentTypes, types);
}

void OoxmlPackage::removeContentType(const QString& part)
{
    QString types = text(kContentTypes);
    const QString wanted = u'/' + part;
    const auto existing = xml::first(types, [&](const xml::Element& e) {
        return e.depth == 1 && e.localName == u"Override" && e.attribute(u"PartName").compare(wanted, Qt::CaseInsensitive) == 0;
    }, kContentTypes);
    // Without an entry of its own the part has its type from its extension. That default is left
    // alone, since other parts may share it.
    if (!existing)
        return;
    types.remove(existing->start, existing->end - existing->start);
    setText(kContentTypes, types);
}

QString OoxmlPackage::freePartName(const QString& pattern) const
{
    // The first group takes as little as it can, so digits before the extension fall to the
    // second: "xl/worksheets/sheet3.xml" splits into "xl/worksheets/sheet", "3" and ".xml".
    static const QRegularExpression numbered(QStringLiteral("^(.*?)(\\d*)(\\.[^./]*)$"));
    const QRegularExpressionMatch m = numbered.match(pattern);
    const QString base = m.hasMatch() ? m.captured(1) : pattern;
    const QString extension = m.hasMatch() ? m.captured(3) : QString();
    // The number in the pattern is ignored and counting starts at 1: with sheet1 and sheet2
    // present the result is sheet3. The name is not reserved, so a second call before the part is
    // stored returns the same one.
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n) + extension;
        if (!has(candidate))
            return candidate;
    }
}

}  // namespace zarp::platform::office
