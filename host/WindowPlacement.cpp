/*
 * Carries the main window's placement between a `WindowPlacement` and the per-user settings.
 * Reading passes each of the four values through one checked parser, which throws at the first bad
 * text, so a caller gets a complete placement or none. Writing stores plain decimal text that the
 * parser reads back to the same number.
 */
#include "host/WindowPlacement.h"

#include "platform/registry/UserSettings.h"

#include <stdexcept>

namespace zarp::host {

namespace {

int readNumber(const platform::UserSettings& settings, const char* key, int defaultValue)
{
    // The default goes in as text, so a missing value takes the same parsing path as a stored one.
    const QString text = settings.get(WindowPlacement::app(), QStringLiteral("Settings"), QString::fromLatin1(key), QString::number(defaultValue));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value < -2147483648.0 || value > 2147483647.0)
        throw std::runtime_error("a stored window placement is no number");
    // The fraction is cut toward zero: a stored "7300.9" gives 7300.
    return int(value);
}

}  // namespace

WindowPlacement WindowPlacement::read(const platform::UserSettings& settings)
{
    WindowPlacement p;
    p.left = readNumber(settings, "MainLeft", kDefaultLeft);
    p.top = readNumber(settings, "MainTop", kDefaultTop);
    p.width = readNumber(settings, "MainWidth", kDefaultWidth);
    p.height = readNumber(settings, "MainHeight", kDefaultHeight);
    return p;
}

// Values go out as they stand; the minimum size is not applied here.
void WindowPlacement::write(platform::UserSettings& settings) const
{
    const QString section = QStringLiteral("Settings");
    settings.save(app(), section, QStringLiteral("MainLeft"), QString::number(left));
    settings.save(app(), section, QStringLiteral("MainTop"), QString::number(top));
    settings.save(app(), section, QStringLiteral("MainWidth"), QString::number(width));
    settings.save(app(), section, QStringLiteral("MainHeight"), QString::number(height));
}

}  // namespace zarp::host
