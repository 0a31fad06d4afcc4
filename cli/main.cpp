#include <string>
#include <vector>

#include "cli/commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "calc") {
    args.erase(args.begin());
    return strav::runCalcCommand(args);
  }
  return strav::runProgram(args);
}
