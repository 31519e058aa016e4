#pragma once

#include "platform/registry/RegistryStore.h"

#include <QString>

namespace zarp::platform {
class Prompter;
}

namespace zarp::foundation {

/// Tells the user that a save of settings failed: what was not saved (the
/// `what` text) and why (another program holds the store, or its file
/// cannot be written).
void tellSettingsNotSaved(platform::Prompter& prompter, const platform::SaveOutcome& outcome, const QString& what);

/// Saves one per-user setting as a save the user waits for; when the store
/// does not take it, the user is told which setting (`caption`) was not
/// saved and why. True when it was saved.
bool saveUserSetting(platform::Prompter& prompter, const QString& app, const QString& section, const QString& key, const QString& value,
                     const QString& caption);

}  // namespace zarp::foundation
