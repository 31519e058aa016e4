/*
 * Locates XML elements as character ranges in a text, so that callers can replace pieces and leave
 * the rest as it stands. scan walks the text with QXmlStreamReader and returns the elements a
 * predicate accepts; first narrows that to one. withAttribute edits a start tag cut out by such a
 * range, escape and unescape convert character data, and decode and encode go between bytes and
 * text. Ranges count characters of the decoded text, not bytes, and go stale once the text before
 * them is edited.
 */
#include "platform/office/XmlScan.h"

#include "platform/office/OfficeError.h"

#include <QXmlStreamReader>

namespace zarp::platform::office::xml {

// Compares local names, so "id" also finds r:id, and the first match wins. A missing attribute
// gives an empty string, which a following toInt reports as not ok.
QString Element::attribute(QStringView name) const
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == name)
            return a.value().toString();
    return {};
}

// Returns the prefix without its colon, or an empty string if there is none; callers that build
// tags add the colon.
QString Element::prefix() const
{
    const qsizetype colon = qualifiedName.indexOf(u':');
    return colon < 0 ? QString() : qualifiedName.left(colon);
}

namespace {

[[noreturn]] void unreadable(const QString& part, const QString& why)
{
    throw OfficeError(OfficeError::Reason::Unreadable, 75,
                      QStringLiteral("The document part \"%1\" cannot be read: %2").arg(part, why));
}

}  // namespace

// Returns the accepted elements in document order, and throws for malformed text instead of
// returning a partial list. want is called at the start tag, when end and contentEnd are not yet
// set, so it must not rely on them. The root has depth 0.
QList<Element> scan(const QString& text, const Want& want, const QString& part)
{
    QList<Element> found;
    // Open elements: the index into found of a kept one, or -1.
    QList<qsizetype> open;
    QList<Element> pending;  // the open elements' data, kept or not
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const qsizetype after = qsizetype(reader.characterOffset());
        switch (token) {
        case QXmlStreamReader::DTD:
            // Entity declarations are never expanded from outside input.
            unreadable(part, QStringLiteral("document type declarations are not accepted"));
        case QXmlStreamReader::StartElement: {
            Element e;
            e.qualifiedName = reader.qualifiedName().toString();
            e.localName = reader.name().toString();
            e.namespaceUri = reader.namespaceUri().toString();
            e.attributes = reader.attributes();
            e.depth = int(open.size());
            e.tagEnd = after;
            // The reader's offset after character data runs one character
            // ahead, so the tag's start is found from its end: attribute
            // values never hold a "<".
            e.start = text.lastIndexOf(u'<', after - 1);
            if (want(e)) {
                open.append(found.size());
                found.append(e);
            } else {
                open.append(-1);
            }
            pending.append(e);
            break;
        }
        case QXmlStreamReader::EndElement: {
            const qsizetype index = open.takeLast();
            const Element started = pending.takeLast();
            if (index >= 0) {
                Element& e = found[index];
                e.end = after;
                // The reader reports a self-closing tag as a start and an end at the same offset,
                // and its content range is then empty. For "<a>hi</a>" tagEnd is 3, contentEnd 5
                // and end 9.
                const bool empty = after == started.tagEnd && text.mid(after - 2, 2) == u"/>";
                e.contentEnd = empty ? e.tagEnd : text.lastIndexOf(u'<', after - 1);
            }
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError())
        unreadable(part, reader.errorString());
    return found;
}

// Stops accepting after the first match but still reads to the end, which is what fills in the
// match's end offsets. Malformed text behind the match therefore throws too.
std::optional<Element> first(const QString& text, const Want& want, const QString& part)
{
    bool taken = false;
    const QList<Element> all = scan(text, [&](const Element& e) {
        if (taken || !want(e))
            return false;
        taken = true;
        return true;
    }, part);
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}

// A carriage return is written as a reference because XML parsers turn a literal one into a line
// feed. Apostrophes stay, so an escaped value must go between double quotes, as withAttribute
// does.
QString escape(const QString& text)
{
    bool plain = true;
    for (const QChar c : text)
        plain = plain && c != u'&' && c != u'<' && c != u'>' && c != u'"' && c != u'\r';
    if (plain)
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        default: out += c;
        }
    }
    return out;
}

QString unescape(QStringView raw)
{
    if (!raw.contains(u'&'))
        return raw.toString();
    QString out;
    out.reserve(raw.size());
    // One pass, so a decoded "&" is not read again: "&amp;lt;" gives "&lt;". An "&" with no ";"
    // after it is copied with the rest of the text.
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'&') {
            out += raw[i];
            continue;
        }
        const qsizetype semi = raw.indexOf(u';', i);
        if (semi < 0) {
            out += raw.mid(i);
            break;
        }
        const QStringView name = raw.mid(i + 1, semi - i - 1);
        if (name == u"amp")
            out += u'&';
        else if (name == u"lt")
            out += u'<';
        else if (name == u"gt")
            out += u'>';
        else if (name == u"quot")
            out += u'"';
        else if (name == u"apos")
            out += u'\'';
        else if (name.startsWith(u'#')) {
            bool ok = false;
            // Codes above 0xFFFF need two UTF-16 units, which fromUcs4 produces.
            const uint code = name.startsWith(u"#x") ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            if (ok)
                out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        }
        i = semi;
    }
    return out;
}

// Replaces the attribute where it stands, or adds it at the end of the tag; nullopt or an empty
// value removes it. startTag must be a complete tag up to its ">".
QString withAttribute(const QString& startTag, const QString& qualifiedName, const std::optional<QString>& value)
{
    // The attribute as it stands: whitespace, the name, "=" between optional
    // whitespace, and a quoted value; its range runs from the whitespace on.
    const auto space = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    const qsizetype n = startTag.size();
    qsizetype start = -1;
    qsizetype end = -1;
    for (qsizetype at = startTag.indexOf(qualifiedName); at > 0 && start < 0; at = startTag.indexOf(qualifiedName, at + 1)) {
        // Whitespace must come before the name, so that "id" does not match inside sheetId or
        // r:id.
        if (!space(startTag[at - 1]))
            continue;
        qsizetype i = at + qualifiedName.size();
        while (i < n && space(startTag[i]))
            ++i;
        if (i >= n || startTag[i] != u'=')
            continue;
        ++i;
        while (i < n && space(startTag[i]))
            ++i;
        if (i >= n || (startTag[i] != u'"' && startTag[i] != u'\''))
            continue;
        const qsizetype close = startTag.indexOf(startTag[i], i + 1);
        if (close < 0)
            continue;
        // The range takes in the whitespace before the name, as the new text brings its own space
        // and a removal should leave no gap.
        start = at - 1;
        while (start > 0 && space(startTag[start - 1]))
            --start;
        end = close + 1;
    }
    QString tag = startTag;
    if (start >= 0)
        tag.remove(start, end - start);
    if (!value || value->isEmpty())
        return tag;
    const QString attr = QStringLiteral(" %1=\"%2\"").arg(qualifiedName, escape(*value));
    // A new attribute goes in front of the closing ">", or of "/>" in a self-closing tag.
    qsizetype at = start >= 0 ? start : tag.size() - 1;
    if (start < 0 && tag.endsWith(QLatin1String("/>")))
        at = tag.size() - 2;
    tag.insert(at, attr);
    return tag;
}

// Drops a leading byte order mark so that the text begins with the markup; encode does not put it
// back.
QString decode(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QByteArray encode(const QString& text)
{
    return text.toUtf8();
}

}  // namespace zarp::platform::office::xml
