// Any words given to the option parser of every command (the bytes split at NUL into words). It
// must either read them or refuse them with a usage error of one line; what it reads keeps every
// number inside its range, the range of the line model it chose.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/stub_engine.h"
#include "cli/option_parser.h"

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
      }
    } catch (const strav::UsageError& error) {
      if (std::string(error.what()).find('\n') != std::string::npos) __builtin_trap();
    }
  }
  return 0;
}
