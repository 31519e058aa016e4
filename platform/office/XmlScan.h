#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamAttributes>

#include <functional>
#include <optional>

namespace zarp::platform::office::xml {

/// An element of a part's text with the character ranges it covers, so that
/// a change replaces exactly that range and leaves the rest of the part as it
/// was.
struct Element {
    QString qualifiedName;
    QString localName;
    QString namespaceUri;
    QXmlStreamAttributes attributes;
    int depth = 0;            ///< 0 for the root
    qsizetype start = 0;      ///< the "<" of the start tag
    qsizetype tagEnd = 0;     ///< just behind the start tag
    qsizetype contentEnd = 0; ///< the "<" of the end tag (tagEnd for an empty element)
    qsizetype end = 0;        ///< just behind the element

    QString attribute(QStringView localName) const;
    QString prefix() const;
};

/// Start-element test of a scan: true keeps the element.
using Want = std::function<bool(const Element&)>;

/// The elements of text that want keeps, in document order, with their
/// ranges. A DTD, or text that is not well-formed XML, throws OfficeError
/// (Unreadable) naming part.
QList<Element> scan(const QString& text, const Want& want, const QString& part);

/// The first kept element, or nothing.
std::optional<Element> first(const QString& text, const Want& want, const QString& part);

/// Text escaped for element content and double-quoted attribute values.
QString escape(const QString& text);

/// Raw element content with its character and entity references resolved.
QString unescape(QStringView raw);

/// The start tag (from "<" to ">") with the attribute qualifiedName set to
/// value, or removed when value is empty; every other byte of the tag stays.
QString withAttribute(const QString& startTag, const QString& qualifiedName, const std::optional<QString>& value);

/// The texts of a part (UTF-8, a BOM dropped) and back.
QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);

}  // namespace zarp::platform::office::xml
