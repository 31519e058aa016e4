#pragma once

#include <QDateTime>
#include <QString>

namespace zarp::control::AutoSaveFiles {

/// The auto-save file of a report type: "autosave." and the report-type
/// key. The key must be a plain type key (letters, digits, "_" and "-"), so
/// that the name never leaves the folder. Empty for an unfit key.
QString fileName(const QString& typeKey);

/// The folder of the auto-save files: the library's temporary folder
/// (LibraryPaths::LogPfad), ending with "/"; empty without one. A folder that cannot be
/// written only makes the auto-save fail, which the auto-save ignores.
QString folder();

/// The name a restore or refusal keeps a file under: its path, "_", the
/// user as written (only the characters no file name can hold, "/" and
/// NUL, become "-"), "_", the date as mmddyy, "_" and the time as hhmm.
QString keptName(const QString& path, const QString& user, const QDateTime& now);

}  // namespace zarp::control::AutoSaveFiles
