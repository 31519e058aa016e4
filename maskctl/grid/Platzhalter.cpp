/*
 * Translates placeholders written between tildes from numbers to names and back, and hands them to
 * the symbol font code as numbers. The three functions walk one table of placeholder and text
 * numbers and ask the resource module for the names at each call, so no name is kept here. A text
 * without a tilde comes back unchanged.
 */
#include "maskctl/grid/Platzhalter.h"

#include "common/SymbolFonts.h"
#include "platform/text/ResourceModule.h"

#include <QStringList>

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
    if (!text.contains(u'~'))
        return text;
    QString out = text;
    // One pass per number lets neighbours share a tilde: in ~2266~2267~ the first pass leaves
    // ~2267~ whole for the second.
    for (const auto& [number, textId] : kTable) {
        const QString placeholder = u'~' + QString::number(number) + u'~';
        if (out.contains(placeholder))
            out.replace(placeholder, u'~' + platform::ResourceModule::ResText(textId) + u'~');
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
                // The first table row with this name decides the number.
                break;
            }
        }
    }
    const QString joined = parts.join(u'~');
    return joined.isEmpty() ? text : joined;
}

QString toSigns(const QString& text)
{
    if (!text.contains(u'~'))
        return text;
    return foundation::SymbolFonts::markersAsSigns(text, [](const QString& inner) {
        // Both spellings match, the number and its name; 0 is the answer for whatever the table
        // lacks.
        for (const auto& [number, textId] : kTable)
            if (inner == QString::number(number) || inner == platform::ResourceModule::ResText(textId))
                return number;
        return 0;
    });
}

}  // namespace zarp::mask::Platzhalter
