#include "maskctl/mask/Platzhalter.h"

#include "platform/text/ResourceModule.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace zarp::mask::Platzhalter {

namespace {

// Placeholder number and text number of its name, in replacement order.
constexpr std::array<std::pair<int, int>, 27> kTable{{
    {2266, 1277}, {2267, 1278}, {2268, 1279}, {2269, 1280}, {2270, 1281}, {2271, 1282}, {2272, 1283},
    {2273, 1286}, {2275, 1284}, {2274, 1287}, {2276, 1285}, {2277, 1288}, {2278, 1289}, {2150, 1206},
    {2151, 1207}, {2152, 1208}, {2153, 1209}, {2154, 1212}, {2155, 1214}, {2156, 1213}, {2157, 1219},
    {2158, 1217}, {2159, 1218}, {2160, 1210}, {2161, 1211}, {2162, 1215}, {2163, 1216},
}};

// The name of entry i of the table in the current language, read once per
// language and string table: every grid row with a placeholder asks.
const QString& nameOf(size_t i)
{
    struct Names {
        int32_t language = -1;
        uint64_t generation = 0;
        std::array<std::optional<QString>, kTable.size()> names;
    };
    thread_local Names cache;
    const platform::StringTable& table = platform::ownStringTable();
    if (cache.language != table.LangNr || cache.generation != table.generation()) {
        cache.names.fill(std::nullopt);
        cache.language = table.LangNr;
        cache.generation = table.generation();
    }
    std::optional<QString>& name = cache.names[i];
    if (!name)
        name = platform::ResourceModule::ResText(kTable[i].second);
    return *name;
}

// The number of four digits between two tildes, or -1.
int placeholderNumber(QStringView between)
{
    if (between.size() != 4)
        return -1;
    int number = 0;
    for (const QChar c : between) {
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

}  // namespace

QString toNames(const QString& text)
{
    QString out;
    return toNamesInto(text, out) ? out : text;
}

bool toNamesInto(QStringView view, QString& out)
{
    const qsizetype firstTilde = view.indexOf(u'~');
    if (firstTilde < 0)
        return false;
    // Most texts with a tilde hold one placeholder and no other tilde: it is
    // put in place directly. A name with a tilde of its own takes the
    // general way below.
    const qsizetype secondTilde = view.indexOf(u'~', firstTilde + 1);
    if (secondTilde >= 0 && view.indexOf(u'~', secondTilde + 1) < 0) {
        const QStringView between = view.sliced(firstTilde + 1, secondTilde - firstTilde - 1);
        const int number = placeholderNumber(between);
        const auto entry = std::find_if(kTable.cbegin(), kTable.cend(), [&](const auto& e) { return e.first == number; });
        if (entry == kTable.cend())
            return false;
        const QString& name = nameOf(size_t(entry - kTable.cbegin()));
        if (!name.contains(u'~')) {
            // Made in one piece in out's room: the text around the
            // placeholder and the name.
            out.resize(view.size() - between.size() + name.size());
            QChar* to = out.data();
            to = std::copy(view.begin(), view.begin() + firstTilde + 1, to);
            to = std::copy(name.begin(), name.end(), to);
            std::copy(view.begin() + secondTilde, view.end(), to);
            return true;
        }
    }
    // The placeholders, made once: every grid row with a tilde asks for them.
    static const std::array<QString, kTable.size()> placeholders = [] {
        std::array<QString, kTable.size()> out;
        for (size_t i = 0; i < kTable.size(); ++i)
            out[i] = u'~' + QString::number(kTable[i].first) + u'~';
        return out;
    }();
    // A placeholder stands between two neighbouring tildes: one pass finds
    // the numbers there, and only their placeholders are searched for. A
    // name without tildes keeps the tildes where they were, so no later
    // placeholder can appear; after a name with one, every later placeholder
    // is searched for again.
    std::array<bool, kTable.size()> present{};
    for (qsizetype from = firstTilde; from >= 0;) {
        const qsizetype to = view.indexOf(u'~', from + 1);
        if (to < 0)
            break;
        const int number = placeholderNumber(view.sliced(from + 1, to - from - 1));
        for (size_t i = 0; i < kTable.size(); ++i)
            if (kTable[i].first == number)
                present[i] = true;
        from = to;
    }
    out = view.toString();
    bool searchAll = false;
    bool replaced = false;
    for (size_t i = 0; i < kTable.size(); ++i) {
        if (!present[i] && !searchAll)
            continue;
        const QString& placeholder = placeholders[i];
        if (!out.contains(placeholder))
            continue;
        const QString& name = nameOf(i);
        out.replace(placeholder, u'~' + name + u'~');
        replaced = true;
        searchAll = searchAll || name.contains(u'~');
    }
    return replaced;
}

QString toNumbers(const QString& text)
{
    if (text.isEmpty() || !text.contains(u'~'))
        return text;
    QStringList parts = text.split(u'~');
    for (QString& part : parts) {
        if (part.isEmpty())
            continue;
        for (size_t i = 0; i < kTable.size(); ++i) {
            if (part == nameOf(i)) {
                part = QString::number(kTable[i].first);
                break;
            }
        }
    }
    const QString joined = parts.join(u'~');
    return joined.isEmpty() ? text : joined;
}

}  // namespace zarp::mask::Platzhalter
