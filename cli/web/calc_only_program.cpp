// The web build's `strav` for node: the batch calculation only; the interactive program is the
// web page.

#include <cstdio>

#include "cli/commands.h"

namespace strav {

int runProgram(const std::vector<std::string>&) {
  std::fputs("strav: this build runs `strav calc` only; the program itself runs in the web page\n",
             stderr);
  return 2;
}

}  // namespace strav
