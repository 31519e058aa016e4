#include "platform/gdi/DeviceContext.h"

#include <map>

namespace zarp::gdi {

namespace {
struct Table {
    std::map<Hdc, DeviceContext> entries;
    Hdc next = 1;
};
// One table for the whole process: the program and every component library
// share this library, so a handle made by one is understood by the others.
Table& table()
{
    static Table t;
    return t;
}
}  // namespace

QFont DeviceContext::defaultFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(8);
    return f;
}

Hdc createDeviceContext(const DeviceContext& dc)
{
    Table& t = table();
    const Hdc h = t.next++;
    t.entries[h] = dc;
    return h;
}

bool updateDeviceContext(Hdc hdc, const DeviceContext& dc)
{
    auto it = table().entries.find(hdc);
    if (it == table().entries.end())
        return false;
    it->second = dc;
    return true;
}

void deleteDeviceContext(Hdc hdc) { table().entries.erase(hdc); }

std::optional<DeviceContext> deviceContext(Hdc hdc)
{
    auto it = table().entries.find(hdc);
    if (it == table().entries.end())
        return std::nullopt;
    return it->second;
}

QFont fontAtDpi(const QFont& font, int dpiY)
{
    QFont f = font;
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0)
        f.setPixelSize(qRound(font.pointSizeF() * dpiY / 72.0));
    return f;
}

}  // namespace zarp::gdi
