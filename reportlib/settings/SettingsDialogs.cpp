/*
 * Hands out one shared set of dialog callbacks, created on first use.
 */
#include "reportlib/settings/SettingsDialogs.h"

namespace zarp::settings {

SettingsDialogs& settingsDialogs()
{
    static SettingsDialogs dialogs;
    return dialogs;
}

}  // namespace zarp::settings
