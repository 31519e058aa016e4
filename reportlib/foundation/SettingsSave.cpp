#include "reportlib/foundation/SettingsSave.h"

#include "common/CommonState.h"
#include "platform/registry/UserSettings.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"

namespace zarp::foundation {

namespace {
// text numbers: begin
constexpr int kTextSettingNotSaved = 2991;  // "The setting "%1" was not saved."
constexpr int kTextLocked = 2992;           // another program keeps the settings file %1 locked
constexpr int kTextNotWritable = 2993;      // "The settings file %1 cannot be written."
// text numbers: end
}  // namespace

void tellSettingsNotSaved(platform::Prompter& prompter, const platform::SaveOutcome& outcome, const QString& what)
{
    using platform::ResourceModule::ResText;
    prompter.message(outcome.message(what, ResText(kTextLocked), ResText(kTextNotWritable)), common::commonState().AppTitle,
                     platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Critical);
}

bool saveUserSetting(platform::Prompter& prompter, const QString& app, const QString& section, const QString& key, const QString& value,
                     const QString& caption)
{
    const platform::SaveOutcome saved = platform::UserSettings().save(app, section, {{key, value}}, platform::RegistryStore::kUserLockWait);
    if (!saved)
        tellSettingsNotSaved(prompter, saved,
                             platform::ResourceModule::ResText(kTextSettingNotSaved).replace(QStringLiteral("%1"), caption));
    return bool(saved);
}

}  // namespace zarp::foundation
