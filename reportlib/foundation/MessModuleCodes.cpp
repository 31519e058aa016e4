#include "reportlib/foundation/MessModuleCodes.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/FieldRights.h"
#include "reportlib/foundation/HostColumnEnds.h"
#include "reportlib/foundation/HostModes.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/ValueFormat.h"
#include "common/MessModuleValues.h"
#include "platform/text/ResourceModule.h"
#include "common/csvSep.h"

#include <QHash>

#include <algorithm>
#include <forward_list>
#include <list>
#include <numeric>
#include <vector>

#include <array>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zarp::foundation::MessModule {

using platform::ResourceModule::ResText;

namespace {

constexpr std::array<int, 5> kHerkunftTexte{1643, 1644, 1645, 1646, 2291};

struct Sprache {
    const char* id;
    int text;
};
constexpr std::array<Sprache, 5> kSprachen{{{"7", 2324}, {"9", 2325}, {"12", 2326}, {"10", 2327}, {"16", 2328}}};

/// Where each symbol of a symbol list stands (a symbol listed twice at its
/// first place; the empty item after the last separator is no place). Every
/// line of a part report asks with the same list: the last one is kept.
const QHash<QString, int16_t>& symbolPlaces(const QString& symbols)
{
    static QString known;
    static QHash<QString, int16_t> places;
    static bool filled = false;
    if (filled && symbols == known)
        return places;
    common::csvSep list;
    list.setQuellstring(symbols);
    places.clear();
    for (int16_t i = 0; i < list.Count(); ++i)
        if (!places.contains(list.items().at(i)))
            places.insert(list.items().at(i), i);
    known = symbols;
    filled = true;
    return places;
}

/// The place in a symbol list of each host column (-1 for none), and
/// whether the column holds measured values or the rating. Every line of a
/// part report asks with the same lists: the last answer is kept.
struct HostColumnPlace {
    int16_t place = -1;
    bool measured = false;  // "ist1" or "ist2"
    bool rating = false;    // "ok"
};
struct HostColumns {
    std::vector<HostColumnPlace> table;
    HostColumnPlace beyond;  // the columns past the table
    /// When the first `inOrder` host columns stand at their own places and
    /// no other column has a place, a line keeps its values where they are:
    /// -1 otherwise. That holds for a host whose list begins with the part
    /// report's symbols in their order; decided once per list, not per line.
    qsizetype inOrder = -1;
    bool measuredInOrder = false;  // a measured column among the first inOrder
    bool ratingInOrder = false;    // the rating column among the first inOrder
    /// The host column whose value goes to each place (-1: none), when no
    /// place takes more than one column and no column past the table has a
    /// place: a line is then cut at its first separators and filled place
    /// by place. Empty otherwise.
    std::vector<int16_t> sourceOf;
    /// The places a line of m values fills (m up to the last placed
    /// column's number + 1, which is all of a line that is read).
    std::vector<int16_t> placesFilled;
    /// The separators (by number, ascending) around the placed columns'
    /// values: only where they stand is recorded.
    std::vector<qsizetype> bounds;
};

/// The table of the host columns for a symbol list, made anew.
HostColumns makeHostColumns(const QString& symbols, const QStringList& hostColumns)
{
    HostColumns made;
    const QHash<QString, int16_t>& places = symbolPlaces(symbols);
    auto placeOf = [&](const QString& s) {
        HostColumnPlace p;
        p.place = places.value(s, int16_t(-1));
        p.measured = s == u"ist1" || s == u"ist2";
        p.rating = s == u"ok";
        return p;
    };
    made.table.reserve(size_t(hostColumns.size()));
    for (const QString& s : hostColumns)
        made.table.push_back(placeOf(s));
    made.beyond = placeOf(QString());
    qsizetype inOrder = 0;
    while (size_t(inOrder) < made.table.size() && made.table[size_t(inOrder)].place == inOrder)
        ++inOrder;
    const bool restUnplaced = made.beyond.place < 0 &&
                              std::all_of(made.table.begin() + inOrder, made.table.end(),
                                          [](const HostColumnPlace& c) { return c.place < 0; });
    if (restUnplaced) {
        made.inOrder = inOrder;
        for (qsizetype k = 0; k < inOrder; ++k) {
            made.measuredInOrder |= made.table[size_t(k)].measured;
            made.ratingInOrder |= made.table[size_t(k)].rating;
        }
    }
    if (made.beyond.place < 0) {
        std::vector<int16_t> sourceOf;
        std::vector<int16_t> placesFilled{0};
        bool once = true;
        for (size_t k = 0; k < made.table.size(); ++k) {
            const int16_t place = made.table[k].place;
            if (place >= 0) {
                if (size_t(place) >= sourceOf.size())
                    sourceOf.resize(size_t(place) + 1, int16_t(-1));
                once = once && sourceOf[size_t(place)] < 0;
                sourceOf[size_t(place)] = int16_t(k);
            }
            placesFilled.push_back(std::max(placesFilled.back(), int16_t(place + 1)));
        }
        if (once) {
            // Columns after the last placed one are not read.
            while (placesFilled.size() > 1 && made.table[placesFilled.size() - 2].place < 0)
                placesFilled.pop_back();
            for (qsizetype k = 0; k + 1 < qsizetype(placesFilled.size()); ++k) {
                if (made.table[size_t(k)].place < 0)
                    continue;
                if (k > 0 && (made.bounds.empty() || made.bounds.back() < k - 1))
                    made.bounds.push_back(k - 1);
                made.bounds.push_back(k);
            }
            made.sourceOf = std::move(sourceOf);
            made.placesFilled = std::move(placesFilled);
        }
    }
    return made;
}

const HostColumns& hostColumnPlaces(const QString& symbols, const QStringList& hostColumns)
{
    // A report's part reports ask in turn, each with its own symbol line,
    // and every load asks again: the tables of the last few lists are kept,
    // the one asked last first.
    struct Known {
        QString symbols;
        QStringList columns;
        HostColumns table;
    };
    static std::list<Known> known;
    constexpr size_t kKept = 16;
    // Every line of a part report asks with the part report's own symbol
    // text and the host's list: the same characters in the same place need
    // no comparing.
    if (!known.empty()) {
        const Known& last = known.front();
        if (symbols.constData() == last.symbols.constData() && symbols.size() == last.symbols.size() &&
            hostColumns.constData() == last.columns.constData() && hostColumns.size() == last.columns.size())
            return last.table;
    }
    auto it = std::find_if(known.begin(), known.end(), [&](const Known& k) { return k.symbols == symbols && k.columns == hostColumns; });
    if (it == known.end()) {
        known.push_front(Known{symbols, hostColumns, makeHostColumns(symbols, hostColumns)});
        if (known.size() > kKept)
            known.pop_back();
    } else {
        known.splice(known.begin(), known, it);
    }
    // Kept as the texts just asked with (equal ones): the lines after find
    // them in place.
    Known& first = known.front();
    first.symbols = symbols;
    first.columns = hostColumns;
    return first.table;
}

/// Room for where a line's host columns end: on the stack for the lists
/// hosts use, so that a line needs no look-up of the thread's kept lists;
/// those serve a longer list.
class ColumnEndsRoom {
public:
    explicit ColumnEndsRoom(const HostColumns& host)
        : m_columns(qsizetype(host.placesFilled.size()) - 1), m_at(m_columns <= kOnStack ? m_onStack : kept(m_columns))
    {
    }
    qsizetype columns() const { return m_columns; }
    qsizetype* data() const { return m_at; }

private:
    static constexpr qsizetype kOnStack = 256;
    static qsizetype* kept(qsizetype columns);

    qsizetype m_columns;
    qsizetype m_onStack[kOnStack];
    qsizetype* m_at;
};

/// Where the values of the host columns end, for a line of size
/// characters: ends[c] is the separator after column c, noted only for the
/// columns around placed values; the result is the number of columns the
/// line holds, at most the columns read. Throws an overflow for a line of
/// more separators than a list holds.
template <typename Char>
qsizetype hostColumnEnds(const Char* chars, qsizetype size, const HostColumns& host, const ColumnEndsRoom& ends)
{
    return columnEnds::hostColumnEnds(chars, size, ends.columns(), host.bounds, ends.data());
}

/// The reordered line into out when no value changes on the way: each
/// goes from the line straight to its place. Each column has one place at
/// most, so the line and a separator per place are room enough.
template <typename Char, typename Out>
void placeValues(const Char* chars, qsizetype size, const HostColumns& host, qsizetype k, const qsizetype* endAt, Out& out)
{
    const int16_t* const sourceOf = host.sourceOf.data();
    const size_t places = size_t(host.placesFilled[size_t(k)]);
    out.resize(size + qsizetype(places));
    Char* const start = reinterpret_cast<Char*>(out.data());
    Char* to = start;
#if defined(__SSE2__)
    // Most values are a few characters: one block of 16 bytes each, where
    // the line and the room hold one, rather than a library call per value.
    // What the block writes past the value is written over by what follows
    // (the separator first) or cut off below.
    constexpr qsizetype kBlock = qsizetype(16 / sizeof(Char));
    const qsizetype room = size + qsizetype(places);
#endif
    for (size_t place = 0; place < places; ++place) {
        const int16_t column = sourceOf[place];
        if (column >= 0 && column < k) {
            const qsizetype from = column == 0 ? 0 : endAt[column - 1] + 1;
            const qsizetype length = endAt[column] - from;
#if defined(__SSE2__)
            if (length <= kBlock && from + kBlock <= size && (to - start) + kBlock <= room) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + from)));
                to += length;
                *to++ = Char('^');
                continue;
            }
#endif
            to = std::copy(chars + from, chars + from + length, to);
        }
        *to++ = Char('^');
    }
    out.truncate(to - start);
}

/// The line up to and including its n-th "^" (n > 0, the line holding at
/// least n of them), or up to its last "^" when it holds fewer: where the
/// values stay in place, that is the whole reordered line.
template <typename Char>
qsizetype inOrderLength(const Char* chars, qsizetype size, qsizetype n, qsizetype carets)
{
    if (carets <= n) {
        qsizetype last = size - 1;
        while (last >= 0 && chars[last] != Char('^'))
            --last;
        return last + 1;
    }
    qsizetype end = -1;
    for (qsizetype seen = 0; seen < n;)
        seen += chars[++end] == Char('^');
    return end + 1;
}

// Kept between calls: a report's lines each pass the reorder, and its
// lists would otherwise be allocated for every one. One thread-local
// object, found once a line at most: this library's thread-locals are
// looked up by a call each time.
struct ReorderRoom {
    std::vector<QStringView> valuesByPlace;
    std::vector<qsizetype> caretsSeen;
};

ReorderRoom& reorderRoom()
{
    static thread_local ReorderRoom room;
    return room;
}

qsizetype* ColumnEndsRoom::kept(qsizetype columns)
{
    std::vector<qsizetype>& ends = reorderRoom().caretsSeen;
    ends.resize(size_t(columns));
    return ends.data();
}

}  // namespace

void FillHerkunftNamen()
{
    auto& names = lib<ReportTypeSettings>().HerkunftNamen;
    for (size_t i = 0; i < kHerkunftTexte.size(); ++i)
        names[i] = ResText(kHerkunftTexte[i]);
}

int16_t BerichtsTypNr(const QString& sName)
{
    const auto& names = lib<ReportTypeSettings>().HerkunftNamen;
    if (sName == u"FPART")
        return 6;
    if (sName == u"FMEA")
        return 5;
    // The order in which the names have always been compared; the first
    // name (code 0) is the default.
    for (int code : {1, 4, 2, 3})
        if (sName == names[size_t(code)])
            return int16_t(code);
    return 0;
}

QString BerichtsTypName(int32_t nCode)
{
    const auto& m = lib<ReportTypeSettings>();
    if (nCode >= 0 && nCode <= 4)
        return m.HerkunftNamen[size_t(nCode)];
    if (nCode == 5)
        return lib<HostModes>().FpartModus ? QStringLiteral("FPART") : QStringLiteral("FMEA");
    if (nCode == 6)
        return QStringLiteral("FPART");
    return {};
}

QString HistAktion(int16_t nCode)
{
    static constexpr std::array<int, 12> texts{2026, 2027, 2028, 2029, 2033, 2034, 2035, 2059, 2060, 2429, 2456, 2461};
    if (nCode >= 1 && nCode <= 12)
        return ResText(texts[size_t(nCode - 1)]);
    return ResText(2022);
}

QString SpracheId(const QString& sName)
{
    for (const Sprache& s : kSprachen)
        if (sName == ResText(s.text))
            return QString::fromLatin1(s.id);
    return QStringLiteral("7");
}

QString SpracheName(const QString& sId)
{
    for (const Sprache& s : kSprachen)
        if (sId == QLatin1String(s.id))
            return ResText(s.text);
    return {};
}

namespace {

/// Whether a file's measured values use another separator than our own:
/// asked for every line read.
bool separatorsDiffer(const ValueFormat& m)
{
    // Compared as strings: a string's own utf16() copies a text it does
    // not own (a literal, the empty one) to end it with a zero, each call.
    return m.WertTrenner[0] != m.WertTrenner[1];
}

/// Text as the contents of out, in out's room when it is its own.
void assign(QString& out, QStringView text)
{
    out.resize(text.size());
    std::copy(text.utf16(), text.utf16() + text.size(), reinterpret_cast<char16_t*>(out.data()));
}

/// The settings every line's reorder reads, found once: a bag stays where
/// it is while the library is loaded (going back to its loaded state
/// refills it in place).
struct ReorderSettings {
    const ValueFormat& format = lib<ValueFormat>();
    const FieldRights& rights = lib<FieldRights>();
    const HostModes& modes = lib<HostModes>();
};

const ReorderSettings& reorderSettings()
{
    static const ReorderSettings settings;
    return settings;
}

/// DatenUmsetzen of text into out; whole is the text as a string of its
/// own, when the caller holds one: a line that stays as it is is then
/// shared.
void reordered(QStringView sDaten, const QString& sSymbole, const QString* whole, QString& out)
{
    const ReorderSettings& settings = reorderSettings();
    const auto& m = settings.format;
    const auto& rights = settings.rights;
    if (rights.MerkSym.Count() <= 0) {
        if (whole)
            out = *whole;
        else
            assign(out, sDaten);
        return;
    }
    const HostColumns& host = hostColumnPlaces(sSymbole, rights.MerkSym.items());
    const std::vector<HostColumnPlace>& columns = host.table;
    const HostColumnPlace& beyondHostColumns = host.beyond;
    const bool trennerUmsetzen = separatorsDiffer(m);
    const bool bizLayer = settings.modes.BizLayerModus;
    // Values in place, none of them changed: the line's own leading part.
    // A line of more "^" than a list holds takes the way below, which says so.
    if (host.inOrder > 0 && !(trennerUmsetzen && host.measuredInOrder) && !(bizLayer && host.ratingInOrder) &&
        sDaten.size() <= 32768) {
        const qsizetype carets = std::count(sDaten.utf16(), sDaten.utf16() + sDaten.size(), u'^');
        if (carets > 0) {
            const qsizetype length = inOrderLength(sDaten.utf16(), sDaten.size(), host.inOrder, carets);
            if (length == sDaten.size() && whole)
                out = *whole;
            else
                assign(out, sDaten.first(length));
            return;
        }
    }
    // The values stay in the line's text; only a value that changes on the
    // way is made anew (a list keeps each one where the views find it, and
    // costs nothing while no value changes).
    ReorderRoom& kept = reorderRoom();
    std::vector<QStringView>& byPlace = kept.valuesByPlace;
    byPlace.clear();
    std::forward_list<QString> changed;
    auto placed = [&](const HostColumnPlace& c, QStringView value) {
        QStringView v = value;
        if (trennerUmsetzen && c.measured)
            v = changed.emplace_front(common::MessModule::Ersetzen(value.toString(), m.WertTrenner[1], m.WertTrenner[0]));
        if (c.rating && bizLayer) {
            if (v == u"0")
                v = changed.emplace_front(ResText(1637));
            else if (v == u"1")
                v = changed.emplace_front(ResText(1636));
            else if (v == u"2")
                v = changed.emplace_front(QStringLiteral("b.i.O."));
        }
        return v;
    };
    const QStringView text(sDaten);
    const char16_t* const chars = text.utf16();
    const qsizetype size = text.size();
    if (!host.placesFilled.empty()) {
        const ColumnEndsRoom ends(host);
        const qsizetype k = hostColumnEnds(chars, size, host, ends);
        const qsizetype* const endAt = ends.data();
        if (!trennerUmsetzen && !bizLayer) {
            placeValues(chars, size, host, k, endAt, out);
            return;
        }
        byPlace.resize(size_t(host.placesFilled[size_t(k)]));
        // Through plain pointers: the lists are the thread's, and the
        // compiler would look each up again after every call.
        QStringView* const valueAt = byPlace.data();
        const int16_t* const sourceOf = host.sourceOf.data();
        const size_t places = byPlace.size();
        for (size_t place = 0; place < places; ++place) {
            const int16_t column = sourceOf[place];
            if (column < 0 || column >= k)
                continue;
            const qsizetype from = column == 0 ? 0 : endAt[column - 1] + 1;
            const QStringView value = text.sliced(from, endAt[column] - from);
            const HostColumnPlace& c = columns[size_t(column)];
            valueAt[place] = (trennerUmsetzen && c.measured) || (bizLayer && c.rating) ? placed(c, value) : value;
        }
    } else {
        // Every value that ends with a separator (the text after the last
        // one is the list's closing empty item), scanned by hand: the values
        // are a few characters each, shorter than what a search call costs
        // to set up.
        qsizetype start = 0;
        int k = 0;
        for (qsizetype end = 0; end < size; ++end) {
            if (chars[end] != u'^')
                continue;
            if (k > 32767)
                throw vb::VbError::overflow();
            const QStringView value = text.sliced(start, end - start);
            start = end + 1;
            const int column = k++;
            const HostColumnPlace& c = size_t(column) < columns.size() ? columns[size_t(column)] : beyondHostColumns;
            if (c.place < 0)
                continue;
            if (size_t(c.place) >= byPlace.size())
                byPlace.resize(size_t(c.place) + 1);
            byPlace[size_t(c.place)] = placed(c, value);
        }
    }
    // Each value at its place, places not given empty, and the separator
    // after the last, as the lists of the system end.
    qsizetype length = qsizetype(byPlace.size());
    for (const QStringView v : byPlace)
        length += v.size();
    out.resize(length);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (const QStringView v : byPlace) {
        to = std::copy(v.utf16(), v.utf16() + v.size(), to);
        *to++ = u'^';
    }
}

}  // namespace

QString DatenUmsetzen(const QString& sDaten, const QString& sSymbole)
{
    QString out;
    reordered(sDaten, sSymbole, &sDaten, out);
    return out;
}

void DatenUmsetzen(QStringView sDaten, const QString& sSymbole, QString& sZiel)
{
    reordered(sDaten, sSymbole, nullptr, sZiel);
}

bool DatenUmsetzen(QLatin1StringView sDaten, const QString& sSymbole, QByteArray& sZiel)
{
    const auto copy = [&](qsizetype length) {
        sZiel.resize(length);
        std::memcpy(sZiel.data(), sDaten.data(), size_t(length));
    };
    const ReorderSettings& settings = reorderSettings();
    const auto& rights = settings.rights;
    if (rights.MerkSym.Count() <= 0) {
        copy(sDaten.size());
        return true;
    }
    // A line too long for a list is refused by the text's way, which says how.
    if (sDaten.size() > 32768)
        return false;
    const auto& m = settings.format;
    const HostColumns& host = hostColumnPlaces(sSymbole, rights.MerkSym.items());
    const bool trennerUmsetzen = separatorsDiffer(m);
    const bool bizLayer = settings.modes.BizLayerModus;
    const char* const chars = sDaten.data();
    const qsizetype size = sDaten.size();
    if (host.inOrder > 0 && !(trennerUmsetzen && host.measuredInOrder) && !(bizLayer && host.ratingInOrder)) {
        const qsizetype carets = std::count(chars, chars + size, '^');
        if (carets > 0) {
            copy(inOrderLength(chars, size, host.inOrder, carets));
            return true;
        }
    }
    // A value that changes on the way may leave Latin-1.
    if (host.placesFilled.empty() || trennerUmsetzen || bizLayer)
        return false;
    const ColumnEndsRoom ends(host);
    const qsizetype k = hostColumnEnds(chars, size, host, ends);
    placeValues(chars, size, host, k, ends.data(), sZiel);
    return true;
}

bool FeldRecht(const QString& sFeld, const QString& sRecht)
{
    bool result = false;
    for (const clsRechte& r : lib<FieldRights>().FeldRechte)
        if (r.GetField().compare(sFeld, Qt::CaseInsensitive) == 0)
            result = r.CheckRight(sRecht);
    return result;
}

namespace {

template <typename List>
auto& checked(List& list, qsizetype i)
{
    if (i < 0 || i >= list.size())
        throw vb::VbError::subscript();
    return list[i];
}

// Sorts werte[lo..hi] stably and moves the companions along. The old
// quicksort picked a random pivot and compared ranges of two differently from
// the partition steps, so one input could come out in different orders from
// run to run; one comparison per call makes the result repeatable. An index
// outside either array raises error 9 before anything moves.
template <typename Values, typename Less>
void sortRange(Values& werte, QStringList& begleit, qsizetype lo, qsizetype hi, Less less)
{
    if (lo >= hi)
        return;
    if (lo < 0 || hi >= werte.size() || hi >= begleit.size())
        throw vb::VbError::subscript();
    std::vector<qsizetype> order(size_t(hi - lo + 1));
    std::iota(order.begin(), order.end(), lo);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return less(werte[a], werte[b]); });
    const Values w = werte;
    const QStringList c = begleit;
    for (size_t k = 0; k < order.size(); ++k) {
        werte[lo + qsizetype(k)] = w[order[k]];
        begleit[lo + qsizetype(k)] = c[order[k]];
    }
}

}  // namespace

void SortiereZahlen(QList<double>& dWerte, QStringList& sBegleit, int32_t nVon, int32_t nBis)
{
    const qsizetype lo = nVon == 0 ? 0 : nVon;
    const qsizetype hi = nBis == 0 ? dWerte.size() - 1 : nBis;
    try {
        sortRange(dWerte, sBegleit, lo, hi, [](double a, double b) { return a < b; });
    } catch (const vb::VbError&) {
        // Ends quietly, the arrays unchanged.
    }
}

void SortiereText(QStringList& sWerte, QStringList& sBegleit, int32_t nVon, int32_t nBis)
{
    const qsizetype lo = nVon == 0 ? 0 : nVon;
    const qsizetype hi = nBis == 0 ? sWerte.size() - 1 : nBis;
    // A range of exactly two compares without case, longer ones by character codes.
    if (hi - lo == 1)
        sortRange(sWerte, sBegleit, lo, hi, [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
    else
        sortRange(sWerte, sBegleit, lo, hi, [](const QString& a, const QString& b) { return a < b; });
}

}  // namespace zarp::foundation::MessModule
