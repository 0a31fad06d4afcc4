#include <cstdio>

#include "cli/commands.h"

namespace strav {

int runProgram(const std::vector<std::string>&) {
  std::fputs("strav: the interactive program is not built yet\n", stderr);
  return 2;
}

}  // namespace strav
