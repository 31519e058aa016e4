/*
 * Converts between twips and pixels at a device's logical resolution, horizontal DPI for X and
 * vertical for Y. At 96 DPI, 1440 twips make 96 pixels.
 */
#include "platform/ui/Twips.h"

#include <QPaintDevice>

namespace zarp::platform::Twips {

double toPixelsX(double twips, const QPaintDevice& device) { return toPixels(twips, device.logicalDpiX()); }
double toPixelsY(double twips, const QPaintDevice& device) { return toPixels(twips, device.logicalDpiY()); }
double fromPixelsX(double pixels, const QPaintDevice& device) { return fromPixels(pixels, device.logicalDpiX()); }
double fromPixelsY(double pixels, const QPaintDevice& device) { return fromPixels(pixels, device.logicalDpiY()); }

}  // namespace zarp::platform::Twips
