#pragma once
// What the terminal sends, as the console's keys. Curses decodes the escape sequences of
// function and cursor keys and names them (keyname()); the rest arrives as characters. Alt+letter
// arrives as Esc followed at once by the letter, so an Esc is held back for a short while to see
// whether a letter follows; an Esc followed at once by "[" starts a sequence of a key curses did
// not match: the cursor, editing and function keys in the terminal's normal mode (as they arrive
// when typed before curses switched the keypad to its application mode, or from a terminal whose
// description says otherwise) are decoded, any other sequence is dropped. Esc "O" and one more
// character at once is a keypad key of a terminal whose description lacks it (keypad Enter sends
// Esc O M under tmux and screen); Esc "O" alone is Alt+O. The clock is a parameter, so that timing
// is tested without waiting.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace strav::terminal {

class TerminalKeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  /// A letter this soon after an Esc makes the two one Alt+letter key.
  static constexpr Clock::duration kAltWindow = std::chrono::milliseconds(30);

  /// A character the terminal sent (as Unicode).
  void character(char32_t character, Clock::time_point now, std::vector<Key>& out);
  /// A key curses decoded, by its keyname() (e.g. "KEY_F(7)", "KEY_LEFT", "kLFT5").
  void namedKey(std::string_view name, Clock::time_point now, std::vector<Key>& out);
  /// Nothing arrived until `now`: an Esc held back longer than the Alt window is the Esc key.
  void quiet(Clock::time_point now, std::vector<Key>& out);
  /// While an Esc is held back: how much longer to wait for a letter before calling quiet().
  std::optional<Clock::duration> holdTimeLeft(Clock::time_point now) const;

 private:
  /// Emits the held-back Esc, if any, and an Esc "O" held back as Alt+O.
  void releaseEscape(std::vector<Key>& out);

  std::optional<Clock::time_point> escapeSince_;
  /// Esc "O" has arrived: a keypad key's last character may follow at once.
  std::optional<Clock::time_point> keypadSince_;
  /// Inside an escape sequence curses did not match (Esc [, parameters, final byte): its
  /// parameters so far. Swallowed whole rather than typed as text, whether it names a key or not.
  std::optional<std::string> sequenceParameters_;
};

/// The key of a key curses decoded, by its keyname(); nothing for keys we do not know.
[[nodiscard]] std::optional<Key> keyFromKeyName(std::string_view name);

/// The key of the sequence Esc [ `parameters` `final` in a terminal's normal mode (Esc [ C is
/// Right, Esc [ 1 ; 5 D Ctrl+Left, Esc [ 3 ~ Del, Esc [ 1 5 ~ F5); nothing for other sequences.
[[nodiscard]] std::optional<Key> keyFromSequence(std::string_view parameters, char32_t final);

/// The key of one plain character (not Esc); nothing when code page 437 lacks it.
[[nodiscard]] std::optional<Key> keyFromCharacter(char32_t character);

}  // namespace strav::terminal
