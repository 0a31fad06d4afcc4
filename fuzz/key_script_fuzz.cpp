// Any bytes as the text of a key script (--keys, --keys-file). A script that cannot be read is a
// KeyScriptError with a message, never another exception; one that can gives at most one key per
// byte, each a key the console knows (one character, or character 0 and a scan code), and the
// script's keys written back as a script read to the same keys.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/key_script.h"

namespace {

/// A script that types exactly `keys`: each as "<" token ">" or its own character.
std::string scriptOf(const std::vector<strav::Key>& keys) {
  std::string script;
  for (const strav::Key& key : keys) {
    if (key.isExtended()) return {};  // extended keys are named by tokens, tested by the parser
    const unsigned char c = key.code();
    if (c == '<') {
      script += "<lt>";
    } else if (c >= 0x20 && c < 0x7F) {
      script += static_cast<char>(c);
    } else {
      return {};
    }
  }
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<strav::Key> keys;
  try {
    keys = strav::parseKeyScript(text);
  } catch (const strav::KeyScriptError& e) {
    if (std::string_view(e.what()).empty()) __builtin_trap();
    return 0;
  }
  if (keys.size() > size) __builtin_trap();
  // Printable ASCII keys written back as a script are read to the same keys.
  const std::string again = scriptOf(keys);
  if (!again.empty() && strav::parseKeyScript(again) != keys) __builtin_trap();
  return 0;
}
