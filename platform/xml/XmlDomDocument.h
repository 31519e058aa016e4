#pragma once

#include "platform/com/ComObject.h"

#include <QDomDocument>
#include <QDomElement>

#include <memory>

namespace zarp::platform {

/// The system's XML document as a component object ("MSXML2.DOMDocument"):
/// what a host needs to make a document, hand it to a control that fills
/// it, and store it. Elements are objects of their own (XmlDomElement) that
/// share the document's tree.
class XmlDomDocument : public com::ComObject {
    Q_OBJECT
public:
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override;
    XmlDomDocument();

    /// The tree itself (a handle: elements added through it are the document's).
    QDomDocument dom() const { return m_dom; }

    /// A new element of that name, not yet placed in the tree.
    vb::Variant::ObjectRef createElement(const QString& tagName);
    /// Places an element made by this document as its document element.
    vb::Variant::ObjectRef appendChild(const vb::Variant::ObjectRef& newChild);
    /// The document element, or Nothing.
    vb::Variant::ObjectRef documentElement();
    /// The document as text, without declaration and indentation.
    QString xml() const;
    /// Stores the document in UTF-8, without declaration and indentation;
    /// the old file stays when the write fails.
    void save(const vb::Variant& destination);

private:
    QDomDocument m_dom;
};

/// One element of an XmlDomDocument.
class XmlDomElement : public com::ComObject {
    Q_OBJECT
public:
    static const com::ClassInfo& staticClassInfo();
    const com::ClassInfo& classInfo() const override;
    explicit XmlDomElement(QDomElement element);

    QDomElement element() const { return m_element; }

    QString nodeName() const { return m_element.tagName(); }
    /// The text of the element and all its descendants.
    QString text() const { return m_element.text(); }
    QString xml() const;
    vb::Variant::ObjectRef appendChild(const vb::Variant::ObjectRef& newChild);

private:
    QDomElement m_element;
};

}  // namespace zarp::platform
