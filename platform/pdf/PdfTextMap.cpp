#include "platform/pdf/PdfTextMap.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QMutex>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtEndian>

#include <map>
#include <utility>

namespace zarp::pdf {

namespace {

/// The PostScript name of a face (name 6 of its "name" table), as the
/// writer names the embedded font.
QByteArray postscriptName(const QRawFont& font)
{
    const QByteArray table = font.fontTable("name");
    if (table.size() < 6)
        return {};
    const auto* d = reinterpret_cast<const uchar*>(table.constData());
    const int count = qFromBigEndian<quint16>(d + 2);
    const int strings = qFromBigEndian<quint16>(d + 4);
    QByteArray mac;
    for (int i = 0; i < count && 6 + (i + 1) * 12 <= table.size(); ++i) {
        const uchar* r = d + 6 + i * 12;
        const int platform = qFromBigEndian<quint16>(r);
        const int name = qFromBigEndian<quint16>(r + 6);
        const int length = qFromBigEndian<quint16>(r + 8);
        const int offset = strings + qFromBigEndian<quint16>(r + 10);
        if (name != 6 || offset + length > table.size())
            continue;
        if (platform == 3 || platform == 0) {
            QString s;
            for (int k = 0; k + 1 < length; k += 2)
                s += QChar(qFromBigEndian<quint16>(d + offset + k));
            return s.toLatin1().replace(' ', '_');
        }
        if (platform == 1 && mac.isEmpty())
            mac = table.mid(offset, length).replace(' ', '_');
    }
    return mac;
}

QByteArray hex4(uint v) { return QByteArray::number(v, 16).rightJustified(4, '0').toUpper(); }

/// hex4(v) appended to out, without a text of its own.
void appendHex4(QByteArray& out, uint v)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    if (v > 0xFFFF) {
        out += hex4(v);
        return;
    }
    const char digits[4] = {kDigits[(v >> 12) & 15], kDigits[(v >> 8) & 15], kDigits[(v >> 4) & 15], kDigits[v & 15]};
    out.append(digits, 4);
}

/// The character's UTF-16 units in hex4, appended to out.
void appendUtf16Hex(QByteArray& out, char32_t c)
{
    // A character of one unit, nearly every one, is that unit.
    if (c < 0xD800 || (c >= 0xE000 && c <= 0xFFFF)) {
        appendHex4(out, uint(c));
        return;
    }
    for (const QChar u : QString::fromUcs4(&c, 1))
        appendHex4(out, u.unicode());
}

char32_t fromUtf16Hex(QByteArrayView hex)
{
    if (hex.size() >= 4 && hex.size() < 8) {
        const char16_t unit = char16_t(hex.first(4).toUInt(nullptr, 16));
        if (!QChar::isSurrogate(unit))
            return unit;
    }
    QString s;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        s += QChar(char16_t(hex.sliced(i, 4).toUInt(nullptr, 16)));
    const QList<uint> ucs = s.toUcs4();
    return ucs.size() == 1 ? char32_t(ucs.first()) : 0;
}

/// The objects' places in a file from its cross-reference table, as the
/// writer writes it: one section from object 0, entries of 20 bytes.
class ObjectPlaces {
public:
    explicit ObjectPlaces(const QByteArray& pdf) : m_pdf(pdf)
    {
        const qsizetype start = pdf.lastIndexOf("startxref");
        if (start < 0)
            return;
        const QByteArrayView tail = QByteArrayView(pdf).sliced(start + 9).trimmed();
        const qsizetype end = tail.indexOf('\n');
        const qsizetype at = (end < 0 ? tail : tail.first(end)).trimmed().toLongLong();
        if (at <= 0 || at >= pdf.size() || !QByteArrayView(pdf).sliced(at).startsWith("xref"))
            return;
        const qsizetype line = pdf.indexOf('\n', at);
        const qsizetype next = line < 0 ? -1 : pdf.indexOf('\n', line + 1);
        if (next < 0)
            return;
        const QByteArrayView section = QByteArrayView(pdf).sliced(line + 1, next - line - 1).trimmed();
        if (!section.startsWith("0 "))
            return;
        bool ok = false;
        const qsizetype count = section.sliced(2).toLongLong(&ok);
        if (ok && count > 0 && next + 1 + 20 * count <= pdf.size()) {
            m_entries = next + 1;
            m_count = count;
        }
    }
    /// Where "n 0 obj" starts; -1 when the table does not say so.
    qsizetype of(int n) const
    {
        if (n <= 0 || n >= m_count)
            return -1;
        const QByteArrayView entry = QByteArrayView(m_pdf).sliced(m_entries + 20 * qsizetype(n), 20);
        bool ok = false;
        const qsizetype at = entry.first(10).toLongLong(&ok);
        const QByteArray head = QByteArray::number(n) + " 0 obj";
        if (!ok || entry.at(17) != 'n' || at < 0 || at + head.size() > m_pdf.size() || !QByteArrayView(m_pdf).sliced(at).startsWith(head))
            return -1;
        return at;
    }

private:
    const QByteArray& m_pdf;
    qsizetype m_entries = -1;
    qsizetype m_count = 0;
};

/// The tokens of a character map a reader of its blocks needs: hex codes,
/// array brackets and the block keywords; everything else is skipped.
class MapTokens {
public:
    enum class Kind { End, Hex, Open, Close, BeginRange, EndRange, BeginChar, EndChar };
    explicit MapTokens(QByteArrayView map) : m_map(map) {}
    /// The next token; for Hex, hex() holds its digits.
    Kind next()
    {
        static constexpr std::pair<QByteArrayView, Kind> kKeywords[] = {{"beginbfrange", Kind::BeginRange},
                                                                        {"endbfrange", Kind::EndRange},
                                                                        {"beginbfchar", Kind::BeginChar},
                                                                        {"endbfchar", Kind::EndChar}};
        const qsizetype n = m_map.size();
        while (m_at < n) {
            const char c = m_map[m_at];
            if (c == '<') {
                qsizetype end = m_at + 1;
                while (end < n && isHexDigit(m_map[end]))
                    ++end;
                if (end > m_at + 1 && end < n && m_map[end] == '>') {
                    m_hex = m_map.sliced(m_at + 1, end - m_at - 1);
                    m_at = end + 1;
                    return Kind::Hex;
                }
            } else if (c == '[' || c == ']') {
                ++m_at;
                return c == '[' ? Kind::Open : Kind::Close;
            } else if (c == 'b' || c == 'e') {
                for (const auto& [word, kind] : kKeywords) {
                    if (m_map.sliced(m_at).startsWith(word)) {
                        m_at += word.size();
                        return kind;
                    }
                }
            }
            ++m_at;
        }
        return Kind::End;
    }
    QByteArrayView hex() const { return m_hex; }

private:
    static bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    QByteArrayView m_map;
    qsizetype m_at = 0;
    QByteArrayView m_hex;
};

/// The glyph-to-character entries of a character map; codes of more than
/// one character are left out (they are kept as they are by nobody: the
/// writer never makes them for single glyphs).
std::map<uint, char32_t> readMap(QByteArrayView cmap)
{
    using Kind = MapTokens::Kind;
    std::map<uint, char32_t> out;
    enum class Block { None, Range, Char } block = Block::None;
    // The hex codes of the entry being read: at most three.
    std::array<QByteArrayView, 3> pending;
    qsizetype pendingCount = 0;
    bool inArray = false;
    uint arrayCode = 0;
    MapTokens tokens(cmap);
    for (Kind kind = tokens.next(); kind != Kind::End; kind = tokens.next()) {
        switch (kind) {
        case Kind::BeginRange:
            block = Block::Range;
            pendingCount = 0;
            break;
        case Kind::BeginChar:
            block = Block::Char;
            pendingCount = 0;
            break;
        case Kind::EndRange:
        case Kind::EndChar:
            block = Block::None;
            break;
        case Kind::Open:
            inArray = pendingCount == 2;
            if (inArray)
                arrayCode = pending[0].toUInt(nullptr, 16);
            break;
        case Kind::Close:
            inArray = false;
            pendingCount = 0;
            break;
        case Kind::Hex:
            if (block == Block::Range) {
                if (inArray) {
                    out[arrayCode++] = fromUtf16Hex(tokens.hex());
                    break;
                }
                pending[size_t(pendingCount++)] = tokens.hex();
                if (pendingCount == 3) {
                    const uint first = pending[0].toUInt(nullptr, 16), last = pending[1].toUInt(nullptr, 16);
                    const char32_t base = fromUtf16Hex(pending[2]);
                    for (uint code = first; code <= last && code - first < 0x10000 && base; ++code)
                        out[code] = base + (code - first);
                    pendingCount = 0;
                }
            } else if (block == Block::Char) {
                pending[size_t(pendingCount++)] = tokens.hex();
                if (pendingCount == 2) {
                    out[pending[0].toUInt(nullptr, 16)] = fromUtf16Hex(pending[1]);
                    pendingCount = 0;
                }
            }
            break;
        case Kind::End:
            break;
        }
    }
    out.erase(0);
    return out;
}

QByteArray writeMap(const std::map<uint, char32_t>& entries)
{
    QByteArray s = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    QByteArray block;
    auto it = entries.begin();
    while (it != entries.end()) {
        block.clear();
        int n = 0;
        for (; it != entries.end() && n < 100; ++it) {
            if (!it->second)
                continue;
            block += '<';
            appendHex4(block, it->first);
            block += "> <";
            appendUtf16Hex(block, it->second);
            block += ">\n";
            ++n;
        }
        if (n > 0)
            s += QByteArray::number(n) + " beginbfchar\n" + block + "endbfchar\n";
    }
    s += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return s;
}

}  // namespace

void PdfTextMap::drawn(const QFont& font, const QString& text)
{
    // Only this adds fonts: the sets found last stay valid until another
    // font is added, and then they are looked up anew. Texts take turns
    // between a few fonts: those are compared before the font is hashed.
    // Sets shared with a copy are not written through the noted ones.
    if (!m_drawn.isDetached())
        m_recent.clear();
    Drawn* found = nullptr;
    if (Drawn* const* known = m_recent.find(font)) {
        found = *known;
    } else {
        auto it = m_drawn.find(font);
        if (it == m_drawn.end()) {
            it = m_drawn.insert(font, Drawn{});
            m_recent.clear();
        }
        found = &it.value();
        m_recent.note(font, found);
    }
    Drawn& chars = *found;
    // Nearly every text is Latin-1: its characters are gathered as bits and
    // joined with the font's at the end. The characters as code points, a
    // broken surrogate pair as the replacement character.
    std::array<quint64, 4> latin{};
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = units[i];
        if (c < 256) {
            latin[c >> 6] |= quint64(1) << (c & 63);
            continue;
        }
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
                c = QChar::surrogateToUcs4(char16_t(c), units[++i]);
            else
                c = QChar::ReplacementCharacter;
        }
        chars.others.insert(c);
    }
    for (size_t w = 0; w < latin.size(); ++w)
        chars.latin[w] |= latin[w];
}

namespace {

/// A glyph a character is drawn with in a font, and the face it comes
/// from, by the name the writer gives that face.
struct DrawnGlyph {
    QByteArray face;
    QRawFont raw;
    quint32 glyph = 0;
};
using DrawnGlyphList = QList<DrawnGlyph>;

/// What each character of each font was drawn with, kept for the next file:
/// every document of a session draws the same few fonts, and finding a
/// character's glyph and face costs a text layout. Emptied when the
/// application's fonts change (a face added can take over a character).
class DrawnGlyphs {
public:
    DrawnGlyphList of(const QFont& font, char32_t c)
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_watching && qGuiApp) {
            QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [this] {
                const QMutexLocker relock(&m_mutex);
                m_glyphs.clear();
                m_size = 0;
            });
            m_watching = true;
        }
        QHash<char32_t, DrawnGlyphList>& chars = m_glyphs[font];
        if (const auto it = chars.constFind(c); it != chars.cend())
            return it.value();
        if (m_size >= kMaxGlyphs) {
            m_glyphs.clear();
            m_size = 0;
            return layOut(font, c);
        }
        ++m_size;
        return chars.insert(c, layOut(font, c)).value();
    }

private:
    static constexpr qsizetype kMaxGlyphs = 200000;

    /// The runs of one glyph the text layout draws the character with.
    static DrawnGlyphList layOut(const QFont& font, char32_t c)
    {
        QTextLayout layout(QString::fromUcs4(&c, 1), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        DrawnGlyphList out;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            if (glyphs.size() != 1)
                continue;
            const QByteArray name = postscriptName(run.rawFont());
            if (!name.isEmpty())
                out.append(DrawnGlyph{name, run.rawFont(), glyphs.first()});
        }
        return out;
    }

    QMutex m_mutex;
    bool m_watching = false;
    QHash<QFont, QHash<char32_t, DrawnGlyphList>> m_glyphs;
    qsizetype m_size = 0;
};

DrawnGlyphs& drawnGlyphs()
{
    static DrawnGlyphs glyphs;
    return glyphs;
}

}  // namespace

QList<PdfTextMap::Object> PdfTextMap::corrected(const QByteArray& pdf) const
{
    // Which character was drawn with which glyph of which face, the faces
    // by the name the writer gives them.
    struct Face {
        QRawFont raw;
        QHash<quint32, char32_t> drawnWith;
        QSet<char32_t> drawn;
    };
    QHash<QByteArray, Face> faces;
    for (auto f = m_drawn.cbegin(); f != m_drawn.cend(); ++f) {
        QList<char32_t> chars(f.value().others.cbegin(), f.value().others.cend());
        for (char32_t c = 0; c < 256; ++c)
            if ((f.value().latin[c >> 6] >> (c & 63)) & 1)
                chars.append(c);
        for (const char32_t c : chars) {
            for (const DrawnGlyph& g : drawnGlyphs().of(f.key(), c)) {
                Face& face = faces[g.face];
                if (!face.raw.isValid())
                    face.raw = g.raw;
                face.drawnWith.insert(g.glyph, c);
                face.drawn.insert(c);
            }
        }
    }
    QList<Object> out;
    if (faces.isEmpty())
        return out;
    // Each character map is named by a font dictionary: found by its key
    // and read from the dictionary's font name on, not by a pattern over the
    // whole file.
    static const QRegularExpression fontRe(QStringLiteral("^/BaseFont\\s*/(?:[A-Z]{6}\\+)?([^\\s/<>\\[\\]]+)[^>]*?/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    static const QByteArray toUnicode = QByteArrayLiteral("/ToUnicode");
    const ObjectPlaces places(pdf);
    for (qsizetype key = pdf.indexOf(toUnicode); key >= 0; key = pdf.indexOf(toUnicode, key + toUnicode.size())) {
        const qsizetype base = pdf.lastIndexOf("/BaseFont", key);
        const qsizetype reference = pdf.indexOf('R', key);
        if (base < 0 || reference < 0)
            continue;
        const auto m = fontRe.match(QString::fromLatin1(pdf.constData() + base, reference + 1 - base));
        if (!m.hasMatch())
            continue;
        const auto face = faces.constFind(m.captured(1).toLatin1());
        if (face == faces.cend())
            continue;
        const int number = m.captured(2).toInt();
        const QByteArray head = QByteArray::number(number) + " 0 obj";
        // Looked up in the file's table; read through the file only when
        // the table does not tell.
        qsizetype at = places.of(number);
        if (at < 0)
            at = pdf.indexOf("\n" + head);
        if (at < 0)
            continue;
        const qsizetype begin = pdf.indexOf("stream", at), end = pdf.indexOf("endstream", at);
        if (begin < 0 || end < begin || pdf.lastIndexOf("endobj", end) > at)
            continue;
        std::map<uint, char32_t> entries = readMap(QByteArrayView(pdf).sliced(begin + 6, end - begin - 6));
        bool changed = false;
        for (auto& [code, character] : entries) {
            if (face->drawn.contains(character))
                continue;
            // The writer's character: the drawn one that shares its glyph.
            const QList<quint32> glyph = face->raw.glyphIndexesForString(QString::fromUcs4(&character, 1));
            if (glyph.size() != 1)
                continue;
            const auto drawn = face->drawnWith.constFind(glyph.first());
            if (drawn != face->drawnWith.cend() && drawn.value() != character) {
                character = drawn.value();
                changed = true;
            }
        }
        if (!changed)
            continue;
        const QByteArray map = writeMap(entries);
        out.push_back({number, head + "\n<< /Length " + QByteArray::number(map.size()) + " >>\nstream\n" + map + "\nendstream\nendobj\n"});
    }
    return out;
}

}  // namespace zarp::pdf
