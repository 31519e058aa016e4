#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zarp::control::AutoSaveFiles {

/// The auto-save file of a report: "autosave." and the report-type key,
/// then "." and the report id when it has one. The key must be a plain
/// type key (letters, digits, "_" and "-"); every other character of the id
/// becomes "-", so that the name never leaves the folder and never holds the
/// "_" of a kept file. Empty for an unfit key.
QString fileName(const QString& typeKey, const QString& reportId);

/// The folder of the auto-save files: the library's temporary folder
/// (LibraryPaths::LogPfad), or the per-user data folder's "tmp" when that is
/// empty or cannot be written (the user-only per-user folder when there is
/// no data folder either). Ends with "/"; created when missing.
QString folder();

/// The live auto-save files of a report type in folder (not the kept ones
/// that a restore or refusal renamed), newest first.
QStringList candidates(const QString& folder, const QString& typeKey);

/// The name a restore or refusal keeps a file under: its path, "_", the
/// user (characters a file name cannot hold become "-"), "_", the date as
/// mmddyy, "_" and the time as hhmm.
QString keptName(const QString& path, const QString& user, const QDateTime& now);

}  // namespace zarp::control::AutoSaveFiles
