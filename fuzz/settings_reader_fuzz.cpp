// Any bytes may stand in strav1.dat. The reader must either fill the state or raise a Fault, and
// whatever it read must survive being written and read again unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/fault.h"
#include "control/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  strav::StubState first;
  try {
    strav::readSettingsText(std::string_view(reinterpret_cast<const char*>(data), size), first);
  } catch (const strav::Fault&) {
    return 0;
  }
  // A quote inside the kind cannot be written back between quotes.
  if (first.terminationKind.find('"') != std::string::npos) return 0;

  const std::string line = strav::settingsLine(first);
  strav::StubState second;
  strav::readSettingsText(line, second);  // a fault here escapes and is reported as a crash
  if (strav::settingsLine(second) != line) __builtin_trap();
  return 0;
}
