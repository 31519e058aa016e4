#pragma once

#include "platform/text/FileStamp.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace zarp::model {

/// The lines of a report type's definition files (the type file, its mask
/// file, its sheets' definitions and calibrations), kept between loads:
/// every report opened reads its type again, mostly the type just used.
/// A file is read again when its stamp (identity, size, modification and
/// change time) is not what it was when it was read; a file that is gone is
/// not served.
class TypeFileCache {
public:
    /// The lines of the text file at path (without line ends, in its
    /// encoding), or null when it cannot be read.
    std::shared_ptr<const QStringList> lines(const QString& path);

    /// What parse made of the lines of the file at path, kept with those
    /// lines: parsed again only when they are read again. parse must not
    /// depend on anything but the lines. Null when the file cannot be read.
    template <typename T>
    std::shared_ptr<const T> parsed(const QString& path, T (*parse)(const QStringList&))
    {
        Entry* entry = nullptr;
        const auto read = lines(path, &entry);
        if (!read)
            return nullptr;
        const std::type_index type(typeid(T));
        for (const auto& [kind, value] : entry->parsed)
            if (kind == type)
                return std::static_pointer_cast<const T>(value);
        auto value = std::make_shared<const T>(parse(*read));
        entry->parsed.emplace_back(type, value);
        return value;
    }

private:
    struct Entry {
        platform::FileStamp stamp;
        std::shared_ptr<const QStringList> lines;
        /// The parsed forms of the lines, one per type parsed into.
        std::vector<std::pair<std::type_index, std::shared_ptr<const void>>> parsed;
    };
    std::shared_ptr<const QStringList> lines(const QString& path, Entry** entry);
    QHash<QString, Entry> m_files;  // by native path
};

}  // namespace zarp::model
