// `strav calc` in the page's worker: the pictures beside the screen (the reactance plot, the Smith
// chart) and the sweep's CSV and Touchstone files come from the batch command itself, run on the
// inputs the page hands over, off the thread that draws the screen.

#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/commands.h"

// Runs `strav calc` with the arguments in `lines` (one a line); its standard output goes to the
// worker's print, its files to the worker's memory. Returns the command's exit status.
extern "C" EMSCRIPTEN_KEEPALIVE int strav_plots_calc(const char* lines) {
  std::vector<std::string> args;
  std::string line;
  for (const char* c = lines; *c != '\0'; ++c) {
    if (*c == '\n') {
      args.push_back(line);
      line.clear();
    } else {
      line += *c;
    }
  }
  if (!line.empty()) args.push_back(line);
  try {
    const int status = strav::runCalcCommand(args);
    std::fflush(stdout);
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strav calc: %s\n", e.what());
    return 1;
  }
}
