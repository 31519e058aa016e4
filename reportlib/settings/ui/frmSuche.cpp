/*
 * Moves the search dialog's values between its control fields and the user's settings store.
 * ReadSettings takes the keys in a fixed order and WriteSettings writes them in the same order,
 * each key by itself, so either can stop halfway. AddItem must have filled the field boxes before
 * ReadSettings runs, because a saved label that a box does not list ends the reading. btnOK_Click
 * saves first and then sets the result flag.
 */
#include "reportlib/settings/ui/frmSuche.h"

#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "reportlib/foundation/SettingsSave.h"
#include "platform/vb/Conversions.h"
#include "reportlib/foundation/modHelpUnicode.h"

#include <optional>

namespace zarp::settings {

namespace {

constexpr int kTextNichtGespeichert = 2990;  // "The settings were not saved."

QString stored(const char* key, const char* defaultValue)
{
    return platform::UserSettings().get(QStringLiteral("Zarp"), QStringLiteral("Settings"), QString::fromLatin1(key),
                                        QString::fromLatin1(defaultValue));
}

/// A saved check value as a check box takes it, or nothing when it is no
/// number or no state of a check box.
std::optional<int16_t> checkValue(const QString& text)
{
    // The range test comes before the narrowing: a saved 65537 is refused here, while a cast made
    // first could turn it into a valid-looking 1.
    const auto n = vb::parseLocaleNumber(text);
    if (!n || (*n != 0 && *n != 1 && *n != 2))
        return std::nullopt;
    return int16_t(*n);
}

}  // namespace

void frmSuche::AddItem(const QString& sItem)
{
    // Each box gets its own insert position, since the lists are public and may differ. A label
    // added twice is listed twice.
    for (QStringList& items : comBoxItems)
        items.insert(foundation::modHelpUnicode::SortedInsertPos(items, sItem), sItem);
}

// k must be 0 to 2, as nothing checks it. The match is exact, including case, and a refused label
// leaves the earlier selection in place.
bool frmSuche::selectField(int k, const QString& label)
{
    if (!comBoxItems[size_t(k)].contains(label))
        return false;
    comBox[size_t(k)] = label;
    return true;
}

int16_t frmSuche::datentyp() const
{
    for (int i = 0; i < 3; ++i)
        if (optBereich[size_t(i)])
            return int16_t(i);
    return 0;
}

// An index outside 0 to 2 clears all three options, and datentyp() then reports 0, the same as for
// the first option.
void frmSuche::setDatentyp(int index)
{
    for (int i = 0; i < 3; ++i)
        optBereich[size_t(i)] = i == index;
}

// Values taken before a stop stay, and the later ones keep what they held. With Suchbegriff1_Wort
// saved as 5, the count option, first label and first text are replaced, but both of that key's
// check boxes and everything after them are untouched.
void frmSuche::ReadSettings()
{
    const auto check = [](const char* key, int16_t& box) {
        const auto v = checkValue(stored(key, "0"));
        if (v)
            box = *v;
        return v.has_value();
    };
    if (const auto v = checkValue(stored("ExplorerAnzahl", "1")))
        chkAnzahl = *v;
    else
        return;
    const char* feld[] = {"Suchbegriff1_Feld", "Suchbegriff2_Feld"};
    const char* text[] = {"Suchbegriff1", "Suchbegriff2"};
    const char* wort[] = {"Suchbegriff1_Wort", "Suchbegriff2_Wort"};
    const char* gross[] = {"Suchbegriff1_Case", "Suchbegriff2_Case"};
    for (int k = 0; k < 2; ++k) {
        const QString label = stored(feld[k], "");
        // An empty saved label is no reason to stop, but it does not clear the box either: a
        // selection made earlier remains.
        if (!label.isEmpty() && !selectField(k, label))
            return;
        txtSuche[size_t(k)] = stored(text[k], "");
        if (!check(wort[k], chkWort[size_t(k)]) || !check(gross[k], chkCase[size_t(k)]))
            return;
    }
    const QString label = stored("Suchbegriff3_Feld", "");
    if (!label.isEmpty() && !selectField(2, label))
        return;
    txtSuche[2] = stored("Suchbegriff3_von", "");
    txtSuche[3] = stored("Suchbegriff3_bis", "");
    const QString typ = stored("Suchbegriff3_Datentyp", "0");
    // Unlike the check values, an unusable data type is skipped without ending the reading, so
    // AlleBegriffe is still read.
    if (typ == u"0" || typ == u"1" || typ == u"2")
        setDatentyp(typ.toInt());
    check("AlleBegriffe", chkOr);
}

platform::SaveOutcome frmSuche::WriteSettings()
{
    const auto num = [](int16_t v) { return QString::number(v); };
    const QList<QPair<QString, QString>> keys = {
        {QStringLiteral("ExplorerAnzahl"), num(chkAnzahl)},
        {QStringLiteral("Suchbegriff1_Feld"), comBox[0]},
        {QStringLiteral("Suchbegriff1"), txtSuche[0]},
        {QStringLiteral("Suchbegriff1_Wort"), num(chkWort[0])},
        {QStringLiteral("Suchbegriff1_Case"), num(chkCase[0])},
        {QStringLiteral("Suchbegriff2_Feld"), comBox[1]},
        {QStringLiteral("Suchbegriff2"), txtSuche[1]},
        {QStringLiteral("Suchbegriff2_Wort"), num(chkWort[1])},
        {QStringLiteral("Suchbegriff2_Case"), num(chkCase[1])},
        {QStringLiteral("Suchbegriff3_Feld"), comBox[2]},
        {QStringLiteral("Suchbegriff3_von"), txtSuche[2]},
        {QStringLiteral("Suchbegriff3_bis"), txtSuche[3]},
        {QStringLiteral("Suchbegriff3_Datentyp"), num(datentyp())},
        {QStringLiteral("AlleBegriffe"), num(chkOr)},
    };
    platform::UserSettings settings;
    // One save per key means that a failure leaves the earlier keys new and the later ones old;
    // nothing is rolled back.
    for (const auto& key : keys)
        if (platform::SaveOutcome saved =
                settings.save(QStringLiteral("Zarp"), QStringLiteral("Settings"), {key}, platform::RegistryStore::kUserLockWait);
            !saved)
            return saved;
    return {};
}

void frmSuche::btnOK_Click()
{
    // The search runs all the same; the user learns that it will not be
    // offered again next time.
    if (const platform::SaveOutcome saved = WriteSettings(); !saved)
        foundation::tellSettingsNotSaved(m_prompter, saved, platform::ResourceModule::ResText(kTextNichtGespeichert));
    m_bOk = true;
}

}  // namespace zarp::settings
