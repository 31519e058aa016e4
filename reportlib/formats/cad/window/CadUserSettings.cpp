/*
 * Reads the four CAD settings together into a plain struct but writes each one on its own, so that
 * changing one switch leaves the others as stored.
 */
#include "reportlib/formats/cad/window/CadUserSettings.h"

#include "platform/registry/UserSettings.h"

namespace zarp::cadimport {

namespace {
const QString kApp = QStringLiteral("Zarp");
const QString kSection = QStringLiteral("Settings");

// Only the exact text "0" means off; "2" or an empty value counts as on.
bool isOn(const platform::UserSettings& s, const char* key, const char* fallback)
{
    return s.get(kApp, kSection, QString::fromLatin1(key), QString::fromLatin1(fallback)) != u"0";
}

void save(const char* key, const QString& value) { platform::UserSettings().save(kApp, kSection, QString::fromLatin1(key), value); }
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

// The fallbacks here repeat the member initialisers of the struct. Change both together, or a
// default-built object and one loaded from empty settings would differ.
CadUserSettings CadUserSettings::load()
{
    const platform::UserSettings s;
    CadUserSettings out;
    out.stampFolder = s.get(kApp, kSection, QStringLiteral("CADStempelPath"));
    out.allTexts = isOn(s, "CADAlleTexte", "0");
    out.blockRefs = isOn(s, "CADBlockRef", "1");
    out.blockAllTexts = isOn(s, "CADStempelBlockAlleTexte", "0");
    return out;
}

void CadUserSettings::saveStampFolder(const QString& folder) { save("CADStempelPath", folder); }
void CadUserSettings::saveAllTexts(bool on) { save("CADAlleTexte", flag(on)); }
void CadUserSettings::saveBlockRefs(bool on) { save("CADBlockRef", flag(on)); }
void CadUserSettings::saveBlockAllTexts(bool on) { save("CADStempelBlockAlleTexte", flag(on)); }

}  // namespace zarp::cadimport
