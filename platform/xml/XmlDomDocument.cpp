/*
 * Puts Qt's DOM tree behind two component classes, a document and its elements, whose members are
 * listed by name in the tables of staticClassInfo(). Elements travel as object references: wrap()
 * puts a QDomElement into a new object, and elementOf() takes it out again and checks its owner.
 * QDom classes are handles to shared nodes, so a change through one object shows through the
 * others. An element starts outside the tree, is placed by an appendChild and then goes out with
 * the rest in save.
 */
#include "platform/xml/XmlDomDocument.h"

#include "platform/com/MemberRows.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/PathHelper.h"

#include <QTextStream>

namespace zarp::platform {

namespace {
using com::byVal;
using vb::Variant;

const QUuid kClsidDocument = QUuid::fromString(u"{2E043044-0B49-49FA-83B3-FA4698E512E4}");
const QUuid kIidDocument = QUuid::fromString(u"{1366EE66-09F7-4941-8F3D-2AF76AC96C94}");
const QUuid kClsidElement = QUuid::fromString(u"{FD57C40A-F737-4813-A444-C57C19C1FB9C}");
const QUuid kIidElement = QUuid::fromString(u"{C494B795-8E02-4009-894A-FB60F9E0406D}");

/// The element behind an argument; an object of another kind or of another
/// document is refused as the system's document refuses it.
QDomElement elementOf(const Variant::ObjectRef& o, const QDomDocument& owner, const com::ComObject& caller)
{
    // The cast gives null for an empty reference as well as for an object of another class. QDom
    // compares documents by their shared node and not by content, so two documents with equal text
    // still count as different owners.
    const auto* e = dynamic_cast<const XmlDomElement*>(o.get());
    if (!e || e->element().ownerDocument() != owner)
        throw com::ComError(com::hr::E_FAIL, QStringLiteral("The node is not an element of this document."),
                            caller.classInfo().progId, caller.classInfo().iid);
    return e->element();
}

// A null element becomes an empty reference, VB's Nothing. Each call makes a new object, so two
// references to the same element can differ; compare the elements inside them instead.
Variant::ObjectRef wrap(const QDomElement& e)
{
    if (e.isNull())
        return {};
    return std::make_shared<XmlDomElement>(e);
}
}  // namespace

const com::ClassInfo& XmlDomDocument::staticClassInfo()
{
    // The info below stores a pointer to this table, so the table must be static too and be built
    // first.
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        return com::MemberTable::fromRows({
            rows.method<&XmlDomDocument::createElement>("createElement", 1, byVal("tagName")),
            rows.method<&XmlDomDocument::appendChild>("appendChild", 2, byVal("newChild")),
            rows.property<&XmlDomDocument::documentElement>("documentElement", 3),
            rows.property<&XmlDomDocument::xml>("xml", 4),
            rows.method<&XmlDomDocument::save>("save", 5, byVal("destination")),
        });
    }();
    static const com::ClassInfo info{QStringLiteral("DOMDocument"),
                                     QStringLiteral("MSXML2.DOMDocument.6.0"),
                                     QStringLiteral("MSXML2.DOMDocument"),
                                     QStringLiteral("XML DOM Document"),
                                     kClsidDocument,
                                     kIidDocument,
                                     QUuid(),
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<XmlDomDocument>()); }};
    return info;
}

XmlDomDocument::XmlDomDocument() = default;

const com::ClassInfo& XmlDomDocument::classInfo() const { return staticClassInfo(); }

Variant::ObjectRef XmlDomDocument::createElement(const QString& tagName)
{
    // QDom answers a name it refuses with a null element; how strict it is depends on
    // QDomImplementation's invalid data policy.
    const QDomElement e = m_dom.createElement(tagName);
    if (e.isNull())
        fail(QStringLiteral("This name may not be used for an element: ") + tagName);
    return wrap(e);
}

Variant::ObjectRef XmlDomDocument::appendChild(const Variant::ObjectRef& newChild)
{
    const QDomElement e = elementOf(newChild, m_dom, *this);
    // The owner check has already run, so a foreign element is reported as such even when a root
    // exists. This test also refuses the present root if it is appended a second time.
    if (!m_dom.documentElement().isNull())
        fail(QStringLiteral("Only one top level element is allowed in an XML document."));
    m_dom.appendChild(e);
    // The caller gets its own reference back, not a new wrapper around the same node.
    return newChild;
}

Variant::ObjectRef XmlDomDocument::documentElement() { return wrap(m_dom.documentElement()); }

// An indent of -1 adds no white space at all; 0 would still put line breaks between elements.
QString XmlDomDocument::xml() const { return m_dom.toString(-1); }

void XmlDomDocument::save(const Variant& destination)
{
    // Only the path used for writing has its separators converted; the error message shows the
    // destination as the caller wrote it.
    const QString path = PathHelper::toSlashes(destination.toString());
    if (path.isEmpty() || !AtomicFile::write(path, m_dom.toByteArray(-1)))
        fail(QStringLiteral("Cannot write the file ") + destination.toString());
}

const com::ClassInfo& XmlDomElement::staticClassInfo()
{
    // The numbers belong to this class alone: appendChild is 2 on the document and 4 here.
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        return com::MemberTable::fromRows({
            rows.property<&XmlDomElement::nodeName>("nodeName", 1),
            rows.property<&XmlDomElement::text>("text", 2),
            rows.property<&XmlDomElement::xml>("xml", 3),
            rows.method<&XmlDomElement::appendChild>("appendChild", 4, byVal("newChild")),
        });
    }();
    // Made by a document only.
    static const com::ClassInfo info{QStringLiteral("IXMLDOMElement"), QString(), QString(), QStringLiteral("XML DOM Element"),
                                     kClsidElement, kIidElement, QUuid(), &table, nullptr};
    return info;
}

// Moving the QDomElement moves a handle, so this object works on the document's own node and not
// on a copy.
XmlDomElement::XmlDomElement(QDomElement element) : m_element(std::move(element)) {}

const com::ClassInfo& XmlDomElement::classInfo() const { return staticClassInfo(); }

QString XmlDomElement::xml() const
{
    // QDomElement has no toString of its own, so it is saved through a text stream into the
    // string.
    QString s;
    QTextStream out(&s);
    m_element.save(out, -1);
    return s;
}

Variant::ObjectRef XmlDomElement::appendChild(const Variant::ObjectRef& newChild)
{
    // The owner comes from this element, so no reference to the document object is needed. QDom
    // moves a child that already has a parent, so an element never stands in two places.
    m_element.appendChild(elementOf(newChild, m_element.ownerDocument(), *this));
    return newChild;
}

}  // namespace zarp::platform
