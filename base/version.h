#pragma once
// The program's version: `strav --version`, the JSON of `strav calc`, the files it writes.

namespace strav {

inline constexpr const char* kStravVersion = "0.4.0";

}  // namespace strav
