/*
 * Checks how SymbolFonts translates between font codes, marker numbers and Unicode characters. For
 * the Symbol font the expected characters come from an encoding table kept as text: adobeTable
 * parses it into one entry per code, and standardForCorporateUse replaces the private-use values.
 * Markers and circled letters are checked against fixed pairs, while tolerance texts go to Unicode
 * and back. That round trip depends on the ANSI code page, a shared setting which the
 * SymbolFontsTest fixture clears afterwards.
 */
#include <gtest/gtest.h>

#include "platform/text/TextFile.h"
#include "common/SymbolFonts.h"

#include <QMap>
#include <QStringList>

using namespace zarp::common;

namespace {

// The published Adobe Symbol encoding: Unicode value, code, glyph name, one
// line per assignment (codes with two Unicode values appear twice).
constexpr const char* kAdobeSymbolEncoding = R"(
0020;20;space
00A0;20;space
0021;21;exclam
2200;22;universal
0023;23;numbersign
2203;24;existential
0025;25;percent
0026;26;ampersand
220B;27;suchthat
0028;28;parenleft
0029;29;parenright
2217;2A;asteriskmath
002B;2B;plus
002C;2C;comma
2212;2D;minus
002E;2E;period
002F;2F;slash
0030;30;zero
0031;31;one
0032;32;two
0033;33;three
0034;34;four
0035;35;five
0036;36;six
0037;37;seven
0038;38;eight
0039;39;nine
003A;3A;colon
003B;3B;semicolon
003C;3C;less
003D;3D;equal
003E;3E;greater
003F;3F;question
2245;40;congruent
0391;41;Alpha
0392;42;Beta
03A7;43;Chi
0394;44;Delta
2206;44;Delta
0395;45;Epsilon
03A6;46;Phi
0393;47;Gamma
0397;48;Eta
0399;49;Iota
03D1;4A;theta1
039A;4B;Kappa
039B;4C;Lambda
039C;4D;Mu
039D;4E;Nu
039F;4F;Omicron
03A0;50;Pi
0398;51;Theta
03A1;52;Rho
03A3;53;Sigma
03A4;54;Tau
03A5;55;Upsilon
03C2;56;sigma1
03A9;57;Omega
2126;57;Omega
039E;58;Xi
03A8;59;Psi
0396;5A;Zeta
005B;5B;bracketleft
2234;5C;therefore
005D;5D;bracketright
22A5;5E;perpendicular
005F;5F;underscore
F8E5;60;radicalex
03B1;61;alpha
03B2;62;beta
03C7;63;chi
03B4;64;delta
03B5;65;epsilon
03C6;66;phi
03B3;67;gamma
03B7;68;eta
03B9;69;iota
03D5;6A;phi1
03BA;6B;kappa
03BB;6C;lambda
03BC;6D;mu
00B5;6D;mu
03BD;6E;nu
03BF;6F;omicron
03C0;70;pi
03B8;71;theta
03C1;72;rho
03C3;73;sigma
03C4;74;tau
03C5;75;upsilon
03D6;76;omega1
03C9;77;omega
03BE;78;xi
03C8;79;psi
03B6;7A;zeta
007B;7B;braceleft
007C;7C;bar
007D;7D;braceright
223C;7E;similar
20AC;A0;Euro
03D2;A1;Upsilon1
2032;A2;minute
2264;A3;lessequal
2044;A4;fraction
2215;A4;fraction
221E;A5;infinity
0192;A6;florin
2663;A7;club
2666;A8;diamond
2665;A9;heart
2660;AA;spade
2194;AB;arrowboth
2190;AC;arrowleft
2191;AD;arrowup
2192;AE;arrowright
2193;AF;arrowdown
00B0;B0;degree
00B1;B1;plusminus
2033;B2;second
2265;B3;greaterequal
00D7;B4;multiply
221D;B5;proportional
2202;B6;partialdiff
2022;B7;bullet
00F7;B8;divide
2260;B9;notequal
2261;BA;equivalence
2248;BB;approxequal
2026;BC;ellipsis
F8E6;BD;arrowvertex
F8E7;BE;arrowhorizex
21B5;BF;carriagereturn
2135;C0;aleph
2111;C1;Ifraktur
211C;C2;Rfraktur
2118;C3;weierstrass
2297;C4;circlemultiply
2295;C5;circleplus
2205;C6;emptyset
2229;C7;intersection
222A;C8;union
2283;C9;propersuperset
2287;CA;reflexsuperset
2284;CB;notsubset
2282;CC;propersubset
2286;CD;reflexsubset
2208;CE;element
2209;CF;notelement
2220;D0;angle
2207;D1;gradient
F6DA;D2;registerserif
F6D9;D3;copyrightserif
F6DB;D4;trademarkserif
220F;D5;product
221A;D6;radical
22C5;D7;dotmath
00AC;D8;logicalnot
2227;D9;logicaland
2228;DA;logicalor
21D4;DB;arrowdblboth
21D0;DC;arrowdblleft
21D1;DD;arrowdblup
21D2;DE;arrowdblright
21D3;DF;arrowdbldown
25CA;E0;lozenge
2329;E1;angleleft
F8E8;E2;registersans
F8E9;E3;copyrightsans
F8EA;E4;trademarksans
2211;E5;summation
F8EB;E6;parenlefttp
F8EC;E7;parenleftex
F8ED;E8;parenleftbt
F8EE;E9;bracketlefttp
F8EF;EA;bracketleftex
F8F0;EB;bracketleftbt
F8F1;EC;bracelefttp
F8F2;ED;braceleftmid
F8F3;EE;braceleftbt
F8F4;EF;braceex
232A;F1;angleright
222B;F2;integral
2320;F3;integraltp
F8F5;F4;integralex
2321;F5;integralbt
F8F6;F6;parenrighttp
F8F7;F7;parenrightex
F8F8;F8;parenrightbt
F8F9;F9;bracketrighttp
F8FA;FA;bracketrightex
F8FB;FB;bracketrightbt
F8FC;FC;bracerighttp
F8FD;FD;bracerightmid
F8FE;FE;bracerightbt
)";

// Adobe gives its corporate-use glyphs private-use values, which no font on
// the system draws; the table shows them as these standard characters.
const QMap<QString, char32_t>& standardForCorporateUse()
{
    // The key is the glyph name, since the character is not unique: registerserif and registersans
    // both become U+00AE. Every private-use name in the encoding needs an entry here, or the test
    // of the Symbol codes stops at it.
    static const QMap<QString, char32_t> m = {
        {QStringLiteral("radicalex"), U'\u203E'},      {QStringLiteral("arrowvertex"), U'\u23D0'},
        {QStringLiteral("arrowhorizex"), U'\u23AF'},   {QStringLiteral("registerserif"), U'\u00AE'},
        {QStringLiteral("copyrightserif"), U'\u00A9'}, {QStringLiteral("trademarkserif"), U'\u2122'},
        {QStringLiteral("registersans"), U'\u00AE'},   {QStringLiteral("copyrightsans"), U'\u00A9'},
        {QStringLiteral("trademarksans"), U'\u2122'},  {QStringLiteral("parenlefttp"), U'\u239B'},
        {QStringLiteral("parenleftex"), U'\u239C'},    {QStringLiteral("parenleftbt"), U'\u239D'},
        {QStringLiteral("bracketlefttp"), U'\u23A1'},  {QStringLiteral("bracketleftex"), U'\u23A2'},
        {QStringLiteral("bracketleftbt"), U'\u23A3'},  {QStringLiteral("bracelefttp"), U'\u23A7'},
        {QStringLiteral("braceleftmid"), U'\u23A8'},   {QStringLiteral("braceleftbt"), U'\u23A9'},
        {QStringLiteral("braceex"), U'\u23AA'},        {QStringLiteral("integralex"), U'\u23AE'},
        {QStringLiteral("parenrighttp"), U'\u239E'},   {QStringLiteral("parenrightex"), U'\u239F'},
        {QStringLiteral("parenrightbt"), U'\u23A0'},   {QStringLiteral("bracketrighttp"), U'\u23A4'},
        {QStringLiteral("bracketrightex"), U'\u23A5'}, {QStringLiteral("bracketrightbt"), U'\u23A6'},
        {QStringLiteral("bracerighttp"), U'\u23AB'},   {QStringLiteral("bracerightmid"), U'\u23AC'},
        {QStringLiteral("bracerightbt"), U'\u23AD'},
    };
    return m;
}

struct AdobeGlyph {
    // Kept in the order of the table lines, and the order matters: the test expects the first
    // value. For mu that is 03BC, not 00B5.
    QList<char32_t> values;
    QString name;
};

// Indexing with a code creates its entry on the first line and finds it again on a second one. The
// two Delta lines therefore give one entry at 0x44 with the values 0394 and 2206.
QMap<int, AdobeGlyph> adobeTable()
{
    QMap<int, AdobeGlyph> t;
    // The raw string begins and ends with a line break; without SkipEmptyParts the empty lines
    // there would have no second field to index.
    for (const QString& line : QString::fromLatin1(kAdobeSymbolEncoding).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u';');
        AdobeGlyph& g = t[f[1].toInt(nullptr, 16)];
        g.values << char32_t(f[0].toUInt(nullptr, 16));
        g.name = f[2];
    }
    return t;
}

// This is the private-use area of the basic plane. F6DA and F8E5 lie inside it, 20AC does not.
bool isPrivateUse(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// Turns the character into text, so that a failed comparison prints text instead of a bare number.
QString ucs(char32_t c) { return QString::fromUcs4(&c, 1); }

struct SymbolFontsTest : ::testing::Test {
    void TearDown() override { zarp::platform::TextFile::setAnsiCodePage(QString()); }
};

}  // namespace

TEST(SymbolFonts, SymbolFontCodesFollowTheAdobeSymbolEncoding)
{
    const QMap<int, AdobeGlyph> adobe = adobeTable();
    // Guards the table itself: 95 codes from 20 to 7E, 80 from A0 to EF and 14 from F1 to FE make
    // 189. The five codes with a second Unicode value count once.
    ASSERT_EQ(adobe.size(), 189);
    // The loop covers all byte values, so codes without an assignment, such as 7F and F0, are held
    // to giving 0.
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const char32_t got = SymbolFonts::symbolCharacter(uint8_t(code));
        if (!adobe.contains(code)) {
            EXPECT_EQ(got, 0u);
            continue;
        }
        const AdobeGlyph& g = adobe[code];
        SCOPED_TRACE(g.name.toStdString());
        if (isPrivateUse(g.values.first())) {
            // Must come before the lookup: a const QMap returns a default value for an absent key,
            // and the comparison would then be against 0. Code 60 shows the normal path: F8E5 is
            // private, radicalex is found, and 203E is expected.
            ASSERT_TRUE(standardForCorporateUse().contains(g.name));
            EXPECT_EQ(got, standardForCorporateUse()[g.name]);
        } else {
            // Of two values the first is the one displays use (mu, Delta, Omega...).
            EXPECT_EQ(got, g.values.first());
        }
    }
}

TEST(SymbolFonts, MarkersDrawTheSignsAndSymbolsTheyName)
{
    struct Case {
        int nr;
        // The code in decimal, or 0 where the marker has none. Marker 2266 has 163, which is A3 in
        // the encoding above, lessequal.
        uint8_t symbolCode;
        char32_t character;
    } cases[] = {
        {2266, 163, U'≤'}, {2267, 179, U'≥'}, {2268, 187, U'≈'}, {2269, 185, U'≠'}, {2270, 165, U'∞'},
        {2271, 97, U'α'},  {2272, 98, U'β'},  {2273, 100, U'δ'}, {2274, 68, U'Δ'},  {2275, 119, U'ω'},
        {2276, 87, U'Ω'},  {2277, 214, U'√'}, {2278, 198, U'∅'},
        // Tolerance symbols: no Symbol-font code.
        {2150, 0, U'⏥'}, {2151, 0, U'⏤'}, {2159, 0, U'⌖'}, {2163, 0, U'⌰'},
        // Outside the table.
        {2149, 0, 0}, {2164, 0, 0}, {2279, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nr);
        EXPECT_EQ(SymbolFonts::markerSymbolCode(c.nr), c.symbolCode);
        EXPECT_EQ(SymbolFonts::markerCharacter(c.nr), c.character);
    }
    // Every tolerance marker has its own code and its own character.
    QSet<uint8_t> codes;
    QSet<char32_t> chars;
    // Both ends are included, which makes 14 numbers; sets of 14 then mean that no code and no
    // character occurs twice.
    for (int nr = 2150; nr <= 2163; ++nr) {
        codes << SymbolFonts::markerToleranceCode(nr);
        chars << SymbolFonts::markerCharacter(nr);
    }
    EXPECT_EQ(codes.size(), 14);
    EXPECT_EQ(chars.size(), 14);
    // The size alone would not show a marker without a code, as a single 0 also counts as a
    // distinct entry.
    EXPECT_FALSE(codes.contains(0));
}

TEST_F(SymbolFontsTest, ToleranceFontTextsRoundTripThroughUnicode)
{
    // Has to be set before ansiCharacter is called, since the characters expected below are those
    // of this code page.
    zarp::platform::TextFile::setAnsiCodePage(QStringLiteral("Windows-1252"));
    // Straightness (130), position (142), symmetry and concentricity (143 and
    // 144, codes Windows-1252 leaves empty) among ordinary letters.
    QString held = QStringLiteral("A");
    for (uint8_t code : {130, 142, 143, 144})
        held += SymbolFonts::ansiCharacter(code);
    held += QStringLiteral("ü");
    // Index 0 is the letter A, so the four codes sit at 1 to 4. Code 130 is U+201A in
    // Windows-1252; 143 has no character there and is held as the control character of the same
    // number.
    EXPECT_EQ(held.at(1), QChar(0x201A));
    EXPECT_EQ(held.at(3), QChar(0x008F));
    const QString shown = SymbolFonts::fromToleranceFont(held);
    EXPECT_EQ(shown, QStringLiteral("A⏤⌖⌯◎ü"));
    EXPECT_EQ(SymbolFonts::toToleranceFont(shown), held);
    // Codes the tolerance font draws as ordinary characters stay.
    EXPECT_EQ(SymbolFonts::toleranceCharacter(128), 0u);
    // The euro sign is code 128 in Windows-1252, for which toleranceCharacter gives 0, so the text
    // comes back unchanged.
    EXPECT_EQ(SymbolFonts::fromToleranceFont(QStringLiteral("€")), QStringLiteral("€"));
}

TEST(SymbolFonts, PrivateUseCircledLettersBecomeCircledCapitals)
{
    // The private codes do not follow the alphabet: M is at EB0E, E at EB17 and P at EB18. One
    // fixed offset to the circled capitals therefore cannot serve for all three.
    EXPECT_EQ(ucs(SymbolFonts::circledLetter(U'\uEB17')), QStringLiteral("Ⓔ"));
    EXPECT_EQ(ucs(SymbolFonts::circledLetter(U'\uEB0E')), QStringLiteral("Ⓜ"));
    EXPECT_EQ(ucs(SymbolFonts::circledLetter(U'\uEB18')), QStringLiteral("Ⓟ"));
    // A character that is not such a code passes through as it is.
    EXPECT_EQ(SymbolFonts::circledLetter(U'E'), U'E');
}

TEST(SymbolFonts, SymbolFontBytesBecomeText)
{
    // Four bytes give three characters: A3, 61 and D6 are assigned, while 80 has no entry in the
    // encoding and is dropped.
    EXPECT_EQ(SymbolFonts::fromSymbolFont(QByteArray("\xA3\x61\x80\xD6", 4)), QStringLiteral("≤α√"));
}
