#pragma once

#include <QString>

namespace zarp::platform {
class Prompter;
}

namespace zarp::foundation::MessModule {

/// Appends "HxZarp: " + sText to the start log "hxzarp.log" of the log
/// folder. The text "1" (a text of at most three characters whose value is
/// 1) starts a new start log first and shows its path through prompter.
/// Failures are ignored.
void Protokoll(const QString& sText, platform::Prompter& prompter);

/// The start log's path: LibraryPaths::LogPfad + "hxzarp.log", or the per-user
/// folder's when the log folder is empty.
QString ProtokollDatei();

}  // namespace zarp::foundation::MessModule
