/*
 * Writes the start log one prefixed line at a time, opening and closing the file within each call.
 * The path is worked out afresh for every line from the shared LogPfad, so lines written while
 * that folder is not set go to the per-user log instead.
 */
#include "reportlib/foundation/MessModuleProtokoll.h"

#include "common/CommonState.h"
#include "platform/registry/Installation.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/LibraryPaths.h"
#include "common/SystemClock.h"
#include "common/modTextFile.h"

namespace zarp::foundation::MessModule {

QString ProtokollDatei()
{
    const QString& folder = lib<LibraryPaths>().LogPfad;
    // Never a fixed name in a shared folder: without a log folder the log
    // goes to the user's own one.
    if (folder.isEmpty())
        return platform::Installation::userDir() + QStringLiteral("/hxzarp.log");
    return folder + QStringLiteral("hxzarp.log");
}

void Protokoll(const QString& sText, platform::Prompter& prompter)
{
    const QString line = QStringLiteral("HxZarp: ") + sText;
    try {
        const QString path = ProtokollDatei();
        // Val reads just the leading number, so the length limit keeps a message such as "1 file"
        // from starting a new log, while "1" and "1.0" both do.
        if (sText.size() <= 3 && vb::Val(sText) == 1.0) {
            const QDateTime now = common::SystemClock::now();
            auto stream = common::modTextFile::CreateTextFile(path, platform::FileAccess::Private);
            stream->WriteLine(QStringLiteral("Startprotokoll HXZARP am ") + now.toString(QStringLiteral("dd:MM:yy HH:mm:ss")));
            stream->WriteLine(line);
            stream->Close();
            // Reached only when the writes succeeded, since a VbError jumps past it to the handler
            // below.
            prompter.message(common::modTextFile::nativePath(path), common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly);
            return;
        }
        auto stream = common::modTextFile::OpenTextFileForAppend(path, platform::FileAccess::Private);
        stream->WriteLine(line);
        stream->Close();
    } catch (const vb::VbError&) {
        // A start-log line that cannot be written is lost.
    }
}

}  // namespace zarp::foundation::MessModule
