#pragma once
// The texts of the three help pages, one per row from row 2 down.

#include <span>
#include <string_view>

namespace strav {

inline constexpr int kHelpPageCount = 3;
inline constexpr int kHelpFirstRow = 2;

/// The texts of help page 1, 2 or 3 (code page 437 bytes).
std::span<const std::string_view> helpPageTexts(int page);

}  // namespace strav
