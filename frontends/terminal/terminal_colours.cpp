#include "frontends/terminal/terminal_colours.h"

#include <array>
#include <limits>

#include "console/page_png.h"

namespace strav::terminal {

namespace {

struct Rgb8 {
  int red, green, blue;
};

Rgb8 eightBit(Rgb6 colour) {
  // The same widening as the window and the PNG of the page.
  return {levelTo8Bits(colour.red), levelTo8Bits(colour.green), levelTo8Bits(colour.blue)};
}

int distance(Rgb8 a, Rgb8 b) {
  const int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
  return r * r + g * g + bl * bl;
}

/// The usual xterm values of the 16 ANSI colours (themes vary; these are the defaults).
constexpr std::array<Rgb8, 16> kAnsi{{{0, 0, 0},
                                      {205, 0, 0},
                                      {0, 205, 0},
                                      {205, 205, 0},
                                      {0, 0, 238},
                                      {205, 0, 205},
                                      {0, 205, 205},
                                      {229, 229, 229},
                                      {127, 127, 127},
                                      {255, 0, 0},
                                      {0, 255, 0},
                                      {255, 255, 0},
                                      {92, 92, 255},
                                      {255, 0, 255},
                                      {0, 255, 255},
                                      {255, 255, 255}}};

/// Colour `index` of the xterm 256 from 16 on: the 6x6x6 cube, then 24 greys.
Rgb8 xterm256(int index) {
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  constexpr int kCube[6] = {0, 95, 135, 175, 215, 255};
  const int i = index - 16;
  return {kCube[i / 36], kCube[(i / 6) % 6], kCube[i % 6]};
}

}  // namespace

ColourDepth colourDepth(int colours, bool directColour) {
  if (directColour && colours >= 0x1000000) return ColourDepth::kDirect;
  if (colours >= 256) return ColourDepth::k256;
  if (colours >= 16) return ColourDepth::k16;
  if (colours >= 8) return ColourDepth::k8;
  return ColourDepth::kNone;
}

int terminalColour(Rgb6 colour, ColourDepth depth) {
  const Rgb8 wanted = eightBit(colour);
  int first = 0, last = -1;
  switch (depth) {
    case ColourDepth::kDirect:
      return (wanted.red << 16) | (wanted.green << 8) | wanted.blue;
    case ColourDepth::k256:
      // Only the fixed part: the first 16 follow the user's theme and may be anything.
      first = 16, last = 255;
      break;
    case ColourDepth::k16:
      last = 15;
      break;
    case ColourDepth::k8:
      last = 7;
      break;
    case ColourDepth::kNone:
      return 0;
  }
  int best = first, bestDistance = std::numeric_limits<int>::max();
  for (int index = first; index <= last; ++index) {
    const Rgb8 offered = index < 16 ? kAnsi[static_cast<std::size_t>(index)] : xterm256(index);
    const int d = distance(wanted, offered);
    if (d < bestDistance) best = index, bestDistance = d;
  }
  return best;
}

}  // namespace strav::terminal
