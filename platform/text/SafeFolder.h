#pragma once

#include <QString>

#include <sys/types.h>
#include <unistd.h>

namespace zarp::platform {

/// Folder operations that a symbolic link planted by another user cannot
/// redirect: the per-user folder, work folders inside it, and the folders
/// archives are unpacked into.
namespace SafeFolder {

/// Makes folder user-only (its parent must exist), or accepts it when it
/// already is a real folder owned by this user; the mode of an accepted
/// folder is narrowed to user-only. False for a symbolic link, a file, or
/// a folder of another user: nothing is changed then.
bool makePrivate(const QString& folder);

/// Removes folder and everything in it without following symbolic links:
/// a link met anywhere, folder itself included, is removed as a link and
/// what it points at is left alone. True when folder is gone (or never was).
bool removeTree(const QString& folder);

/// The first part of path, path itself included, that is a symbolic link
/// owned by neither this user nor the administrator, so that another user
/// could have put it there; empty when there is none. Links of this user
/// and of the system layout (a /home moved elsewhere) are trusted.
QString foreignLink(const QString& path);

/// True when path is a symbolic link (it is not followed).
bool isLink(const QString& path);

/// Whether the open file fd may take private lines (a log): a regular
/// file of the user `self` with no second name, so that neither a file
/// another user created beforehand in a shared folder nor a hard link to
/// somebody's file receives them. An accepted file's mode is narrowed to
/// user-only.
bool claimPrivateFile(int fd, uid_t self = ::geteuid());

}  // namespace SafeFolder

}  // namespace zarp::platform
