/*
 * Counts in a single forward pass, over bytes or over UTF-16 units as the document's encoding
 * asks. Each "<" leads either past a whole comment or CDATA section or through a tag to its ">".
 * Markup left open runs to the end of the input, so the pass ends without an error.
 */
#include "platform/text/XmlBounds.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <string>

namespace zarp::platform::XmlBounds {

namespace {

template <typename Unit>
bool startsAt(const Unit* p, qsizetype n, qsizetype i, const char* what)
{
    for (qsizetype k = 0; what[k]; ++k)
        if (i + k >= n || p[i + k] != Unit(what[k]))
            return false;
    return true;
}

// Position just behind the first `end` at or after from, or n.
template <typename Unit>
qsizetype skipPast(const Unit* p, qsizetype n, qsizetype from, const char* end)
{
    for (qsizetype i = from; i < n; ++i)
        if (p[i] == Unit(end[0]) && startsAt(p, n, i, end))
            return i + qsizetype(std::char_traits<char>::length(end));
    return n;
}

template <typename Unit>
int mostIn(const Unit* p, qsizetype n)
{
    int most = 0;
    for (qsizetype i = 0; i < n;) {
        if (p[i] != Unit('<')) {
            ++i;
            continue;
        }
        // The search starts behind the opening four characters, so the dashes of "<!-->" do not
        // also close it.
        if (startsAt(p, n, i, "<!--")) {
            i = skipPast(p, n, i + 4, "-->");
            continue;
        }
        if (startsAt(p, n, i, "<![CDATA[")) {
            i = skipPast(p, n, i + 9, "]]>");
            continue;
        }
        int count = 0;
        // Holds the quote that opened the value, as only the same one closes it: <a x="1=2" y='>'>
        // counts 2.
        Unit quote = 0;
        for (++i; i < n; ++i) {
            const Unit c = p[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == Unit('"') || c == Unit('\'')) {
                quote = c;
            } else if (c == Unit('=')) {
                ++count;
            } else if (c == Unit('>')) {
                ++i;
                break;
            }
        }
        // Reached also by a tag the input cuts off, whose count still matters.
        most = std::max(most, count);
    }
    return most;
}

}  // namespace

int mostAttributes(QByteArrayView xml)
{
    const auto encoding = QStringConverter::encodingForData(xml, u'<');
    if (encoding && *encoding != QStringConverter::Utf8 && *encoding != QStringConverter::Latin1) {
        QStringDecoder decode(*encoding);
        const QString text = decode(xml);
        return mostIn(reinterpret_cast<const char16_t*>(text.constData()), text.size());
    }
    return mostIn(xml.data(), xml.size());
}

}  // namespace zarp::platform::XmlBounds
