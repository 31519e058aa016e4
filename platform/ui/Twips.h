#pragma once

class QPaintDevice;

namespace zarp::platform {

/// Twips are 1/1440 inch; the forms and print definitions measure in them.
namespace Twips {

constexpr double perInch = 1440.0;

inline double toPixels(double twips, double dpi) { return twips * dpi / perInch; }
inline double fromPixels(double pixels, double dpi) { return pixels * perInch / dpi; }
/// Twips per pixel at a resolution, as Screen.TwipsPerPixelX reports it.
inline double perPixel(double dpi) { return perInch / dpi; }

/// The same at a device's logical resolution.
double toPixelsX(double twips, const QPaintDevice& device);
double toPixelsY(double twips, const QPaintDevice& device);
double fromPixelsX(double pixels, const QPaintDevice& device);
double fromPixelsY(double pixels, const QPaintDevice& device);

}  // namespace Twips

}  // namespace zarp::platform
