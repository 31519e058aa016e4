#pragma once

#include <cstdint>

// Values the drawing window's sources share: node images of its image list,
// colours as the viewer takes them, and the reader's upright rotation.
namespace zarp::cadimport::window {

constexpr int kImageDeleted = 7;
constexpr int kImageLive = 8;
constexpr int kImageValue = 9;
constexpr int kImageRoot = 10;

// red + 256 green + 65536 blue
constexpr int32_t kRed = 255;
constexpr int32_t kBlue = 16711680;
constexpr int32_t kNavy = 8388608;

constexpr double kMmPerInch = 25.4;
// The rotation a reader gives a text turned upright.
constexpr double kUpright = 1.570796;

}  // namespace zarp::cadimport::window
