#include <cerrno>
#include <cstdio>
#include <cstring>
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

/// Whatever a command wrote to standard output (its help, its version, its results) must have
/// reached it: a run that ended well but whose writes there failed, or fail as the last of them
/// is flushed, has failed. (A run that failed already has said why.)
int handedOver(int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (status != 0 || (flushed && !std::ferror(stdout))) return status;
  const int error = errno;
  std::fprintf(stderr, "strav: standard output: %s\n",
               error != 0 ? std::strerror(error) : "a write failed");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Memory that runs out anywhere (a thread's work comes back to this one) ends the run with a
  // message, not with the runtime's abort.
  int status = 1;
  try {
    status = runCommand(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("strav: out of memory\n", stderr);
  }
  return handedOver(status);
}
