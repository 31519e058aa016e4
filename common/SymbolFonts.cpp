#include "common/SymbolFonts.h"

#include "platform/text/TextFile.h"

#include <QStringList>

#include <array>
#include <mutex>

namespace zarp::common::SymbolFonts {

namespace {

// The Windows "Symbol" font's glyphs for the codes 0x20 to 0xFF, one row per
// 16 codes; 0 = no glyph. Where Adobe's encoding names a corporate-use
// character (0x60, 0xBD, 0xBE, 0xD2 to 0xD4, 0xE2 to 0xFE) the table holds
// the standard character of the same glyph.
constexpr std::array<char16_t, 224> kSymbol = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80, 0x90: empty
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    // 0xF0
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};

// The tolerance font: its code for each geometric tolerance symbol, the
// marker number of the symbol and the Unicode character drawn for it.
struct ToleranceGlyph {
    uint8_t code;
    int marker;
    char32_t ucs;
};
constexpr std::array<ToleranceGlyph, 14> kTolerance = {{
    {132, 2150, U'\u23E5'},  // flatness
    {130, 2151, U'\u23E4'},  // straightness
    {133, 2152, U'\u25CB'},  // roundness
    {135, 2153, U'\u232D'},  // cylindricity
    {138, 2154, U'\u2225'},  // parallelism
    {144, 2155, U'\u25CE'},  // concentricity
    {143, 2156, U'\u232F'},  // symmetry
    {139, 2157, U'\u27C2'},  // perpendicularity
    {140, 2158, U'\u2220'},  // angularity
    {142, 2159, U'\u2316'},  // position
    {136, 2160, U'\u2312'},  // line profile
    {137, 2161, U'\u2313'},  // surface profile
    {146, 2162, U'\u2197'},  // radial run-out
    {134, 2163, U'\u2330'},  // total run-out
}};

// Signs and Greek letters of the markers 2266 to 2278 as Symbol-font codes.
constexpr std::array<uint8_t, 13> kMarkerSymbolCodes = {163, 179, 187, 185, 165, 97, 98, 100, 68, 119, 87, 214, 198};

// The code page characters of the tolerance codes, per code page name.
struct AnsiCache {
    std::mutex lock;
    QString codePage;
    std::array<QChar, 256> chars{};
};

AnsiCache& ansiCache()
{
    static AnsiCache c;
    return c;
}

QChar decodeOne(uint8_t code)
{
    const QString s = platform::TextFile::decodeAnsi(QByteArray(1, char(code)));
    if (s.size() != 1 || s.at(0) == QChar::ReplacementCharacter)
        return QChar(char16_t(code));
    return s.at(0);
}

const std::array<QChar, 256>& ansiTable()
{
    AnsiCache& c = ansiCache();
    const QString page = platform::TextFile::ansiCodePage();
    std::lock_guard guard(c.lock);
    if (c.codePage != page || c.chars[0x41].isNull()) {
        for (int i = 0; i < 256; ++i)
            c.chars[i] = decodeOne(uint8_t(i));
        c.codePage = page;
    }
    return c.chars;
}

QString fromUcs4(char32_t c) { return QString::fromUcs4(&c, 1); }

}  // namespace

char32_t symbolCharacter(uint8_t code) { return code < 0x20 ? 0 : kSymbol[code - 0x20]; }

QString fromSymbolFont(const QByteArray& codes)
{
    QString out;
    out.reserve(codes.size());
    for (char b : codes) {
        if (const char32_t c = symbolCharacter(uint8_t(b)))
            out += fromUcs4(c);
    }
    return out;
}

char32_t toleranceCharacter(uint8_t code)
{
    for (const ToleranceGlyph& g : kTolerance)
        if (g.code == code)
            return g.ucs;
    return 0;
}

QChar ansiCharacter(uint8_t code) { return ansiTable()[code]; }

QString fromToleranceFont(const QString& text)
{
    const auto& ansi = ansiTable();
    QString out = text;
    for (const ToleranceGlyph& g : kTolerance)
        out.replace(ansi[g.code], fromUcs4(g.ucs));
    return out;
}

QString toToleranceFont(const QString& text)
{
    const auto& ansi = ansiTable();
    QString out = text;
    for (const ToleranceGlyph& g : kTolerance)
        out.replace(fromUcs4(g.ucs), QString(ansi[g.code]));
    return out;
}

char32_t circledLetter(char32_t privateUse)
{
    switch (privateUse) {
    case U'\uEB17': return U'\u24BA';  // envelope: circled E
    case U'\uEB0E': return U'\u24C2';  // maximum material condition: circled M
    case U'\uEB18': return U'\u24C5';  // projected tolerance zone: circled P
    default: return privateUse;
    }
}

uint8_t markerSymbolCode(int nr) { return nr >= 2266 && nr <= 2278 ? kMarkerSymbolCodes[nr - 2266] : 0; }

uint8_t markerToleranceCode(int nr)
{
    for (const ToleranceGlyph& g : kTolerance)
        if (g.marker == nr)
            return g.code;
    return 0;
}

char32_t markerCharacter(int nr)
{
    if (const uint8_t code = markerSymbolCode(nr))
        return symbolCharacter(code);
    if (const uint8_t code = markerToleranceCode(nr))
        return toleranceCharacter(code);
    return 0;
}

char32_t markerSign(int nr)
{
    // The signs as the screen page draws them, in marker order 2266 to 2278.
    static constexpr char32_t kSigns[13] = {U'\u2264', U'\u2265', U'\u2248', U'\u2260', U'\u221E', U'\u03B1', U'\u03B2',
                                            U'\u03B4', U'\u0394', U'\u03C9', U'\u03A9', U'\u221A', U'\u00F8'};
    if (nr >= 2266 && nr <= 2278)
        return kSigns[nr - 2266];
    return nr >= 2150 && nr <= 2163 ? markerCharacter(nr) : 0;
}

QString markersAsSigns(const QString& text, const std::function<int(const QString&)>& numberOf)
{
    if (!text.contains(u'~'))
        return text;
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'~', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'~', open + 1);
        if (close < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        const QString inner = text.mid(open + 1, close - open - 1);
        QString sign;
        if (const int n = numberOf(inner); n && markerSign(n)) {
            sign = fromUcs4(markerSign(n));
        } else if (inner == u"EKreis") {
            sign = fromUcs4(U'\u24BA');
        } else if (inner == u"MKreis") {
            sign = fromUcs4(U'\u24C2');
        } else if (inner == u"PKreis") {
            sign = fromUcs4(U'\u24C5');
        } else if (inner.startsWith(u"Bezug$")) {
            const QStringList fields = inner.split(u'$');
            const QString letters = fields.value(2);
            if (fields.value(1) == u"1" && letters.size() > 1) {
                QStringList each;
                for (const QChar c : letters)
                    each << QString(c);
                sign = each.join(u'|');
            } else {
                sign = letters;
            }
        } else {
            // Not a marker: the first tilde stays, the second may open one.
            out += u'~';
            i = open + 1;
            continue;
        }
        out += sign;
        i = close + 1;
    }
    return out;
}

}  // namespace zarp::common::SymbolFonts
