#pragma once

#include <QRect>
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
    /// The first start's size: the settings and the report control in the
    /// client area get the room their pages need.
    static constexpr int kDefaultWidth = 18000;
    static constexpr int kDefaultHeight = 11400;
    /// The smallest size a user can give the window (and a stored size is
    /// taken down to).
    static constexpr int kMinWidth = 7300;
    static constexpr int kMinHeight = 7300;

    int left = kDefaultLeft;
    int top = kDefaultTop;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    /// A stored value was not a number; its default was taken instead.
    bool fellBack = false;

    /// Reads the stored placement: a value that is not stored or not a
    /// whole number gives its default (the window still opens); width and
    /// height are at least the minimum, left and top are taken as stored.
    static WindowPlacement read(const platform::UserSettings& settings);
    /// Where a window wanting the rectangle `wanted` (pixels) goes: as
    /// wanted when at least half of it in each direction lies on some
    /// screen, otherwise onto the primary screen's available area, its size
    /// kept but shrunk to fit there, so a stale placement from another
    /// screen set cannot put the window out of sight.
    static QRect onScreen(const QRect& wanted);
    /// Stores the four values.
    void write(platform::UserSettings& settings) const;

    static QString app() { return QStringLiteral("ZARP Varir-Edition"); }
};

}  // namespace zarp::host
