#include "screen/strip_picture.h"

#include <algorithm>

#include "base/fault.h"

namespace strav {
namespace {

using namespace strip_field;

// Box corners far outside the world window are pulled in to just beyond its edges before they
// reach the console: the clipped picture is the same, and the pixel mapping never sees huge values.
constexpr double kMargin = 1;
double clampX(double x) {
  return std::clamp(x, kWorldLeft - kMargin, kWorldRight + kMargin);
}
double clampY(double y) {
  return std::clamp(y, kWorldBottom - kMargin, kWorldTop + kMargin);
}

void drawGrid(Console& console) {
  // One point per whole millimetre from the strip's end 1 to the right edge, across the full
  // height; columns from left to right, each from bottom to top.
  for (int x = 0; x <= 30; ++x) {
    for (int y = -10; y <= 10; ++y) {
      console.plotPoint(x, y, kGridAttribute);
    }
  }
}

}  // namespace

void drawStripPicture(Console& console, float w1, float w2, std::int16_t n, float l) {
  console.setViewport(kLeft, kTop, kRight, kBottom, kFillAttribute, kBorderAttribute);
  console.setWorldWindow(kWorldLeft, kWorldBottom, kWorldRight, kWorldTop);
  drawGrid(console);

  if (n == 0) raiseFault(fault_text::kDivisionByZero);  // the section length l / n
  const int sections = n;
  // The working values are stored as singles; the section arithmetic runs in double and 32-bit
  // integers, so a large n cannot overflow (n - 1) * 2.
  const float sectionLength = static_cast<float>(static_cast<double>(l) / sections);
  const float halfWidthStep =
      sections == 1 ? 0.0f
                    : static_cast<float>((static_cast<double>(w2) - w1) / ((sections - 1) * 2.0));
  const float halfWidthAtEnd1 = static_cast<float>(static_cast<double>(w1) / 2);

  for (int i = 0; i < sections; ++i) {
    const double x1 = clampX(i * static_cast<double>(sectionLength));
    const double x2 = clampX((i + 1) * static_cast<double>(sectionLength));
    const double halfWidth = halfWidthAtEnd1 + i * static_cast<double>(halfWidthStep);
    console.fillBox(x1, 0, x2, clampY(halfWidth), kStripAttribute);
    console.fillBox(x1, 0, x2, clampY(-halfWidth), kStripAttribute);
  }
}

}  // namespace strav
