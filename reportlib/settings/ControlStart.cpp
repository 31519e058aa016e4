/*
 * Runs the start-up steps of a control and reports the library's version as text and as a number.
 * Each overload without arguments lets pending events run, then passes the build's version
 * constants to the overload that does the formatting.
 */
#include "reportlib/settings/ControlStart.h"

#include "common/UserLocale.h"
#include "platform/text/ResourceModule.h"
#include "platform/vb/Step.h"
#include "reportlib/foundation/MessModulePaths.h"

#include <QCoreApplication>

namespace zarp::settings {

void startControl(platform::Prompter& prompter)
{
    vb::step([] { platform::ownStringTable().LangNr = common::userLanguageId(); });
    vb::step([&prompter] { foundation::MessModule::StartOrdner(prompter); });
}

QString versionText(int major, int minor, int revision)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString versionText()
{
    // The host's own handlers may run here, as they could while the
    // version was asked across processes.
    QCoreApplication::processEvents();
    return versionText(ZARP_VERSION_MAJOR, ZARP_VERSION_MINOR, ZARP_VERSION_PATCH);
}

// The minor number has two decimal places to itself: 4 and 7 give 407, but 4 and 100 would give
// 500, the same as 5 and 0.
int16_t versionNumber(int major, int minor) { return int16_t(major * 100 + minor); }

int16_t versionNumber()
{
    QCoreApplication::processEvents();
    return versionNumber(ZARP_VERSION_MAJOR, ZARP_VERSION_MINOR);
}

}  // namespace zarp::settings
