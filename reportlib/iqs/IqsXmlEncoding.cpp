/*
 * Turns XML text into windows-1250 bytes in a single pass. Both encode and holds look characters
 * up in one table from UTF-16 unit to byte, built on first use. encode writes a unit that has a
 * byte as that byte and any other permitted character as a numeric reference, and it gives up with
 * an empty result at the first character XML cannot carry.
 */
#include "reportlib/iqs/IqsXmlEncoding.h"

#include <QTextCodec>

#include <array>

namespace zarp::iqs {

namespace {

/// Byte of each UTF-16 unit in windows-1250, 0 where the code page has
/// none. Made once from the code page's 128 upper bytes.
const std::array<unsigned char, 65536>& byteOf()
{
    static const std::array<unsigned char, 65536> table = [] {
        std::array<unsigned char, 65536> t{};
        // Starts at 1 because 0 in the table means that there is no byte.
        for (int c = 1; c < 0x80; ++c)
            t[size_t(c)] = static_cast<unsigned char>(c);
        QTextCodec* codec = QTextCodec::codecForName("windows-1250");
        // Without the codec only ASCII has bytes, and encode writes everything above it as
        // references.
        if (!codec)
            return t;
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

// Pads to four digits: 1 becomes U+0001.
QString codeName(uint code) { return QStringLiteral("U+") + QString::number(code, 16).toUpper().rightJustified(4, u'0'); }

}  // namespace

bool IqsXmlEncoding::holds(QChar c) { return c.unicode() != 0 && byteOf()[c.unicode()] != 0; }

QByteArray IqsXmlEncoding::encode(const QString& xml, QString* bad)
{
    const auto& table = byteOf();
    QByteArray out;
    out.reserve(xml.size() + xml.size() / 16);
    const char16_t* p = reinterpret_cast<const char16_t*>(xml.constData());
    const qsizetype n = xml.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x20 && c < 0x80) {
            out.append(char(c));
            continue;
        }
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            out.append(char(c));
            continue;
        }
        uint code = c;
        // A surrogate pair is one character and gives one reference: D83D DE00 becomes 128512. The
        // extra step skips the low half.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            code = QChar::surrogateToUcs4(c, p[i + 1]);
            ++i;
        } else if (c < 0x20 || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            // A high surrogate at the very end of the text also lands here, as it has no partner.
            if (bad)
                *bad = codeName(code);
            return {};
        } else if (const unsigned char b = table[c]; b != 0) {
            out.append(char(b));
            continue;
        }
        out.append("&#");
        out.append(QByteArray::number(code));
        out.append(';');
    }
    return out;
}

}  // namespace zarp::iqs
