#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

namespace zarp::pdf {

/// What a file gave when it was last read, kept while it stays as it is:
/// every document registers the same code pages and font files again, and
/// every page draws its template again.
template <typename T>
class FileResults {
public:
    std::optional<T> find(const QString& file)
    {
        const QFileInfo info(file);
        const QMutexLocker lock(&m_mutex);
        const auto it = m_results.constFind(file);
        if (it == m_results.cend() || it->modified != info.lastModified() || it->size != info.size())
            return std::nullopt;
        return it->value;
    }
    void keep(const QString& file, const T& value)
    {
        const QFileInfo info(file);
        const QMutexLocker lock(&m_mutex);
        if (m_results.size() >= 256)
            m_results.clear();
        m_results.insert(file, Entry{info.lastModified(), info.size(), value});
    }

private:
    struct Entry {
        QDateTime modified;
        qint64 size = -1;
        T value;
    };
    QMutex m_mutex;
    QHash<QString, Entry> m_results;
};

}  // namespace zarp::pdf
