#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/option_table.h"

namespace {

/// The command's run; the compiler asks for a case when a command joins CommandId.
int runCommand(strav::CommandId command, const std::vector<std::string>& args) {
  switch (command) {
    case strav::CommandId::calc:
      return strav::runCalcCommand(args);
    case strav::CommandId::line:
      return strav::runLineCommand(args);
    case strav::CommandId::synth:
      return strav::runSynthCommand(args);
    case strav::CommandId::match:
      return strav::runMatchCommand(args);
    case strav::CommandId::fit:
      return strav::runFitCommand(args);
    case strav::CommandId::program:
      break;
  }
  return strav::runProgram(args);
}

/// The first word names the command, or the program's own options follow.
int runWords(std::vector<std::string> args) {
  for (const strav::CommandSpec& command : strav::commandTable()) {
    if (args.empty() || !*command.word || args.front() != command.word) continue;
    args.erase(args.begin());
    return runCommand(command.id, args);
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
    status = runWords(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::fputs("strav: out of memory\n", stderr);
  }
  return handedOver(status);
}
