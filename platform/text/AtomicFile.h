#pragma once

#include <QByteArray>
#include <QString>

namespace zarp::platform {

/// Writes whole files so that a failure never destroys the old content:
/// the data goes to a temporary file beside the target, is flushed to disk
/// and then renamed over the target. New files are readable by the user
/// only; a replaced file keeps its permissions.
class AtomicFile {
public:
    static bool write(const QString& path, const QByteArray& data, QString* error = nullptr);

    /// Test seam: replaces rename(2) so that tests can make the last step fail.
    using RenameFunction = int (*)(const char* from, const char* to);
    static void setRenameFunctionForTesting(RenameFunction fn);
};

}  // namespace zarp::platform
