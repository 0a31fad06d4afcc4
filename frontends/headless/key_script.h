#pragma once
// The key script of a headless run: text in which each character stands for its key and a few
// tokens in angle brackets stand for the keys that type no character.
//
//   <F1>..<F12> <Tab> <Enter> <Esc> <Bksp> <Up> <Down> <Left> <Right> <Home> <End> <PgUp> <PgDn>
//   <Ins> <Del> <C-Left> <C-Right> <C-End>
//   <C-x>  Ctrl + letter x: its control code (<C-u> is 21)
//   <A-x>  Alt + letter x: character 0 and the letter key's scan code
//   <lt>   a literal "<"
//
// Token names are matched without regard to case. The script is UTF-8; a character outside code
// page 437 is an error; an ASCII control character types its control code. Line ends (CR, LF)
// only break the script into lines and type nothing.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace strav {

/// A script that cannot be read; the message says where and why.
class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The keys of `script`, in order.
[[nodiscard]] std::vector<Key> parseKeyScript(std::string_view script);

/// The most bytes a key script file may hold: 16 MiB. The longest scripts in use, the soak's of
/// 100 000 random keys, take about 1 MiB; every key then costs two bytes more in memory, so a
/// script at the limit takes some 50 MiB in all, where an endless source (/dev/zero) would take
/// all there is.
inline constexpr std::size_t kKeyScriptFileLimit = 16 * 1024 * 1024;

/// The text of the key script file `path` (a plain file, a pipe or a device), read to its end but
/// no further than kKeyScriptFileLimit. A KeyScriptError names the file and why it cannot be
/// used: it cannot be opened or read, it is a folder, or it holds more than the limit.
[[nodiscard]] std::string readKeyScriptFile(const std::string& path);

}  // namespace strav
