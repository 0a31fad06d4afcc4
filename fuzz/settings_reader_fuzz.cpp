// Any bytes may stand in strav1.dat. The reader must either fill the state or raise a Fault; what
// it read, once written, must read back as its seven-digit rounding, and from then on survive
// being written and read again unchanged.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/fault.h"
#include "control/settings_file.h"

namespace {

std::array<float, 10> reals(const strav::StubState& s) {
  return {s.Er, s.h, s.t, s.w1, s.w2, s.l, s.f, s.C2, s.X2, s.L2};
}

strav::StubState readBack(const std::string& line) {
  strav::StubState s;
  strav::readSettingsText(line, s);  // a fault here escapes and is reported as a crash
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  strav::StubState first;
  try {
    strav::readSettingsText(std::string_view(reinterpret_cast<const char*>(data), size), first);
  } catch (const strav::Fault&) {
    return 0;
  }
  // A quote inside the kind cannot be written back between quotes.
  if (terminationKindText(first).find('"') != std::string::npos) return 0;

  // Seven digits do not hold every single: a value read with more of them comes back as the
  // single nearest its rounding, within half a unit of the seventh digit (plus that single's own
  // rounding, which is absolute among the subnormals).
  const std::string line = strav::settingsLine(first);
  const strav::StubState second = readBack(line);
  const auto before = reals(first);
  const auto after = reals(second);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const double a = before[i];
    const double b = after[i];
    if (!(std::fabs(a - b) <= 5.7e-7 * std::fabs(a) + 1e-45)) __builtin_trap();
  }
  if (second.n != first.n || terminationKindText(second) != terminationKindText(first)) __builtin_trap();

  // Such a single is its own seven-digit rounding's nearest: written again, it stays.
  const std::string again = strav::settingsLine(second);
  if (strav::settingsLine(readBack(again)) != again) __builtin_trap();
  return 0;
}
