#include <cstdio>

#include "cli/commands.h"

namespace strav {

int runCalcCommand(const std::vector<std::string>&) {
  std::fputs("strav calc: not built yet\n", stderr);
  return 2;
}

}  // namespace strav
