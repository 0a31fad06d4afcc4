#include "frontends/web/web_keys.h"

#include <optional>

#include "console/pc_keyboard.h"

namespace strav::web {

namespace {

struct NamedKey {
  std::string_view name;
  PcKey key;
};

// KeyboardEvent.key values (and the older names some browsers still send).
constexpr NamedKey kNamedKeys[] = {
    {"Enter", PcKey::kEnter},
    {"Tab", PcKey::kTab},
    {"Escape", PcKey::kEscape},
    {"Esc", PcKey::kEscape},
    {"Backspace", PcKey::kBackspace},
    {"F1", PcKey::kF1},
    {"F2", PcKey::kF2},
    {"F3", PcKey::kF3},
    {"F4", PcKey::kF4},
    {"F5", PcKey::kF5},
    {"F6", PcKey::kF6},
    {"F7", PcKey::kF7},
    {"F8", PcKey::kF8},
    {"F9", PcKey::kF9},
    {"F10", PcKey::kF10},
    {"F12", PcKey::kF12},
    {"ArrowUp", PcKey::kUp},
    {"Up", PcKey::kUp},
    {"ArrowDown", PcKey::kDown},
    {"Down", PcKey::kDown},
    {"ArrowLeft", PcKey::kLeft},
    {"Left", PcKey::kLeft},
    {"ArrowRight", PcKey::kRight},
    {"Right", PcKey::kRight},
    {"Home", PcKey::kHome},
    {"End", PcKey::kEnd},
    {"PageUp", PcKey::kPageUp},
    {"PageDown", PcKey::kPageDown},
    {"Insert", PcKey::kInsert},
    {"Delete", PcKey::kDelete},
    {"Del", PcKey::kDelete},
};

std::optional<PcKey> namedKey(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  return std::nullopt;
}

/// Whether `key` is one character (one code point of UTF-8) rather than a key's name ("Shift",
/// "Dead", "Unidentified").
bool isOneCharacter(std::string_view key) {
  if (key.empty() || (static_cast<unsigned char>(key.front()) & 0xC0) == 0x80) return false;
  for (std::size_t i = 1; i < key.size(); ++i) {
    if ((static_cast<unsigned char>(key[i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

}  // namespace

KeyDecision keysOfKeyEvent(const KeyEvent& event) {
  KeyDecision decision;
  if (event.meta) return decision;
  if (const auto named = namedKey(event.key)) {
    decision.keys.push_back(pcKey(*named, event.ctrl && !event.alt));
    // The function keys the program has no use for keep the browser's (F5 reloads, F3 finds).
    const bool unusedFunctionKey = (*named >= PcKey::kF3 && *named <= PcKey::kF6) ||
                                   (*named >= PcKey::kF8 && *named <= PcKey::kF12);
    decision.keepFromBrowser = !unusedFunctionKey;
    return decision;
  }
  if (!isOneCharacter(event.key)) return decision;
  // Ctrl and Alt go with letters and digits, which are single bytes; 0 stands for any other.
  const char32_t character =
      event.key.size() == 1 ? static_cast<unsigned char>(event.key.front()) : char32_t{0};
  // AltGr types characters; on some systems it is reported as Ctrl and Alt together.
  const bool typesText = event.altGraph || (event.ctrl && event.alt) || (!event.ctrl && !event.alt);
  if (typesText) {
    decision.keys = typedTextKeys(event.key);
    decision.keepFromBrowser = !decision.keys.empty();
    return decision;
  }
  if (event.alt) {
    if (auto key = altKey(character)) decision.keys.push_back(*key);
    decision.keepFromBrowser = !decision.keys.empty();
    return decision;
  }
  if (auto key = ctrlLetterKey(character)) {
    decision.keys.push_back(*key);
    // Ctrl+U (blank the screen) and Ctrl+C (break at a prompt) are the program's; the others
    // keep their browser use (Ctrl+R reloads, Ctrl+W closes).
    decision.keepFromBrowser =
        *key == Key::character(code::kCtrlU) || *key == Key::character(code::kCtrlC);
  }
  return decision;
}

}  // namespace strav::web
