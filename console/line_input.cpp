#include "console/line_input.h"

#include <optional>
#include <string>
#include <type_traits>

#include "base/fault.h"
#include "base/number_text.h"
#include "console/console.h"
#include "console/line_echo.h"
#include "console/line_editor.h"

namespace strav {
namespace {

constexpr std::string_view kPromptEnd = "? ";
constexpr std::string_view kRedo = "Redo from start";
constexpr std::string_view kBreak = "*Break*";
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";

/// Ctrl+C: the run ends here, after one more key press; nothing else of the system runs.
RunEnd breakRun(Console& console, LineEcho& echo) {
  echo.placeCursorAfterText();
  console.printText(kBreak, true);
  console.printText(kHitAnyKey, false);
  // Whatever ends this wait (a key, the window's close, the keys used up), the run ends as a break,
  // without saving.
  [[maybe_unused]] const std::optional<RunEnd> endInstead = console.waitForKey();
  return RunEnd::kBreakAtPrompt;
}

/// The typing cursor is shown only while a line is being typed, whichever way the typing ends.
class TypingCursorShown {
 public:
  explicit TypingCursorShown(Console& console) : console_(console) {}
  ~TypingCursorShown() { console_.hideTextCursor(); }
  TypingCursorShown(const TypingCursorShown&) = delete;
  TypingCursorShown& operator=(const TypingCursorShown&) = delete;

 private:
  Console& console_;
};

/// Lets the user edit one line from the cursor; returns it after Enter and its line end.
OrEnd<std::string> editLine(Console& console) {
  LineEditor editor;
  LineEcho echo(console);
  TypingCursorShown cursorShown(console);
  for (;;) {
    echo.showTypingCursorAt(editor.cursor());
    const OrEnd<Key> key = console.nextKey();
    if (key.ended()) return key.end();
    switch (editor.press(key.value())) {
      case EditOutcome::kContinue:
        echo.show(editor.text());
        break;
      case EditOutcome::kRefused:
        echo.show(editor.text());  // a Tab may have typed some of its spaces before the limit
        console.beep();
        break;
      case EditOutcome::kLineDone:
        echo.placeCursorAfterText();
        console.lineEnd();
        return editor.text();
      case EditOutcome::kBreak:
        console.hideTextCursor();
        return breakRun(console, echo);
    }
  }
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::size_t skipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && isBlank(line[at])) ++at;
  return at;
}

/// A line read as a number: the value, or why there is none.
template <typename Number>
struct Reading {
  std::optional<Number> value;
  bool overflow = false;
};

template <typename Number>
Number convert(const NumberText& number) {
  if constexpr (std::is_same_v<Number, float>) {
    return singleFromNumber(number);
  } else {
    return integerFromNumber(number);
  }
}

template <typename Number>
Reading<Number> readLine(std::string_view line) {
  std::size_t at = skipBlanks(line, 0);
  if (at == line.size()) return {Number{0}};
  const std::optional<NumberText> number = scanNumber(line.substr(at));
  if (!number) return {};
  if (skipBlanks(line, at + number->length) != line.size()) return {};
  try {
    return {convert<Number>(*number)};
  } catch (const Fault&) {
    return {std::nullopt, true};  // the conversions fault only for a number beyond the range
  }
}

}  // namespace

template <typename Number>
OrEnd<Number> readNumberLine(Console& console, std::string_view prompt) {
  for (;;) {
    console.printText(std::string(prompt) + std::string(kPromptEnd), false);
    const OrEnd<std::string> line = editLine(console);
    if (line.ended()) return line.end();
    const Reading<Number> reading = readLine<Number>(line.value());
    if (reading.value) return *reading.value;
    if (reading.overflow) console.printText(fault_text::kOverflow, true);
    console.printText(kRedo, true);
  }
}

template OrEnd<float> readNumberLine<float>(Console&, std::string_view);
template OrEnd<std::int16_t> readNumberLine<std::int16_t>(Console&, std::string_view);

}  // namespace strav
