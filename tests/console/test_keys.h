#pragma once
// Keys for tests: the ordinary key of a character, and the keys that type a text.

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace strav {

inline Key keyOf(char c) {
  return Key::character(static_cast<std::uint8_t>(c));
}

inline std::vector<Key> keysOf(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(keyOf(c));
  return keys;
}

/// The keys that type a line and press Enter.
inline std::vector<Key> lineKeys(std::string_view text) {
  std::vector<Key> keys = keysOf(text);
  keys.push_back(Key::character(code::kEnter));
  return keys;
}

/// One key sequence after the other.
inline std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace strav
