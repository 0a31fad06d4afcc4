#pragma once
// The program's version, as the files it writes name it.

namespace strav {

inline constexpr const char* kStravVersion = "0.4.0";

}  // namespace strav
