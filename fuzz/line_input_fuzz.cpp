// Any key stream at a number prompt. The line input must only ever hand back a number that the
// last typed line really holds, with the cursor at the start of a row inside the text window, and
// every run ends when the keys are used up or Ctrl+C ends it. The first byte chooses the kind
// (odd: the 16-bit integer of the n prompt, even: a real); the rest are keys (fuzz_keys.h).

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_keys.h"
#include "console/console.h"
#include "console/frontend.h"
#include "console/line_editor.h"
#include "console/line_input.h"
#include "frontends/headless/headless_frontend.h"

namespace strav {
namespace {

/// The number a typed line holds, read by the C library after trimming blanks and writing a D
/// exponent as E; nothing for text that is no number or lies beyond the kind's range.
template <typename Number>
std::optional<Number> numberOnLine(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return Number{0};
  std::string text(line.substr(first, line.find_last_not_of(" \t") - first + 1));
  if (text.find_first_not_of("0123456789+-.eEdD") != std::string::npos) return std::nullopt;
  for (char& c : text) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  // An exponent marker without digits means exponent 0.
  const auto isMarker = [](char c) { return c == 'e' || c == 'E'; };
  const std::size_t n = text.size();
  if (isMarker(text[n - 1]) ||
      (n >= 2 && (text[n - 1] == '+' || text[n - 1] == '-') && isMarker(text[n - 2])))
    text += '0';
  errno = 0;
  char* end = nullptr;
  if constexpr (std::is_same_v<Number, float>) {
    const float value = std::strtof(text.c_str(), &end);
    if (*end != '\0' || (errno == ERANGE && std::isinf(value))) return std::nullopt;
    return value;
  } else {
    const double whole = std::nearbyint(std::strtod(text.c_str(), &end));
    if (*end != '\0' || !(whole >= -32768.0 && whole <= 32767.0)) return std::nullopt;
    return static_cast<Number>(whole);
  }
}

/// The lines completed by Enter among `keys`, as the line editor builds them.
std::vector<std::string> linesTyped(const std::vector<Key>& keys, std::size_t from,
                                    std::size_t to) {
  std::vector<std::string> lines;
  LineEditor editor;
  for (std::size_t i = from; i < to; ++i) {
    if (editor.press(keys[i]) == EditOutcome::kLineDone) {
      lines.push_back(editor.text());
      editor = LineEditor();
    }
  }
  return lines;
}

template <typename Number>
void readNumbersUntilTheKeysEnd(Console& console, const HeadlessFrontend& frontend) {
  std::size_t keysUsed = 0;
  for (;;) {
    const OrEnd<Number> read = readNumberLine<Number>(console, "n :");
    if (read.ended()) {
      // The keys ran out, or Ctrl+C ended the run: nothing else ends a line.
      if (read.end() != RunEnd::kInputEnded && read.end() != RunEnd::kBreakAtPrompt)
        __builtin_trap();
      return;
    }
    const Number value = read.value();
    // Every line before the last was refused, and the last one holds the value returned.
    const std::vector<std::string> lines =
        linesTyped(frontend.script(), keysUsed, frontend.delivered());
    keysUsed = frontend.delivered();
    if (lines.empty()) __builtin_trap();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (numberOnLine<Number>(lines[i])) __builtin_trap();
    }
    const std::optional<Number> expected = numberOnLine<Number>(lines.back());
    if (!expected || *expected != value ||
        std::signbit(double(*expected)) != std::signbit(double(value)))
      __builtin_trap();
    if (console.cursorColumn() != 1 || console.cursorRow() < console.windowTop() ||
        console.cursorRow() > console.windowBottom())
      __builtin_trap();
  }
}

}  // namespace
}  // namespace strav

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool integerKind = (data[0] & 1) != 0;
  strav::HeadlessFrontend frontend(strav::fuzz::keysFromBytes(data + 1, size - 1));
  strav::Console console(frontend);
  console.setScreenMode();
  console.positionCursor(3, 26);
  if (integerKind) {
    strav::readNumbersUntilTheKeysEnd<std::int16_t>(console, frontend);
  } else {
    strav::readNumbersUntilTheKeysEnd<float>(console, frontend);
  }
  return 0;
}
