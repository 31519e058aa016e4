#pragma once

#include <QString>

namespace zarp::platform {
class UserSettings;
}

namespace zarp::host {

/// The main window's placement in twips, kept per user under the
/// application "ZARP Varir-Edition", section "Settings" ("MainLeft",
/// "MainTop", "MainWidth", "MainHeight", the decimal text of the number).
struct WindowPlacement {
    static constexpr int kDefaultLeft = 1000;
    static constexpr int kDefaultTop = 1000;
    static constexpr int kDefaultWidth = 7300;
    static constexpr int kDefaultHeight = 7300;
    /// The smallest size of the window.
    static constexpr int kMinWidth = 7300;
    static constexpr int kMinHeight = 7300;

    int left = kDefaultLeft;
    int top = kDefaultTop;
    int width = kDefaultWidth;
    int height = kDefaultHeight;

    /// Reads the stored placement, each value not stored giving its
    /// default; a stored value that is no number throws std::runtime_error.
    static WindowPlacement read(const platform::UserSettings& settings);
    /// Stores the four values.
    void write(platform::UserSettings& settings) const;

    static QString app() { return QStringLiteral("ZARP Varir-Edition"); }
};

}  // namespace zarp::host
