// The web build's `strav` for node: the batch commands only; the interactive program is the web
// page.

#include <cstdio>

#include "cli/commands.h"

namespace strav {

int runProgram(const std::vector<std::string>&) {
  std::fputs(
      "strav: this build runs the batch commands only (strav calc, strav line, strav synth);\n"
      "the program itself runs in the web page\n",
      stderr);
  return 2;
}

}  // namespace strav
