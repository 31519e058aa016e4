/*
 * Builds a tolerance callout as a string of ~...~ markers. The list and modifier texts come from
 * two fixed tables, and the selection and ticks are row numbers into those same tables. apply
 * reads the public fields and leaves its result in m_strResult.
 */
#include "maskctl/mask/dialogs/LagetoleranzModel.h"

#include "platform/text/ResourceModule.h"
#include "common/SymbolFonts.h"

namespace zarp::mask {

using platform::ResourceModule::ResText;
namespace SymbolFonts = common::SymbolFonts;

namespace {

// Tolerance-font code and name text of each list position.
struct Characteristic {
    uint8_t code;
    int32_t textNr;
};
// The order here is the list order: selected indexes this table directly, so reordering rows
// changes which characteristic a position means.
constexpr std::array<Characteristic, 14> kCharacteristics = {{
    {130, 1207}, {132, 1206}, {133, 1208}, {135, 1209}, {136, 1210}, {137, 1211}, {138, 1212},
    {139, 1219}, {140, 1217}, {142, 1218}, {144, 1214}, {143, 1213}, {146, 1215}, {134, 1216},
}};

struct Modifier {
    char32_t privateUse;
    int32_t textNr;
    const char* marker;
};
// Rows match the ticked array index by index; both must keep the same length, because apply loops
// over this table and reads ticked.
constexpr std::array<Modifier, 3> kModifiers = {{
    {U'\uEB17', 1314, "~EKreis~"},
    {U'\uEB0E', 1315, "~MKreis~"},
    {U'\uEB18', 1316, "~PKreis~"},
}};

QString glyphText(char32_t c) { return QString::fromUcs4(&c, 1); }

}  // namespace

QStringList LagetoleranzModel::characteristicEntries()
{
    QStringList entries;
    for (const Characteristic& c : kCharacteristics)
        entries << glyphText(SymbolFonts::toleranceCharacter(c.code)) + u' ' + ResText(c.textNr);
    return entries;
}

QString LagetoleranzModel::modifierText(int row)
{
    if (row < 0 || row >= int(kModifiers.size()))
        return {};
    const Modifier& m = kModifiers[size_t(row)];
    return glyphText(SymbolFonts::circledLetter(m.privateUse)) + u' ' + ResText(m.textNr);
}

// Characters are dropped before the cut: "A~BCD" becomes "ABCD", then "ABC". Cutting first would
// leave only "AB".
QString LagetoleranzModel::cleanReference(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (!refusesReferenceCharacter(c))
            out += c;
    return out.left(kReferenceLength);
}

void LagetoleranzModel::toggle(int row)
{
    if (row >= 0 && row < int(ticked.size()))
        ticked[size_t(row)] = !ticked[size_t(row)];
}

// With a characteristic selected, ticked[1] set, reference "AB" and orderSignificant true, the
// result is the name between tildes, then ~MKreis~, then ~Bezug$1$AB~. Without a valid selection
// it is empty, whatever else is set.
QString LagetoleranzModel::apply()
{
    m_strResult.clear();
    if (selected < 0 || selected >= int(kCharacteristics.size()))
        return m_strResult;
    m_strResult = u'~' + ResText(kCharacteristics[size_t(selected)].textNr) + u'~';
    for (size_t row = 0; row < kModifiers.size(); ++row)
        if (ticked[row])
            m_strResult += QLatin1String(kModifiers[row].marker);
    const QString ref = cleanReference(reference);
    if (!ref.isEmpty())
        m_strResult += (orderSignificant ? QStringLiteral("~Bezug$1$") : QStringLiteral("~Bezug$0$")) + ref + u'~';
    return m_strResult;
}

}  // namespace zarp::mask
