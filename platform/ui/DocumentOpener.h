#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace zarp::platform {

/// Opens a file in the program the desktop associates with its type, through
/// "xdg-open" started with an argument list (never a shell). The opener's
/// exit code decides: it ends with an error when it finds no program
/// ("no method available"), when the file is missing or the program fails
/// to start, and all of these count as a failure. An opener still running
/// after a while has handed the file on (some desktops keep it until the
/// viewer closes) and counts as a success; it is left to run.
class DocumentOpener {
public:
    /// True when the desktop opened the file.
    static bool open(const QString& path);

    /// The opener as a function of the file URL (tests put their own in).
    using Handler = std::function<bool(const QUrl&)>;
    /// Replaces the opener; an empty function restores the desktop's.
    /// Returns the previous one.
    static Handler replace(Handler handler);
};

}  // namespace zarp::platform
