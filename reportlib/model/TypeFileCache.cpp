/*
 * Serves a file's lines from memory as long as its stamp still matches, and otherwise reads the
 * file and replaces the entry. The one-argument look-up and the parsed forms both go through the
 * two-argument one.
 */
#include "reportlib/model/TypeFileCache.h"

#include "common/modTextFile.h"
#include "platform/vb/VbError.h"

namespace zarp::model {

std::shared_ptr<const QStringList> TypeFileCache::lines(const QString& path) { return lines(path, nullptr); }

std::shared_ptr<const QStringList> TypeFileCache::lines(const QString& path, Entry** entry)
{
    const QString native = common::modTextFile::nativePath(path);
    // Taken before the read: a file changed during reading is held under the older stamp, so the
    // next call reads it again.
    const std::optional<platform::FileStamp> stamp = platform::FileStamp::of(native);
    if (!stamp) {
        m_files.remove(native);
        return nullptr;
    }
    if (auto it = m_files.find(native); it != m_files.end() && it->stamp == *stamp) {
        if (entry)
            *entry = &*it;
        return it->lines;
    }
    m_files.remove(native);
    const auto stream = common::modTextFile::OpenTextFileForReading(native);
    if (!stream)
        return nullptr;
    auto read = std::make_shared<QStringList>();
    try {
        while (!stream->AtEndOfStream())
            read->append(stream->ReadLine());
    } catch (const vb::VbError&) {
        return nullptr;
    }
    stream->Close();
    // Starts without parsed forms, so none outlives its lines.
    const auto it = m_files.insert(native, {*stamp, read, {}});
    if (entry)
        *entry = &*it;
    return read;
}

}  // namespace zarp::model
