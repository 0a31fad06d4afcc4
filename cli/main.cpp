#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace {

int runCommand(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "calc") {
    args.erase(args.begin());
    return strav::runCalcCommand(args);
  }
  if (!args.empty() && (args.front() == "line" || args.front() == "synth")) {
    const bool line = args.front() == "line";
    args.erase(args.begin());
    return line ? strav::runLineCommand(args) : strav::runSynthCommand(args);
  }
  if (!args.empty() && (args.front() == "match" || args.front() == "fit")) {
    const bool match = args.front() == "match";
    args.erase(args.begin());
    return match ? strav::runMatchCommand(args) : strav::runFitCommand(args);
  }
  return strav::runProgram(args);
}

}  // namespace

int main(int argc, char** argv) {
  // Memory that runs out anywhere (a thread's work comes back to this one) ends the run with a
  // message, not with the runtime's abort.
  try {
    return runCommand(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("strav: out of memory\n", stderr);
    return 1;
  }
}
