#pragma once
// Fuzz bytes read as key presses: a byte 0 is the prefix of an extended key whose scan code is the
// next byte (a trailing 0 stands alone as the empty extended key 0,0); every other byte is the
// ordinary key of that character code. Any byte string is a valid key stream.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/key.h"

namespace strav::fuzz {

inline std::vector<Key> keysFromBytes(const std::uint8_t* data, std::size_t size) {
  std::vector<Key> keys;
  keys.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      keys.push_back(Key::character(data[i]));
    } else {
      keys.push_back(Key::extended(i + 1 < size ? data[++i] : 0));
    }
  }
  return keys;
}

}  // namespace strav::fuzz
