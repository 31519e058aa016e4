#pragma once

#include <QFont>

#include <cstdint>
#include <optional>

class QPaintDevice;
class QPainter;

/// Device context handles: the number a control hands to a component
/// library stands for a drawing target with its resolution and selected
/// font, as an hdc does. Components draw into any target through it: a
/// picture box's image, a printer page, an image in a test.
namespace zarp::gdi {

using Hdc = int32_t;

struct DeviceContext {
    /// The target; drawn on with a painter of its own (the device must not
    /// have an active painter then).
    QPaintDevice* device = nullptr;
    /// Or a painter already active on the target (a printer page); it is
    /// used as it is, its state saved and restored around each output.
    QPainter* painter = nullptr;
    /// Logical pixels per inch (LOGPIXELSX, LOGPIXELSY).
    int dpiX = 96;
    int dpiY = 96;
    /// The font selected into the context.
    QFont font = defaultFont();

    /// Liberation Sans (metrics of Arial), 8 points.
    static QFont defaultFont();
};

/// Registers a target; the handle (1 or more) stays valid until deleted.
Hdc createDeviceContext(const DeviceContext& dc);
/// Replaces what a handle stands for; false for an unknown handle.
bool updateDeviceContext(Hdc hdc, const DeviceContext& dc);
void deleteDeviceContext(Hdc hdc);
/// What a handle stands for; nothing for 0 or an unknown handle.
std::optional<DeviceContext> deviceContext(Hdc hdc);

/// The font as it measures on a device of `dpiY` pixels per inch: a point
/// size becomes the matching pixel size.
QFont fontAtDpi(const QFont& font, int dpiY);

/// A handle that is deleted with its owner.
class ScopedDeviceContext {
public:
    explicit ScopedDeviceContext(const DeviceContext& dc) : m_hdc(createDeviceContext(dc)) {}
    ~ScopedDeviceContext() { deleteDeviceContext(m_hdc); }
    ScopedDeviceContext(const ScopedDeviceContext&) = delete;
    ScopedDeviceContext& operator=(const ScopedDeviceContext&) = delete;
    Hdc hdc() const { return m_hdc; }

private:
    Hdc m_hdc;
};

}  // namespace zarp::gdi
