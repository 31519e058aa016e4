#pragma once

#include "reportlib/formats/cad/window/CadWindowHost.h"

#include <QString>

namespace zarp::cadimport {

/// The four CAD settings as the user's settings keep them (application
/// "Zarp", section "Settings"): the folder for stamped drawings and three
/// switches stored as "1" or "0", on unless "0". The report control reads
/// them once when it starts; the options dialog stores each change here.
struct CadUserSettings {
    QString stampFolder;        ///< "CADStempelPath", default ""
    bool allTexts = false;      ///< "CADAlleTexte", default "0"
    bool blockRefs = true;      ///< "CADBlockRef", default "1"
    bool blockAllTexts = false; ///< "CADStempelBlockAlleTexte", default "0"

    static CadUserSettings load();
    static void saveStampFolder(const QString& folder);
    static void saveAllTexts(bool on);
    static void saveBlockRefs(bool on);
    static void saveBlockAllTexts(bool on);
};

/// The drawing window's CAD settings when no report control opened it (the
/// test driver): the user's settings themselves are the one copy.
class UserSettingsCadHost : public CadWindowHost {
public:
    QString stampFolder() const override { return CadUserSettings::load().stampFolder; }
    void setStampFolder(const QString& folder) override { CadUserSettings::saveStampFolder(folder); }
    bool allTexts() const override { return CadUserSettings::load().allTexts; }
    void setAllTexts(bool on) override { CadUserSettings::saveAllTexts(on); }
    bool blockRefs() const override { return CadUserSettings::load().blockRefs; }
    void setBlockRefs(bool on) override { CadUserSettings::saveBlockRefs(on); }
    bool blockAllTexts() const override { return CadUserSettings::load().blockAllTexts; }
    void setBlockAllTexts(bool on) override { CadUserSettings::saveBlockAllTexts(on); }
};

}  // namespace zarp::cadimport
