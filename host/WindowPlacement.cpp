#include "host/WindowPlacement.h"

#include "platform/registry/UserSettings.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace zarp::host {

namespace {

int readNumber(const platform::UserSettings& settings, const char* key, int defaultValue, bool& fellBack)
{
    const QString text = settings.get(WindowPlacement::app(), QStringLiteral("Settings"), QString::fromLatin1(key), QString::number(defaultValue));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value < -1e9 || value > 1e9) {
        fellBack = true;
        return defaultValue;
    }
    return int(value);
}

}  // namespace

WindowPlacement WindowPlacement::read(const platform::UserSettings& settings)
{
    WindowPlacement p;
    p.left = readNumber(settings, "MainLeft", kDefaultLeft, p.fellBack);
    p.top = readNumber(settings, "MainTop", kDefaultTop, p.fellBack);
    p.width = std::max(readNumber(settings, "MainWidth", kDefaultWidth, p.fellBack), int(kMinWidth));
    p.height = std::max(readNumber(settings, "MainHeight", kDefaultHeight, p.fellBack), int(kMinHeight));
    return p;
}

QRect WindowPlacement::onScreen(const QRect& wanted)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = wanted.intersected(screen->availableGeometry());
        if (2 * shared.width() >= std::min(wanted.width(), screen->availableGeometry().width())
            && 2 * shared.height() >= std::min(wanted.height(), screen->availableGeometry().height()) && !shared.isEmpty())
            return wanted;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return wanted;
    const QRect area = primary->availableGeometry();
    const int width = std::min(wanted.width(), area.width());
    const int height = std::min(wanted.height(), area.height());
    const int left = std::clamp(wanted.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(wanted.top(), area.top(), area.top() + area.height() - height);
    return QRect(left, top, width, height);
}

void WindowPlacement::write(platform::UserSettings& settings) const
{
    const QString section = QStringLiteral("Settings");
    settings.save(app(), section, QStringLiteral("MainLeft"), QString::number(left));
    settings.save(app(), section, QStringLiteral("MainTop"), QString::number(top));
    settings.save(app(), section, QStringLiteral("MainWidth"), QString::number(width));
    settings.save(app(), section, QStringLiteral("MainHeight"), QString::number(height));
}

}  // namespace zarp::host
