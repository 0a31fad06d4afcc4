// Any text as the --sweep range "F1:F2:N" (in steps or, by the first byte's bit 0, in ratios).
// A malformed range is a std::invalid_argument with a message, never another exception; a grid
// that can be made has N finite, non-negative frequencies, strictly rising or falling from F1 to
// F2 (a grid of one: F1), with none twice.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "analysis/sweep.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool logarithmic = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  strav::SweepRange range;
  try {
    range = strav::parseSweepRange(text, logarithmic);
  } catch (const std::invalid_argument& e) {
    if (std::string_view(e.what()).empty()) __builtin_trap();
    return 0;
  }
  if (range.logarithmic != logarithmic) __builtin_trap();
  std::vector<float> grid;
  try {
    grid = strav::sweepFrequencies(range);
  } catch (const std::invalid_argument& e) {
    if (std::string_view(e.what()).empty()) __builtin_trap();
    return 0;
  }
  if (grid.size() != static_cast<std::size_t>(range.count)) __builtin_trap();
  // One frequency is the first; more run from the first to the last.
  if (grid.front() != range.first || (grid.size() > 1 && grid.back() != range.last)) __builtin_trap();
  const bool rising = range.last >= range.first;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    if (!std::isfinite(grid[i]) || grid[i] < 0) __builtin_trap();
    if (i > 0 && (rising ? !(grid[i] > grid[i - 1]) : !(grid[i] < grid[i - 1]))) __builtin_trap();
  }
  return 0;
}
