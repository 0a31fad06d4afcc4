#include "console/pc_keyboard.h"

#include "console/cp437.h"
#include "console/utf8.h"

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
  for (std::size_t at = 0; at < utf8.size();) {
    const auto character = decodeUtf8(utf8, at);
    if (!character) {
      ++at;  // a malformed sequence: its first byte is passed over
      continue;
    }
    if (const auto code = unicodeToCp437(*character)) keys.push_back(Key::character(*code));
  }
  return keys;
}

}  // namespace strav
