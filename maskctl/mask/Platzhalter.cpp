#include "maskctl/mask/Platzhalter.h"

#include "platform/text/ResourceModule.h"

#include <QStringList>

#include <algorithm>
#include <array>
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

}  // namespace

QString toNames(const QString& text)
{
    const QStringView view(text);
    const qsizetype firstTilde = view.indexOf(u'~');
    if (firstTilde < 0)
        return text;
    // Most texts with a tilde hold one placeholder and no other tilde: it is
    // put in place directly. A name with a tilde of its own takes the
    // general way below.
    const qsizetype secondTilde = view.indexOf(u'~', firstTilde + 1);
    if (secondTilde >= 0 && view.indexOf(u'~', secondTilde + 1) < 0) {
        const QStringView between = view.sliced(firstTilde + 1, secondTilde - firstTilde - 1);
        bool ok = false;
        const int number = between.size() == 4 ? between.toInt(&ok) : 0;
        const auto entry = std::find_if(kTable.cbegin(), kTable.cend(), [&](const auto& e) { return ok && e.first == number; });
        if (entry == kTable.cend())
            return text;
        const QString name = platform::ResourceModule::ResText(entry->second);
        if (!name.contains(u'~')) {
            QString out;
            out.reserve(text.size() - between.size() + name.size());
            out.append(view.first(firstTilde + 1)).append(name).append(view.sliced(secondTilde));
            return out;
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
        const QStringView between = view.sliced(from + 1, to - from - 1);
        bool ok = false;
        const int number = between.size() == 4 ? between.toInt(&ok) : 0;
        if (ok)
            for (size_t i = 0; i < kTable.size(); ++i)
                if (kTable[i].first == number)
                    present[i] = true;
        from = to;
    }
    QString out = text;
    bool searchAll = false;
    for (size_t i = 0; i < kTable.size(); ++i) {
        if (!present[i] && !searchAll)
            continue;
        const QString& placeholder = placeholders[i];
        if (!out.contains(placeholder))
            continue;
        const QString name = platform::ResourceModule::ResText(kTable[i].second);
        out.replace(placeholder, u'~' + name + u'~');
        searchAll = searchAll || name.contains(u'~');
    }
    return out;
}

QString toNumbers(const QString& text)
{
    if (text.isEmpty() || !text.contains(u'~'))
        return text;
    QStringList parts = text.split(u'~');
    for (QString& part : parts) {
        if (part.isEmpty())
            continue;
        for (const auto& [number, textId] : kTable) {
            if (part == platform::ResourceModule::ResText(textId)) {
                part = QString::number(number);
                break;
            }
        }
    }
    const QString joined = parts.join(u'~');
    return joined.isEmpty() ? text : joined;
}

}  // namespace zarp::mask::Platzhalter
