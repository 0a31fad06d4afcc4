#pragma once
// The top view of the microstrip in the lower right corner of the main screen: a light grey field
// with a white frame, a dotted millimetre grid, and the strip in blue as n sections whose width
// steps from w1 at end 1 (left) to w2 at end 2 (right).

#include <cstdint>

#include "console/console.h"

namespace strav {

/// The picture field in page pixels, both corners included, and its colours.
namespace strip_field {
inline constexpr int kLeft = 349, kTop = 282, kRight = 637, kBottom = 460;
inline constexpr int kFillAttribute = 7;     // light grey
inline constexpr int kBorderAttribute = 15;  // white
inline constexpr int kGridAttribute = 8;     // dark grey
inline constexpr int kStripAttribute = 1;    // blue
/// World window in mm, y upwards: end 1 of the strip at x = 0, its centre line at y = 0.
inline constexpr double kWorldLeft = -2, kWorldRight = 30, kWorldBottom = -10, kWorldTop = 10;
}  // namespace strip_field

/// Redraws the whole picture (field, grid, strip). Leaves the picture's viewport and world window
/// in force. With n = 0 the field and grid are drawn and then a division by zero is raised; with
/// n < 0 no section is drawn.
void drawStripPicture(Console& console, float w1, float w2, std::int16_t n, float l);

}  // namespace strav
