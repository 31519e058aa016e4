#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace zarp::model {

/// The lines of a report type's definition files (the type file, its mask
/// file, its sheets' definitions and calibrations), kept between loads:
/// every report opened reads its type again, mostly the type just used.
/// A file is read again when its size, modification time or identity (a
/// file saved in its place) is not what it was when it was read; a file
/// that is gone is not served.
class TypeFileCache {
public:
    /// The lines of the text file at path (without line ends, in its
    /// encoding), or null when it cannot be read.
    std::shared_ptr<const QStringList> lines(const QString& path);

private:
    struct Stamp {
        int64_t size = -1;
        int64_t modifiedNs = 0;
        uint64_t inode = 0;
        uint64_t device = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        std::shared_ptr<const QStringList> lines;
    };
    QHash<QString, Entry> m_files;  // by native path
};

}  // namespace zarp::model
