#include "platform/text/FileStamp.h"

#include "platform/text/FilePass.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

namespace zarp::platform {

std::optional<FileStamp> FileStamp::of(const QString& path)
{
    struct stat st {};
    if (FilePass::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

bool FileStamp::settled() const
{
    // Beyond the coarsest clock tick of the file systems in use. The change
    // time alone counts: putting a modification time back changes it too.
    constexpr int64_t kSettleNs = int64_t(2) * 1000000000;
    return QDateTime::currentMSecsSinceEpoch() * 1000000 - changedNs > kSettleNs;
}

}  // namespace zarp::platform
