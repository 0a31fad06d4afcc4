#pragma once
// The palette's colours as terminal colour numbers: the colour itself where the terminal has
// 24-bit colour, else the nearest colour the terminal offers.

#include "console/page.h"

namespace strav::terminal {

/// What colours the terminal can show.
enum class ColourDepth {
  kDirect,  ///< 24-bit: a colour number is 0xRRGGBB
  k256,     ///< the xterm 256: 16 themable colours, a 6x6x6 cube and 24 greys
  k16,      ///< the 16 ANSI colours
  k8,       ///< the 8 ANSI colours
  kNone,    ///< monochrome
};

/// The depth of a terminal that reports `colours` colours and whether it takes 24-bit colour.
ColourDepth colourDepth(int colours, bool directColour);

/// The colour number that shows `colour` at `depth` (0 for kNone).
int terminalColour(Rgb6 colour, ColourDepth depth);

}  // namespace strav::terminal
