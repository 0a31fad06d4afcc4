// Any words given to the option parser of every command (the bytes split at NUL into words). It
// must either read them or refuse them with a usage error of one line; what it reads keeps every
// number inside its range, the range of the line model it chose; every sweep it reads is a grid
// the model can make (1 to kMaxSweepPoints frequencies inside the range, rising or falling from
// F1 to F2, none twice) or a failure that says why; every pair of limits rises.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/stub_engine.h"
#include "analysis/sweep.h"
#include "cli/option_parser.h"

namespace {

/// A sweep as read: its ends inside the range, a count the grid takes, and the grid the model
/// makes of it (or a failure with its reason) as the sweep runs it.
void requireSweepGrid(const strav::GivenOption& given, const strav::LineModelEntry* model) {
  const strav::SweepGrid& grid = given.grid;
  const strav::InputRange range = strav::rangeOf(*given.row, model);
  if (grid.count < 1 || grid.count > strav::kMaxSweepPoints) __builtin_trap();
  if (!strav::insideRange(grid.first_MHz, range) || !strav::insideRange(grid.last_MHz, range))
    __builtin_trap();
  if (grid.count > 1 && grid.first_MHz == grid.last_MHz) __builtin_trap();
  if (model == nullptr) return;
  for (const bool logarithmic : {false, true}) {
    strav::SweepRange sweep;
    sweep.first_MHz = grid.first_MHz;
    sweep.last_MHz = grid.last_MHz;
    sweep.count = grid.count;
    sweep.logarithmic = logarithmic;
    sweep.firstSingle = grid.firstSingle;
    sweep.lastSingle = grid.lastSingle;
    const strav::Outcome<std::vector<double>> made =
        strav::sweepFrequencies(sweep, model->precision());
    if (!made) {
      if (made.reason().empty()) __builtin_trap();
      continue;
    }
    const std::vector<double>& f = *made;
    if (f.size() != static_cast<std::size_t>(grid.count)) __builtin_trap();
    const bool rising = grid.last_MHz >= grid.first_MHz;
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (!std::isfinite(f[i]) || !(f[i] > 0)) __builtin_trap();
      if (i > 0 && (rising ? !(f[i] > f[i - 1]) : !(f[i] < f[i - 1]))) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      words.emplace_back();
    else
      words.back() += static_cast<char>(data[i]);
  }
  using strav::CommandId;
  for (const CommandId command :
       {CommandId::program, CommandId::calc, CommandId::line, CommandId::synth}) {
    try {
      const strav::ParsedOptions options = strav::parseOptions(command, words);
      if (options.helpAsked || options.versionAsked) continue;
      for (const strav::GivenOption& given : options.given()) {
        const strav::ValueKind kind = given.row->kind;
        if ((kind == strav::ValueKind::real || kind == strav::ValueKind::whole) &&
            !strav::insideRange(given.number, strav::rangeOf(*given.row, options.model)))
          __builtin_trap();
        if (kind == strav::ValueKind::sweep) requireSweepGrid(given, options.model);
        if (kind == strav::ValueKind::limits && !(given.low < given.high)) __builtin_trap();
      }
    } catch (const strav::UsageError& error) {
      if (std::string(error.what()).find('\n') != std::string::npos) __builtin_trap();
    }
  }
  return 0;
}
