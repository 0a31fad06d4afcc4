#pragma once
// The program's version, as `strav --version` and the JSON of `strav calc` give it.

namespace strav {

inline constexpr const char* kVersion = "0.4.0";

}  // namespace strav
