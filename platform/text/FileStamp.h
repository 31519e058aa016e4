#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace zarp::platform {

/// What tells a file from the one that stood under its path when it was
/// read: its identity (device and inode: a file saved or renamed into its
/// place), its size and its modification and change times in nanoseconds.
/// The change time also shows a file written in place whose writer put the
/// old modification time back, as copies that keep times and unpacked
/// archives do.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;

    bool operator==(const FileStamp&) const = default;

    /// Whether the last change lies far enough back that a later one must
    /// show in the times: file systems with coarse times give two writes
    /// within one tick of their clock the same times.
    bool settled() const;

    /// The stamp of the regular file at path (a native path); nothing when
    /// there is none.
    static std::optional<FileStamp> of(const QString& path);
};

}  // namespace zarp::platform
