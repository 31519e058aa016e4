#pragma once

#include <QString>

#include <sys/stat.h>

namespace zarp::platform {

/// One pass of work over many files, such as a report load: its type file,
/// mask, sheets, calibrations, pictures and settings are each checked
/// against the file system by the cache that holds them, several times a
/// load. Within a pass the file system is asked about each path once and
/// its answer stands until the pass ends, this program writes a file
/// (AtomicFile) or the user is asked something (a file may change while a
/// question waits). The next pass asks again, so a file rewritten between
/// two passes is seen. A pass belongs to the thread that opened it; passes
/// opened inside one join it. Outside a pass every question goes to the
/// file system.
class FilePass {
public:
    FilePass();
    ~FilePass();
    FilePass(const FilePass&) = delete;
    FilePass& operator=(const FilePass&) = delete;

    /// ::stat of the native path (links followed): 0 and *st filled, or -1.
    static int stat(const QString& path, struct stat* st);
    /// The path with every link followed, "." and ".." resolved (as
    /// QFileInfo::canonicalFilePath); empty when it does not exist.
    static QString canonicalPath(const QString& path);
    /// Whatever the pass of this thread knows is asked again: a file may
    /// have changed.
    static void forget();
};

}  // namespace zarp::platform
