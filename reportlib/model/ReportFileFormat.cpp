#include "reportlib/model/ReportFileFormat.h"

#include "reportlib/foundation/HostColumnEnds.h"
#include "reportlib/foundation/MessModuleMarkers.h"
#include "platform/text/ResourceModule.h"

#include "platform/text/StringTable.h"

#include <QList>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zarp::model::ReportFileFormat {

namespace {

// The "art" column: code and, for the geometric kinds, the number of the
// text the column holds inside the system; the others hold a fixed word.
struct ArtRow {
    const char* code;
    int text;            // 0: the fixed word below
    const char* word;
};

// In the order a writer compares them.
constexpr std::array<ArtRow, 24> kArt{{
    {"100", 2151, nullptr}, {"101", 2150, nullptr}, {"102", 2152, nullptr}, {"103", 2153, nullptr},
    {"104", 2160, nullptr}, {"105", 2161, nullptr}, {"106", 2158, nullptr}, {"107", 2157, nullptr},
    {"108", 2154, nullptr}, {"109", 2159, nullptr}, {"110", 2155, nullptr}, {"111", 2156, nullptr},
    {"112", 2491, nullptr}, {"113", 2163, nullptr}, {"114", 0, "CompCoaxial"}, {"115", 0, "CompPattern"},
    {"150", 0, "Rauheit Rz"}, {"151", 0, "Rauheit Rt"}, {"152", 0, "Rauheit Ra"}, {"153", 0, "Rauheit Pt"},
    {"200", 2487, nullptr}, {"201", 2488, nullptr}, {"202", 2489, nullptr}, {"203", 2490, nullptr},
}};

QString artRowText(const ArtRow& z)
{
    return z.text ? platform::ResourceModule::ResText(z.text) : QString::fromLatin1(z.word);
}

// A quick filter over the entries of one column of the table: length, first
// and last character in one number. The full text is compared only when
// all three match.
using EntryKey = uint64_t;

template <typename View>
EntryKey keyOf(View v)
{
    if (v.isEmpty())
        return 0;
    return (uint64_t(v.size()) << 32) | (uint64_t(v.front().unicode()) << 16) | uint64_t(v.back().unicode());
}

// The table in the current language, rebuilt when that changes: every
// characteristic line is looked up, in both directions. A text of another
// language matches no code and stays a text.
struct ArtTable {
    int32_t language = -1;
    QList<QString> codes;
    QList<QString> texte;
    std::vector<EntryKey> codeKeys;
    std::vector<EntryKey> textKeys;
};

const ArtTable& artTable()
{
    static ArtTable t;
    const int32_t language = platform::ownStringTable().LangNr;
    if (t.language != language || t.codes.isEmpty()) {
        t = ArtTable{};
        t.language = language;
        for (const ArtRow& z : kArt) {
            t.codes << QString::fromLatin1(z.code);
            t.texte << artRowText(z);
            t.codeKeys.push_back(keyOf(t.codes.back()));
            t.textKeys.push_back(keyOf(t.texte.back()));
        }
    }
    return t;
}

// The first entry of from equal to v gives the entry of to at that place.
template <typename View>
const QString* lookUp(View v, const QList<QString>& from, const std::vector<EntryKey>& keys, const QList<QString>& to)
{
    if (v.isEmpty())
        return nullptr;
    const EntryKey k = keyOf(v);
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == k && v == from.at(qsizetype(i)))
            return &to.at(qsizetype(i));
    return nullptr;
}

}  // namespace

QString HostSpaltenQs9000()
{
    return QStringLiteral(
        "pos^merkbez^ot^ut^mass^sollwert^ist1^ok^sicher_merk^cmk^pf1^pf2^nospec^format^xmin^xmax^xq^"
        "wert_nr_leer^wert_anz^color^col_dl^col_da^col_db^col_de^col_cmc^col_suffix^sample_nr^sample_date^"
        "mat_type^mat_source^hugh_red^hugh_yel^hugh_grn^hugh_blu^value_li^value_da^chroma_gr^chroma_cl^"
        "gloss_hi^gloss_lo^brill_hi^brill_lo^part_dispos^mandant^layout^menge^frequenz^teilenr^teilebez^"
        "seriennr^berichtsnr^material_name^material_nr^material_code^customer_app^certificat^funktion_grid^"
        "freigabe_grid^l_zch_ak^l_datum_ak^zeich_anf^quadrant^pruefmittel^bewertungs_nr^test_dat^zarpnum^"
        "merk_type^pid^ist2^messmittel^art^");
}

QString HostSpaltenStandard()
{
    return QStringLiteral(
        "pos^soll1^ist1^ist2^soll2^bem1^bem2^frei1^format^frei2^frei3^mass^ist3^ist4^xmin^xmax^xq^"
        "wert_nr_leer^wert_anz^wert_1^wert_2^wert_3^wert_4^wert_5^wert_6^wert_7^wert_8^wert_9^wert_10^"
        "wert_11^wert_12^wert_13^wert_14^wert_15^wert_16^wert_17^wert_18^wert_19^wert_20^sollwert^ut^ot^"
        "merkbez^cmk^pf1^pf2^anztv^spalte1^spalte2^spalte3^spalte4^spalte5^spalte6^spalte7^spalte8^spalte9^"
        "spalte10^spalte11^spalte12^spalte13^spalte14^spalte15^spalte16^spalte17^spalte18^spalte19^spalte20^"
        "ok^frequenz^menge^spalte^nospec^dteil^objektnr^spezifikation^pmethode^pmittel^spalte1a^spalte2a^"
        "spalte3a^spalte4a^spalte5a^spalte6a^spalte7a^spalte8a^spalte9a^spalte10a^spalte11a^spalte12a^"
        "spalte13a^spalte14a^spalte15a^spalte16a^spalte17a^spalte18a^spalte19a^spalte20a^mandant^pstabil^cp^"
        "cpk^artnummer^artbez^gruppe^lpdat^faeh^teile_bez^zsb^masse^mat^cas_nr^stoff_bez^gehalt^teile_nr^"
        "sicher_merk^rowid^wkzanp^zchganp^einstfehl^nqbezug^masspruef^masspruef_n^sichtkont^herst^typ^ndat^"
        "abnehmer_pm^liefer_pm^maxdiff^bok^nok^toprint^korrektur^zarpnum^merk_type^pid^methode^mini^maxi^"
        "mittel^abweich^serien_nr^berichts_nr^material_name^material_nr^material_code^herst_code^"
        "custommer_app^certificate^funktion_grid^freigabe_grid^quadrant^zeich_anf^pruefmittel^bewertungs_nr^"
        "empfu^messmittel^art^npdat^pschritt^vorgang^trans^lager^pruef^bempap^");
}

QString HostSpalten(const QString& sBerTyp)
{
    const QString typ = sBerTyp.toLower();
    if (typ == u"qs9000" || typ == u"qs900te" || typ == u"qs9000fe")
        return HostSpaltenQs9000();
    return HostSpaltenStandard();
}

void RestoreLineBreaks(QString& sStr)
{
    const qsizetype p = sStr.indexOf(QChar(11));
    if (p < 0)
        return;
    QString out;
    out.reserve(sStr.size());
    out.append(QStringView(sStr).left(p));
    for (qsizetype i = p; i < sStr.size(); ++i) {
        if (sStr.at(i) == QChar(11)) {
            // The character after the 11 (normally 12) is replaced as well.
            out.append(u'\r');
            if (i + 1 < sStr.size()) {
                out.append(u'\n');
                ++i;
            }
        } else {
            out.append(sStr.at(i));
        }
    }
    sStr = out;
}

QString MaskLineBreaks(const QString& sStr)
{
    if (!sStr.contains(u'\r') && !sStr.contains(u'\n'))
        return sStr;
    QString out;
    out.reserve(sStr.size());
    AppendMasked(out, sStr);
    return out;
}

namespace {

// Position of the next "^" from i on, or -1. The fields before the "art"
// column are short: a plain loop beats a library search call per field.
qsizetype nextCaret(QStringView s, qsizetype i)
{
    const char16_t* p = s.utf16();
    for (const qsizetype n = s.size(); i < n; ++i)
        if (p[i] == u'^')
            return i;
    return -1;
}

qsizetype nextCaret(QLatin1StringView s, qsizetype i)
{
    const char* p = s.data();
    for (const qsizetype n = s.size(); i < n; ++i)
        if (p[i] == '^')
            return i;
    return -1;
}

const char16_t* charsOf(QStringView s) { return s.utf16(); }
const char* charsOf(QLatin1StringView s) { return s.data(); }

template <typename View>
ArtFeld findArtField(View sZeile, int nFeld, bool bZuText)
{
    // The column starts after separator nFeld - 1: every line read is
    // searched, so its separators are counted a block at a time.
    qsizetype start = 0;
    if (nFeld > 0) {
        const qsizetype before = foundation::MessModule::columnEnds::separatorAt(charsOf(sZeile), sZeile.size(), nFeld - 1);
        if (before < 0)
            return {};
        start = before + 1;
    }
    qsizetype ende = nextCaret(sZeile, start);
    if (ende < 0)
        ende = sZeile.size();
    const View alt = sZeile.mid(start, ende - start);
    // Most lines leave the column empty: nothing to look up.
    if (alt.isEmpty())
        return {};
    const auto& t = artTable();
    const QString* neu = bZuText ? lookUp(alt, t.codes, t.codeKeys, t.texte) : lookUp(alt, t.texte, t.textKeys, t.codes);
    return neu ? ArtFeld{start, ende, neu} : ArtFeld{};
}

}  // namespace

ArtFeld SucheArtFeld(QStringView sZeile, int nFeld, bool bZuText) { return findArtField(sZeile, nFeld, bZuText); }

ArtFeld SucheArtFeld(QLatin1StringView sZeile, int nFeld, bool bZuText) { return findArtField(sZeile, nFeld, bZuText); }

namespace {

QString withArtField(QStringView sZeile, const ArtFeld& f)
{
    // Allocated once at its length and filled by copies: every line of a
    // report being read comes through here.
    const qsizetype tail = sZeile.size() - f.ende;
    QString out(f.start + f.neu->size() + tail, Qt::Uninitialized);
    QChar* o = out.data();
    std::memcpy(o, sZeile.data(), size_t(f.start) * sizeof(QChar));
    std::memcpy(o + f.start, f.neu->constData(), size_t(f.neu->size()) * sizeof(QChar));
    std::memcpy(o + f.start + f.neu->size(), sZeile.data() + f.ende, size_t(tail) * sizeof(QChar));
    return out;
}

}  // namespace

QString ArtFeldErsetzt(QStringView sZeile, int nFeld, bool bZuText)
{
    const ArtFeld f = SucheArtFeld(sZeile, nFeld, bZuText);
    return f.neu ? withArtField(sZeile, f) : sZeile.toString();
}

QString ArtFeldErsetzt(const QString& sZeile, int nFeld, bool bZuText)
{
    const ArtFeld f = SucheArtFeld(QStringView(sZeile), nFeld, bZuText);
    return f.neu ? withArtField(sZeile, f) : sZeile;
}

namespace {

// Position of the first CR or LF from i on, or n. Four characters are
// tested at a time for a code below 14 (the rare case is checked exactly):
// the writer passes every value of a report through here.
qsizetype findLineBreak(const char16_t* p, qsizetype i, qsizetype n)
{
    constexpr uint64_t kOnes = 0x0001000100010001ull;
    constexpr uint64_t kHigh = 0x8000800080008000ull;
    for (; i + 4 <= n; i += 4) {
        uint64_t four;
        std::memcpy(&four, p + i, sizeof four);
        if (((four - kOnes * 14) & ~four & kHigh) == 0)
            continue;
        for (qsizetype k = i; k < i + 4; ++k)
            if (p[k] == u'\r' || p[k] == u'\n')
                return k;
    }
    for (; i < n; ++i)
        if (p[i] == u'\r' || p[i] == u'\n')
            return i;
    return n;
}

}  // namespace

void AppendMasked(QString& sZiel, QStringView sText)
{
    // A line feed inside a value would end the file line early and shift
    // every later value; a lone CR or LF therefore travels as the masked
    // pair too (and reads back as CR LF, the format's one line break).
    const char16_t* p = sText.utf16();
    const qsizetype n = sText.size();
    qsizetype from = 0;
    for (qsizetype i = findLineBreak(p, 0, n); i < n; i = findLineBreak(p, i + 1, n)) {
        sZiel.append(QStringView(p + from, i - from));
        sZiel.append(QChar(11));
        sZiel.append(QChar(12));
        if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    sZiel.append(QStringView(p + from, n - from));
}

namespace {

void putBytes(QString& out, const char* p, qsizetype n) { out.append(QLatin1StringView(p, n)); }
void putBytes(QByteArray& out, const char* p, qsizetype n) { out.append(p, n); }

template <typename Target>
void appendMaskedBytes(Target& sZiel, QLatin1StringView sText)
{
    // As above, eight bytes at a time for a code below 14.
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const char* p = sText.data();
    const qsizetype n = sText.size();
    qsizetype from = 0;
    qsizetype i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            uint64_t eight;
            std::memcpy(&eight, p + i, sizeof eight);
            if (((eight - kOnes * 14) & ~eight & kHigh) == 0) {
                i += 8;
                continue;
            }
        }
        const qsizetype stop = std::min(n, i + 8);
        for (; i < stop; ++i) {
            if (p[i] != '\r' && p[i] != '\n')
                continue;
            putBytes(sZiel, p + from, i - from);
            putBytes(sZiel, "\x0B\x0C", 2);
            if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
                ++i;
            from = i + 1;
        }
    }
    putBytes(sZiel, p + from, n - from);
}

}  // namespace

void AppendMasked(QString& sZiel, QLatin1StringView sText) { appendMaskedBytes(sZiel, sText); }

void AppendMasked(QByteArray& sZiel, QLatin1StringView sText) { appendMaskedBytes(sZiel, sText); }

MarkerNames::MarkerNames() : m_language(platform::ownStringTable().LangNr)
{
    for (int nr : foundation::MessModule::SymbolNummern()) {
        QString name = platform::ResourceModule::ResText(nr);
        if (!name.isEmpty())
            m_entries.push_back({std::move(name), QString::number(nr)});
    }
    for (const Entry& e : m_entries) {
        m_names.insert(QStringView(e.name));
        m_firstChars.set(std::min<size_t>(e.name.front().unicode(), 256));
        m_tildeInName = m_tildeInName || e.name.contains(u'~');
    }
}

bool MarkerNames::current() const { return m_language == platform::ownStringTable().LangNr; }

namespace {

qsizetype nextTilde(QStringView text, qsizetype from) { return text.indexOf(u'~', from); }

qsizetype nextTilde(QLatin1StringView text, qsizetype from)
{
    if (from >= text.size())
        return -1;
    const void* hit = std::memchr(text.data() + from, '~', size_t(text.size() - from));
    return hit ? static_cast<const char*>(hit) - text.data() : -1;
}

bool isName(const QSet<QStringView>& names, QStringView between) { return names.contains(between); }

bool isName(const QSet<QStringView>& names, QLatin1StringView between)
{
    // Names are short: widened on the stack.
    std::array<char16_t, 64> room;
    if (between.size() > qsizetype(room.size()))
        return names.contains(QString(between));
    std::copy(between.begin(), between.end(), room.begin());
    return names.contains(QStringView(room.data(), between.size()));
}

/// Whether a name stands between two tildes of text, each tilde closing
/// the text before it and opening the one after. Only a text that begins
/// as a name does (firstChars) is looked up.
template <typename View>
bool nameBetweenTildes(const QSet<QStringView>& names, const std::bitset<257>& firstChars, View text)
{
    for (qsizetype from = nextTilde(text, 0); from >= 0;) {
        const qsizetype to = nextTilde(text, from + 1);
        if (to < 0)
            return false;
        const View between = text.sliced(from + 1, to - from - 1);
        if (!between.isEmpty() && firstChars.test(std::min<size_t>(QChar(between.front()).unicode(), 256)) && isName(names, between))
            return true;
        from = to;
    }
    return false;
}

}  // namespace

bool MarkerNames::mayChange(QLatin1StringView line) const { return m_tildeInName || nameBetweenTildes(m_names, m_firstChars, line); }

QString MarkerIdForm(const QString& sStr)
{
    if (!sStr.contains(u'~'))
        return sStr;
    return MarkerIdForm(sStr, MarkerNames());
}

QString MarkerIdForm(const QString& sStr, const MarkerNames& names)
{
    if (!sStr.contains(u'~'))
        return sStr;
    // "~name~" can only stand where name is the whole text between two
    // tildes: only the names found so are replaced (in the list's order, as
    // each replacement may leave a number that a later name matches), and
    // the line is not searched once for every marker name.
    // Most tildes in a report's lines stand around numbers already: a line
    // between whose tildes no name stands keeps its text.
    if (!names.m_tildeInName && !nameBetweenTildes(names.m_names, names.m_firstChars, QStringView(sStr)))
        return sStr;
    QSet<QStringView> between;
    {
        const QStringView text(sStr);
        for (qsizetype from = text.indexOf(u'~'); from >= 0;) {
            const qsizetype to = text.indexOf(u'~', from + 1);
            if (to < 0)
                break;
            between.insert(text.sliced(from + 1, to - from - 1));
            from = to;
        }
    }
    QString out = sStr;
    for (const MarkerNames::Entry& e : names.m_entries) {
        if (!e.name.contains(u'~') && !between.contains(QStringView(e.name)))
            continue;
        out.replace(u'~' + e.name + u'~', u'~' + e.number + u'~', Qt::CaseSensitive);
        between.insert(QStringView(e.number));
    }
    return out;
}

QString SprachZusatzVonTyp(const QString& sTyp)
{
    const QString ende = sTyp.right(3).toLower();
    if (ende == u"eng" || ende == u"fre")
        return ende;
    return {};
}

QString NormalisiereTyp(const QString& sTyp)
{
    QString typ = sTyp;
    if (!SprachZusatzVonTyp(typ).isEmpty())
        typ.chop(3);
    if (typ.startsWith(u"vda", Qt::CaseInsensitive))
        typ = typ.toUpper();
    else if (typ.startsWith(u"qs9000", Qt::CaseInsensitive))
        typ = QStringLiteral("QS9000") + typ.mid(7);
    return typ;
}

}  // namespace zarp::model::ReportFileFormat
