#pragma once

#include <QString>

#include <cstdint>

namespace zarp::platform {
class Prompter;
}

namespace zarp::settings {

/// What every control of this folder does when it is created: texts in the
/// user's language until the host sets one, and the installation and data
/// folders found (and made) as every control of the library finds them;
/// a folder that cannot be made is reported through prompter.
void startControl(platform::Prompter& prompter);

/// The library version as the controls' Version gives it: major, minor and
/// revision each as a plain whole number, joined by "." (4.00.1110 gives
/// "4.0.1110"). Pending window messages are processed first.
QString versionText();
QString versionText(int major, int minor, int revision);
/// major * 100 + minor, as VersNr gives it (4.00 gives 400).
int16_t versionNumber();
int16_t versionNumber(int major, int minor);

}  // namespace zarp::settings
