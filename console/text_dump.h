#pragma once
// The text cells of a page as plain text, for scripts and tests that read the screen.

#include <string>

#include "console/page.h"

namespace strav {

/// 30 lines of 80 characters, each ended by "\n", in UTF-8: every cell shows the code page 437
/// character last printed there (a cell never printed into is a space; code 0 shows as a space).
std::string textDump(const Page& page);

}  // namespace strav
