/*
 * Serialises a DOM document to windows-1250 bytes, with numeric character references for
 * characters the code page lacks. The top-level loop passes each element to a writer that recurses
 * through its children and appends everything to one growing buffer. Text and names go through the
 * same append step, which looks up a table built on first use and shared by all later calls. A
 * character in element text that XML cannot carry stops the recursion, and the caller then gets an
 * empty result instead of a partial document.
 */
#include "reportlib/formats/iqs/IqsXmlEncoding.h"

#include <QDomDocument>
#include <QTextCodec>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace zarp::iqs {

namespace {

/// Byte of each UTF-16 unit in windows-1250, 0 where the code page has
/// none. Made once from the code page's 128 upper bytes.
const std::array<unsigned char, 65536>& byteOf()
{
    static const std::array<unsigned char, 65536> table = [] {
        // Zero means "no byte", so U+0000 itself, which the loop below skips, counts as not held.
        std::array<unsigned char, 65536> t{};
        for (int c = 1; c < 0x80; ++c)
            t[size_t(c)] = static_cast<unsigned char>(c);
        // Without the codec the table covers ASCII alone, and characters above it are written as
        // references.
        QTextCodec* codec = QTextCodec::codecForName("windows-1250");
        if (!codec)
            return t;
        // Decoding each upper byte and storing it under its character inverts the code page: byte
        // 0x80 decodes to U+20AC, so the entry at 0x20AC becomes 0x80.
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = char(b);
            const QString u = codec->toUnicode(&byte, 1);
            // Undefined bytes decode to the replacement character.
            if (u.size() == 1 && u[0] != QChar::ReplacementCharacter)
                t[u[0].unicode()] = static_cast<unsigned char>(b);
        }
        return t;
    }();
    return table;
}

// Pads to at least four hex digits, so code 0x1F gives "U+001F".
QString codeName(uint code) { return QStringLiteral("U+") + QString::number(code, 16).toUpper().rightJustified(4, u'0'); }

// Collects the output of one document. A failed append leaves what it has already written in the
// buffer, so the caller has to discard the buffer on false.
class Writer {
public:
    explicit Writer(QString* bad) : m_table(byteOf()), m_bad(bad) {}

    QByteArray out;

    /// Appends s in the code page; escape: s is text content.
    bool append(QStringView s, bool escape)
    {
        const char16_t* p = s.utf16();
        const qsizetype n = s.size();
        // Most texts are plain ASCII: copied in one go.
        qsizetype plain = 0;
        // The markup characters end the fast run even when escape is off; the loop below then
        // takes over at that position and decides how to write them.
        while (plain < n && p[plain] >= 0x20 && p[plain] < 0x80 && p[plain] != u'&' && p[plain] != u'<' && p[plain] != u'>')
            ++plain;
        if (plain > 0) {
            const qsizetype at = out.size();
            out.resize(at + plain);
            char* d = out.data() + at;
            for (qsizetype i = 0; i < plain; ++i)
                d[i] = char(p[i]);
        }
        for (qsizetype i = plain; i < n; ++i) {
            const char16_t c = p[i];
            if (c >= 0x20 && c < 0x80) {
                if (escape && (c == u'&' || c == u'<' || c == u'>'))
                    out.append(c == u'&' ? "&amp;" : c == u'<' ? "&lt;" : "&gt;");
                else
                    out.append(char(c));
                continue;
            }
            if (c == u'\t' || c == u'\n') {
                out.append(char(c));
                continue;
            }
            if (c == u'\r') {
                // A reader would turn a bare CR into a line feed.
                out.append(escape ? "&#13;" : "\r");
                continue;
            }
            uint code = c;
            // A surrogate pair is one character and needs one reference: D83D DE00 becomes
            // &#128512;. The extra step of i keeps the low half from being read again as a lone
            // surrogate, which would be refused.
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
                code = QChar::surrogateToUcs4(c, p[i + 1]);
                ++i;
            } else if (c < 0x20 || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
                if (m_bad)
                    *m_bad = codeName(code);
                return false;
            } else if (const unsigned char b = m_table[c]; b != 0) {
                out.append(char(b));
                continue;
            }
            // Reached by pairs and by characters without a byte in the table. The number is
            // decimal, so a Greek alpha (U+03B1) is written as &#945;.
            out.append("&#");
            out.append(QByteArray::number(code));
            out.append(';');
        }
        return true;
    }

    // Writes e and its subtree, ending with a line feed; depth sets the indentation. Children are
    // written in document order, and false from any level is passed straight up.
    bool element(const QDomElement& e, int depth)
    {
        indent(depth);
        out.append('<');
        // The reference is used again for the closing tag, after the recursion may have added
        // names to the map. That works because an unordered_map keeps its elements in place when
        // it rehashes; a container that moves them would leave it dangling.
        const QByteArray& tag = tagBytes(e);
        out.append(tag);
        QDomNode child = e.firstChild();
        if (child.isNull()) {
            out.append("/>\n");
            return true;
        }
        out.append('>');
        bool inner = false;  // child elements: each on a line of its own
        for (; !child.isNull(); child = child.nextSibling()) {
            if (child.isText()) {
                if (!append(child.nodeValue(), true))
                    return false;
            } else if (child.isElement()) {
                // Only the first child element needs this break, since each element ends its own
                // line.
                if (!inner)
                    out.append('\n');
                inner = true;
                if (!element(child.toElement(), depth + 1))
                    return false;
            }
        }
        // An element with text alone is closed on the same line, so no blanks or line feeds are
        // added to its value.
        if (inner)
            indent(depth);
        out.append("</");
        out.append(tag);
        out.append(">\n");
        return true;
    }

private:
    void indent(int depth)
    {
        static const QByteArray blanks(256, ' ');
        // Two blanks per level, taken from the fixed block in pieces: depth 130 needs 260 blanks,
        // appended as 256 and 4.
        for (int n = depth * 2; n > 0; n -= int(blanks.size()))
            out.append(blanks.constData(), std::min<qsizetype>(n, blanks.size()));
    }

    /// An element's name in the code page; the elements of one mapping row
    /// share their name's characters, so each row's name is encoded once.
    const QByteArray& tagBytes(const QDomElement& e)
    {
        const QString tag = e.tagName();
        auto it = m_tags.find(tag.constData());
        if (it == m_tags.end() || it->second.first != tag) {
            // The output buffer serves as scratch space: the name is encoded at its end, copied
            // out and cut off again, so the buffer's contents are unchanged afterwards.
            const qsizetype at = out.size();
            append(tag, false);
            QByteArray bytes = out.mid(at);
            out.truncate(at);
            it = m_tags.insert_or_assign(tag.constData(), std::make_pair(tag, bytes)).first;
        }
        return it->second.second;
    }

    // Keyed by the address of the name's characters, which avoids hashing the text. The stored
    // QString shares those characters and keeps them alive, so the address cannot be reused for
    // another name while the entry exists.
    std::unordered_map<const void*, std::pair<QString, QByteArray>> m_tags;
    const std::array<unsigned char, 65536>& m_table;
    QString* m_bad;
};

}  // namespace

bool IqsXmlEncoding::holds(QChar c) { return c.unicode() != 0 && byteOf()[c.unicode()] != 0; }

// Returns the whole document as bytes. If an element fails, the result is empty and bad, unless
// null, holds the character's code in the form "U+001F".
QByteArray IqsXmlEncoding::write(const QDomDocument& doc, QString* bad)
{
    Writer w(bad);
    w.out.reserve(1 << 20);
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // Qt's DOM keeps the XML declaration as a processing instruction, so it is written here,
        // unescaped to preserve its data as it stands. Other top-level nodes, such as comments,
        // are passed over.
        if (n.isProcessingInstruction()) {
            const QDomProcessingInstruction pi = n.toProcessingInstruction();
            w.out.append("<?");
            w.append(pi.target(), false);
            w.out.append(' ');
            w.append(pi.data(), false);
            w.out.append("?>\n");
        } else if (n.isElement() && !w.element(n.toElement(), 0)) {
            return {};
        }
    }
    return w.out;
}

}  // namespace zarp::iqs
