// Any input as what a terminal sends the terminal front-end's decoder: the bytes read as events
// (a character, a key curses named, a quiet moment) with the clock moved on between them. The
// decoder gives only keys the console knows, never more keys than it was given characters and
// names, holds an Esc back no longer than its window, and after a long enough quiet has nothing
// held back.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_keys.h"

namespace {

using strav::terminal::TerminalKeyDecoder;

// Names curses gives the keys (keyname()), the decoder's own and some it does not know.
const char* const kNames[] = {"KEY_F(1)",  "KEY_F(7)",  "KEY_F(12)", "KEY_F(63)", "KEY_LEFT",
                              "KEY_RIGHT", "KEY_UP",    "KEY_DOWN",  "KEY_HOME",  "KEY_END",
                              "KEY_IC",    "KEY_DC",    "KEY_NPAGE", "KEY_PPAGE", "KEY_BACKSPACE",
                              "KEY_ENTER", "kLFT5",     "kRIT5",     "kEND5",     "kDN3",
                              "KEY_BTAB",  "KEY_MOUSE", "",          "KEY_F(",    "kUP"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TerminalKeyDecoder decoder;
  auto now = TerminalKeyDecoder::Clock::time_point{};
  std::vector<strav::Key> keys;
  std::size_t given = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = data[i];
    if (byte < 0x80) {  // an ASCII character; 0 stands for Esc
      decoder.character(byte == 0 ? 0x1B : byte, now, keys);
      ++given;
    } else if (byte < 0xA0) {  // a named key
      decoder.namedKey(kNames[(byte & 0x1F) % std::size(kNames)], now, keys);
      ++given;
    } else if (byte < 0xC0) {  // a character beyond ASCII, from the next two bytes
      char32_t c = byte & 0x1F;
      for (int k = 0; k < 2 && i + 1 < size; ++k) c = c << 8 | data[++i];
      decoder.character(c, now, keys);
      ++given;
    } else {  // time passes: up to 63 ms, then perhaps a quiet moment
      now += std::chrono::milliseconds(byte & 0x3F);
      if (const auto hold = decoder.holdTimeLeft(now)) {
        if (*hold > TerminalKeyDecoder::kAltWindow) __builtin_trap();
      } else {
        decoder.quiet(now, keys);
      }
    }
  }
  now += std::chrono::seconds(1);
  decoder.quiet(now, keys);
  if (decoder.holdTimeLeft(now)) __builtin_trap();
  if (keys.size() > given) __builtin_trap();
  for (const strav::Key& key : keys)
    if (key.isNone()) __builtin_trap();
  return 0;
}
