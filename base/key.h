#pragma once
// A key press as the program sees it: an ordinary key (its code page 437 character or control
// code), or an extended key (one that types no character: a function key, an arrow, Del, Alt+Y)
// with its PC scan code. A Key made by default is no key at all, what a poll gives when nothing
// was typed.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace strav {

class Key {
 public:
  /// No key.
  constexpr Key() = default;
  /// The ordinary key of character code `code` (Enter is 13, Ctrl+U 21).
  static constexpr Key character(std::uint8_t code) { return Key(Kind::kCharacter, code); }
  /// The extended key of scan code `scanCode` (F7 is 65).
  static constexpr Key extended(std::uint8_t scanCode) { return Key(Kind::kExtended, scanCode); }

  constexpr bool isNone() const { return kind_ == Kind::kNone; }
  constexpr bool isExtended() const { return kind_ == Kind::kExtended; }
  /// True for the ordinary key that types `c` (never for an extended key).
  constexpr bool is(char c) const {
    return kind_ == Kind::kCharacter && code_ == static_cast<std::uint8_t>(c);
  }
  /// The character code of an ordinary key, the scan code of an extended one (0 for no key).
  constexpr std::uint8_t code() const { return code_; }
  /// The code the key's text ends in, which the program's dispatch and the help pages match on:
  /// the character of an ordinary key, the scan code of an extended key, -1 for no key. "A" and
  /// F7 (scan code 65) give the same.
  constexpr int lastCode() const { return isNone() ? -1 : code_; }

  /// The key as text: "" for no key, one character for an ordinary key,
  /// character 0 and the scan code for an extended key (kept for the state's JSON).
  std::string text() const;

  friend constexpr bool operator==(const Key&, const Key&) = default;

 private:
  enum class Kind : std::uint8_t { kNone, kCharacter, kExtended };
  constexpr Key(Kind kind, std::uint8_t code) : kind_(kind), code_(code) {}

  Kind kind_ = Kind::kNone;
  std::uint8_t code_ = 0;
};

/// The key for messages and test output: "none", "char 65" or "ext 65".
std::ostream& operator<<(std::ostream& out, const Key& key);

}  // namespace strav
