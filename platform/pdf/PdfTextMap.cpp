#include "platform/pdf/PdfTextMap.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QMutex>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtEndian>

#include <map>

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

QByteArray utf16Hex(char32_t c)
{
    const QString s = QString::fromUcs4(&c, 1);
    QByteArray out;
    for (const QChar u : s)
        out += hex4(u.unicode());
    return out;
}

char32_t fromUtf16Hex(const QByteArray& hex)
{
    QString s;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        s += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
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

/// The glyph-to-character entries of a character map; codes of more than
/// one character are left out (they are kept as they are by nobody: the
/// writer never makes them for single glyphs).
std::map<uint, char32_t> readMap(const QByteArray& cmap)
{
    std::map<uint, char32_t> out;
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]+)>|\\[|\\]|beginbfrange|endbfrange|beginbfchar|endbfchar"));
    enum class Block { None, Range, Char } block = Block::None;
    QList<QByteArray> pending;
    bool inArray = false;
    uint arrayCode = 0;
    for (auto it = token.globalMatch(QString::fromLatin1(cmap)); it.hasNext();) {
        const auto m = it.next();
        const QString t = m.captured(0);
        if (t == u"beginbfrange") {
            block = Block::Range;
            pending.clear();
        } else if (t == u"beginbfchar") {
            block = Block::Char;
            pending.clear();
        } else if (t.startsWith(u"end")) {
            block = Block::None;
        } else if (t == u"[") {
            inArray = pending.size() == 2;
            if (inArray)
                arrayCode = pending.at(0).toUInt(nullptr, 16);
        } else if (t == u"]") {
            inArray = false;
            pending.clear();
        } else if (block == Block::Range) {
            const QByteArray hex = m.captured(1).toLatin1();
            if (inArray) {
                out[arrayCode++] = fromUtf16Hex(hex);
                continue;
            }
            pending << hex;
            if (pending.size() == 3) {
                const uint first = pending.at(0).toUInt(nullptr, 16), last = pending.at(1).toUInt(nullptr, 16);
                const char32_t base = fromUtf16Hex(pending.at(2));
                for (uint code = first; code <= last && code - first < 0x10000 && base; ++code)
                    out[code] = base + (code - first);
                pending.clear();
            }
        } else if (block == Block::Char) {
            pending << m.captured(1).toLatin1();
            if (pending.size() == 2) {
                out[pending.at(0).toUInt(nullptr, 16)] = fromUtf16Hex(pending.at(1));
                pending.clear();
            }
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
    auto it = entries.begin();
    while (it != entries.end()) {
        QByteArray block;
        int n = 0;
        for (; it != entries.end() && n < 100; ++it) {
            if (!it->second)
                continue;
            block += '<' + hex4(it->first) + "> <" + utf16Hex(it->second) + ">\n";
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
    // Only this adds fonts: the set found last stays valid until another
    // font is added, and then it is looked up anew.
    if (!m_lastChars || !(font == m_lastFont)) {
        m_lastChars = &m_drawn[font];
        m_lastFont = font;
    }
    Drawn& chars = *m_lastChars;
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
        std::map<uint, char32_t> entries = readMap(pdf.mid(begin + 6, end - begin - 6));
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
