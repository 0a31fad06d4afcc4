#include "console/pc_keyboard.h"

#include "console/cp437.h"

namespace strav {

namespace {

/// Ctrl with a cursor key: the PC gives some of them codes of their own.
std::optional<std::uint8_t> ctrlCursorScanCode(PcKey key) {
  constexpr std::uint8_t kCtrlHome = 119, kCtrlPageUp = 132, kCtrlPageDown = 118;
  switch (key) {
    case PcKey::kLeft:
      return scan::kCtrlLeft;
    case PcKey::kRight:
      return scan::kCtrlRight;
    case PcKey::kEnd:
      return scan::kCtrlEnd;
    case PcKey::kHome:
      return kCtrlHome;
    case PcKey::kPageUp:
      return kCtrlPageUp;
    case PcKey::kPageDown:
      return kCtrlPageDown;
    default:
      return std::nullopt;
  }
}

std::uint8_t scanCodeOf(PcKey key) {
  switch (key) {
    case PcKey::kF11:
      return scan::kF11;
    case PcKey::kF12:
      return scan::kF12;
    case PcKey::kUp:
      return scan::kUp;
    case PcKey::kDown:
      return scan::kDown;
    case PcKey::kLeft:
      return scan::kLeft;
    case PcKey::kRight:
      return scan::kRight;
    case PcKey::kHome:
      return scan::kHome;
    case PcKey::kEnd:
      return scan::kEnd;
    case PcKey::kPageUp:
      return scan::kPageUp;
    case PcKey::kPageDown:
      return scan::kPageDown;
    case PcKey::kInsert:
      return scan::kInsert;
    case PcKey::kDelete:
      return scan::kDelete;
    default:
      // F1 to F10 follow each other.
      return static_cast<std::uint8_t>(scan::kF1 +
                                       (static_cast<int>(key) - static_cast<int>(PcKey::kF1)));
  }
}

std::optional<char32_t> lowerLetter(char32_t character) {
  if (character >= 'A' && character <= 'Z') return character - 'A' + 'a';
  if (character >= 'a' && character <= 'z') return character;
  return std::nullopt;
}

/// One code point from the front of `text` (advancing it), or nothing for a malformed sequence
/// (its first byte is skipped).
std::optional<char32_t> nextCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  int length = 1;
  char32_t value = lead;
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4, value = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3, value = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0x80) {
    text.remove_prefix(1);
    return std::nullopt;
  }
  if (lead >= 0xF8 || text.size() < static_cast<std::size_t>(length)) {
    text.remove_prefix(1);
    return std::nullopt;
  }
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) {
      text.remove_prefix(1);
      return std::nullopt;
    }
    value = (value << 6) | (next & 0x3F);
  }
  text.remove_prefix(static_cast<std::size_t>(length));
  return value;
}

}  // namespace

Key pcKey(PcKey key, bool ctrl) {
  switch (key) {
    case PcKey::kEnter:
      return Key::character(code::kEnter);
    case PcKey::kTab:
      return Key::character(code::kTab);
    case PcKey::kEscape:
      return Key::character(code::kEscape);
    case PcKey::kBackspace:
      return Key::character(code::kBackspace);
    default:
      break;
  }
  if (ctrl) {
    if (auto withCtrl = ctrlCursorScanCode(key)) return Key::extended(*withCtrl);
  }
  return Key::extended(scanCodeOf(key));
}

std::optional<Key> ctrlLetterKey(char32_t letter) {
  const auto lower = lowerLetter(letter);
  if (!lower) return std::nullopt;
  return Key::character(static_cast<std::uint8_t>(*lower - 'a' + 1));
}

std::optional<Key> altKey(char32_t character) {
  if (const auto lower = lowerLetter(character))
    return Key::extended(scan::altLetter(static_cast<char>(*lower)));
  // The top row's digits: scan codes 120 (Alt+1) to 129 (Alt+0).
  if (character >= '1' && character <= '9')
    return Key::extended(static_cast<std::uint8_t>(120 + (character - '1')));
  if (character == '0') return Key::extended(129);
  return std::nullopt;
}

std::vector<Key> typedTextKeys(std::string_view utf8) {
  std::vector<Key> keys;
  while (!utf8.empty()) {
    const auto character = nextCodePoint(utf8);
    if (!character) continue;
    if (const auto code = unicodeToCp437(*character)) keys.push_back(Key::character(*code));
  }
  return keys;
}

}  // namespace strav
