#include "frontends/terminal/terminal_keys.h"

#include <array>
#include <string>

#include "console/cp437.h"

namespace strav::terminal {

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t scanCode;
};

// Cursor and editing keys, and their Ctrl and Alt forms (the terminfo extended names: 5 is Ctrl,
// 3 is Alt).
constexpr std::array kNamedKeys{
    NamedKey{"KEY_UP", scan::kUp},
    NamedKey{"KEY_DOWN", scan::kDown},
    NamedKey{"KEY_LEFT", scan::kLeft},
    NamedKey{"KEY_RIGHT", scan::kRight},
    NamedKey{"KEY_HOME", scan::kHome},
    NamedKey{"KEY_END", scan::kEnd},
    NamedKey{"KEY_PPAGE", scan::kPageUp},
    NamedKey{"KEY_NPAGE", scan::kPageDown},
    NamedKey{"KEY_IC", scan::kInsert},
    NamedKey{"KEY_DC", scan::kDelete},
    NamedKey{"KEY_FIND", scan::kHome},
    NamedKey{"KEY_SELECT", scan::kEnd},
    NamedKey{"KEY_A1", scan::kHome},
    NamedKey{"KEY_A3", scan::kPageUp},
    NamedKey{"KEY_B2", 76},
    NamedKey{"KEY_C1", scan::kEnd},
    NamedKey{"KEY_C3", scan::kPageDown},
    NamedKey{"KEY_BTAB", 15},
    NamedKey{"kLFT5", scan::kCtrlLeft},
    NamedKey{"kRIT5", scan::kCtrlRight},
    NamedKey{"kEND5", scan::kCtrlEnd},
    NamedKey{"kHOM5", 119},
    NamedKey{"kPRV5", 132},
    NamedKey{"kNXT5", 118},
    NamedKey{"kUP5", 141},
    NamedKey{"kDN5", 145},
    NamedKey{"kDC5", 147},
    NamedKey{"kIC5", 146},
    NamedKey{"kUP3", 152},
    NamedKey{"kDN3", 160},
    NamedKey{"kLFT3", 155},
    NamedKey{"kRIT3", 157},
    NamedKey{"kHOM3", 151},
    NamedKey{"kEND3", 159},
};

/// "KEY_F(n)": F1..F10 are 59..68, F11 and F12 133 and 134; F13..F22 are Shift+F1..F10 (84..93)
/// in xterm-like terminals.
std::optional<Key> functionKey(std::string_view name) {
  constexpr std::string_view kPrefix = "KEY_F(";
  if (!name.starts_with(kPrefix) || !name.ends_with(")")) return std::nullopt;
  const std::string digits(name.substr(kPrefix.size(), name.size() - kPrefix.size() - 1));
  if (digits.empty() || digits.size() > 2 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int number = std::stoi(digits);
  if (number >= 1 && number <= 10)
    return Key::extended(static_cast<std::uint8_t>(scan::kF1 + number - 1));
  if (number == 11) return Key::extended(scan::kF11);
  if (number == 12) return Key::extended(scan::kF12);
  if (number >= 13 && number <= 22) return Key::extended(static_cast<std::uint8_t>(84 + number - 13));
  return std::nullopt;
}

bool isLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// Alt with a digit of the top row: 120 (Alt+1) to 129 (Alt+0).
std::optional<std::uint8_t> altDigit(char32_t c) {
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + (c - '1'));
  if (c == '0') return std::uint8_t{129};
  return std::nullopt;
}

}  // namespace

namespace {

/// The last character of Esc O sequences: the keypad in its application mode (as Num Lock on:
/// digits and signs), its Enter, and the cursor and first function keys.
std::optional<Key> keypadKey(char32_t last) {
  if (last >= U'p' && last <= U'y')
    return Key::character(static_cast<std::uint8_t>('0' + (last - U'p')));
  switch (last) {
    case U'M':
      return Key::character(code::kEnter);
    case U'k':
      return Key::character('+');
    case U'm':
      return Key::character('-');
    case U'j':
      return Key::character('*');
    case U'o':
      return Key::character('/');
    case U'n':
      return Key::character('.');
    case U'X':
      return Key::character('=');
    case U'A':
      return Key::extended(scan::kUp);
    case U'B':
      return Key::extended(scan::kDown);
    case U'C':
      return Key::extended(scan::kRight);
    case U'D':
      return Key::extended(scan::kLeft);
    case U'H':
      return Key::extended(scan::kHome);
    case U'F':
      return Key::extended(scan::kEnd);
    case U'P':
      return Key::extended(scan::kF1);
    case U'Q':
      return Key::extended(scan::kF2);
    case U'R':
      return Key::extended(scan::kF3);
    case U'S':
      return Key::extended(scan::kF4);
    default:
      return std::nullopt;
  }
}

struct SequenceKey {
  std::string_view code;      // the final letter, or the number before "~"
  std::string_view plain;     // the key's curses name
  std::string_view modified;  // the stem of its extended names (with 5 for Ctrl, 3 for Alt)
};

constexpr std::array kSequenceKeys{
    SequenceKey{"A", "KEY_UP", "kUP"},     SequenceKey{"B", "KEY_DOWN", "kDN"},
    SequenceKey{"C", "KEY_RIGHT", "kRIT"}, SequenceKey{"D", "KEY_LEFT", "kLFT"},
    SequenceKey{"H", "KEY_HOME", "kHOM"},  SequenceKey{"F", "KEY_END", "kEND"},
    SequenceKey{"1", "KEY_HOME", "kHOM"},  SequenceKey{"7", "KEY_HOME", "kHOM"},
    SequenceKey{"4", "KEY_END", "kEND"},   SequenceKey{"8", "KEY_END", "kEND"},
    SequenceKey{"2", "KEY_IC", "kIC"},     SequenceKey{"3", "KEY_DC", "kDC"},
    SequenceKey{"5", "KEY_PPAGE", "kPRV"}, SequenceKey{"6", "KEY_NPAGE", "kNXT"},
    SequenceKey{"11", "KEY_F(1)", ""},     SequenceKey{"12", "KEY_F(2)", ""},
    SequenceKey{"13", "KEY_F(3)", ""},     SequenceKey{"14", "KEY_F(4)", ""},
    SequenceKey{"15", "KEY_F(5)", ""},     SequenceKey{"17", "KEY_F(6)", ""},
    SequenceKey{"18", "KEY_F(7)", ""},     SequenceKey{"19", "KEY_F(8)", ""},
    SequenceKey{"20", "KEY_F(9)", ""},     SequenceKey{"21", "KEY_F(10)", ""},
    SequenceKey{"23", "KEY_F(11)", ""},    SequenceKey{"24", "KEY_F(12)", ""},
};

}  // namespace

std::optional<Key> keyFromKeyName(std::string_view name) {
  if (name == "KEY_BACKSPACE") return Key::character(code::kBackspace);
  if (name == "KEY_ENTER") return Key::character(code::kEnter);
  if (auto key = functionKey(name)) return key;
  for (const auto& named : kNamedKeys) {
    if (named.name == name) return Key::extended(named.scanCode);
  }
  return std::nullopt;
}

std::optional<Key> keyFromSequence(std::string_view parameters, char32_t final) {
  // "number;modifier", the modifier being 1 + (1 Shift, 2 Alt, 4 Ctrl).
  std::string_view number = parameters;
  std::string_view modifier;
  if (const auto semicolon = parameters.find(';'); semicolon != std::string_view::npos) {
    number = parameters.substr(0, semicolon);
    modifier = parameters.substr(semicolon + 1);
  }
  if (modifier == "1") modifier = {};
  // A letter names the key itself and takes the number 1 or none; "~" ends the key's number.
  std::string letter;
  std::string_view code;
  if (final == U'~') {
    code = number;
  } else if (final >= U'A' && final <= U'Z' && (number.empty() || number == "1")) {
    letter.assign(1, static_cast<char>(final));
    code = letter;
  } else {
    return std::nullopt;
  }
  for (const auto& key : kSequenceKeys) {
    if (key.code != code) continue;
    if (modifier.empty()) return keyFromKeyName(key.plain);
    if (key.modified.empty() || (modifier != "3" && modifier != "5")) return std::nullopt;
    return keyFromKeyName(std::string(key.modified) + std::string(modifier));
  }
  return std::nullopt;
}

std::optional<Key> keyFromCharacter(char32_t character) {
  // Most terminals send DEL for the Backspace key; Ctrl+@ (NUL) is character 0 with code 3.
  if (character == 127) return Key::character(code::kBackspace);
  if (character == 0) return Key::extended(3);
  if (character < 32) return Key::character(static_cast<std::uint8_t>(character));
  if (const auto code = unicodeToCp437(character)) return Key::character(*code);
  return std::nullopt;
}

void TerminalKeyDecoder::releaseEscape(std::vector<Key>& out) {
  if (escapeSince_) out.push_back(Key::character(code::kEscape));
  if (keypadSince_) out.push_back(Key::extended(scan::altLetter('o')));
  escapeSince_.reset();
  keypadSince_.reset();
}

void TerminalKeyDecoder::character(char32_t character, Clock::time_point now,
                                   std::vector<Key>& out) {
  if (sequenceParameters_) {
    // Parameter and intermediate bytes go on (a few kept: no key needs more); a final byte (or
    // anything else) ends it.
    constexpr std::size_t kLongestKept = 8;
    if (character >= 0x20 && character <= 0x3F) {
      if (sequenceParameters_->size() < kLongestKept + 1)
        sequenceParameters_->push_back(static_cast<char>(character));
      return;
    }
    const std::string parameters = std::move(*sequenceParameters_);
    sequenceParameters_.reset();
    if (character >= 0x40 && character <= 0x7E) {
      if (parameters.size() <= kLongestKept) {
        if (auto key = keyFromSequence(parameters, character)) out.push_back(std::move(*key));
      }
      return;
    }
  }
  if (keypadSince_ && now - *keypadSince_ <= kAltWindow) {
    keypadSince_.reset();
    if (auto key = keypadKey(character)) out.push_back(std::move(*key));
    return;  // a keypad key of no use to the program is dropped
  }
  if (escapeSince_ && now - *escapeSince_ <= kAltWindow) {
    if (character == 'O') {
      escapeSince_.reset();
      keypadSince_ = now;
      return;
    }
    if (character == '[') {
      escapeSince_.reset();
      sequenceParameters_.emplace();
      return;
    }
    if (isLetter(character)) {
      escapeSince_.reset();
      out.push_back(Key::extended(scan::altLetter(static_cast<char>(character))));
      return;
    }
    if (const auto digit = altDigit(character)) {
      escapeSince_.reset();
      out.push_back(Key::extended(*digit));
      return;
    }
  }
  releaseEscape(out);
  if (character == code::kEscape) {
    escapeSince_ = now;
    return;
  }
  if (auto key = keyFromCharacter(character)) out.push_back(std::move(*key));
}

void TerminalKeyDecoder::namedKey(std::string_view name, Clock::time_point,
                                  std::vector<Key>& out) {
  sequenceParameters_.reset();
  releaseEscape(out);
  if (auto key = keyFromKeyName(name)) out.push_back(std::move(*key));
}

void TerminalKeyDecoder::quiet(Clock::time_point now, std::vector<Key>& out) {
  const auto since = escapeSince_ ? escapeSince_ : keypadSince_;
  if (since && now - *since >= kAltWindow) releaseEscape(out);
}

std::optional<TerminalKeyDecoder::Clock::duration> TerminalKeyDecoder::holdTimeLeft(
    Clock::time_point now) const {
  const auto since = escapeSince_ ? escapeSince_ : keypadSince_;
  if (!since) return std::nullopt;
  const auto left = *since + kAltWindow - now;
  return left > Clock::duration::zero() ? left : Clock::duration::zero();
}

}  // namespace strav::terminal
