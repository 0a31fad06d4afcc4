#include "frontends/headless/key_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

#include "console/cp437.h"
#include "console/utf8.h"

namespace strav {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

struct NamedKey {
  std::string_view name;  // lower case
  Key key;
};

const std::vector<NamedKey>& namedKeys() {
  static const std::vector<NamedKey> keys = {
      {"f1", Key::extended(scan::kF1)},           {"f2", Key::extended(scan::kF2)},
      {"f3", Key::extended(scan::kF3)},           {"f4", Key::extended(scan::kF4)},
      {"f5", Key::extended(scan::kF5)},           {"f6", Key::extended(scan::kF6)},
      {"f7", Key::extended(scan::kF7)},           {"f8", Key::extended(scan::kF8)},
      {"f9", Key::extended(scan::kF9)},           {"f10", Key::extended(scan::kF10)},
      {"f11", Key::extended(scan::kF11)},         {"f12", Key::extended(scan::kF12)},
      {"tab", Key::character(code::kTab)},        {"enter", Key::character(code::kEnter)},
      {"esc", Key::character(code::kEscape)},     {"bksp", Key::character(code::kBackspace)},
      {"up", Key::extended(scan::kUp)},           {"down", Key::extended(scan::kDown)},
      {"left", Key::extended(scan::kLeft)},       {"right", Key::extended(scan::kRight)},
      {"home", Key::extended(scan::kHome)},       {"end", Key::extended(scan::kEnd)},
      {"pgup", Key::extended(scan::kPageUp)},     {"pgdn", Key::extended(scan::kPageDown)},
      {"ins", Key::extended(scan::kInsert)},      {"del", Key::extended(scan::kDelete)},
      {"c-left", Key::extended(scan::kCtrlLeft)}, {"c-right", Key::extended(scan::kCtrlRight)},
      {"c-end", Key::extended(scan::kCtrlEnd)},   {"lt", Key::character('<')},
  };
  return keys;
}

/// The key of the token between "<" and ">", or nothing when there is no such key.
std::optional<Key> tokenKey(std::string_view token) {
  const std::string name = lowered(token);
  for (const NamedKey& named : namedKeys())
    if (named.name == name) return named.key;
  if (name.size() == 3 && name[1] == '-' && std::islower(static_cast<unsigned char>(name[2]))) {
    const char letter = name[2];
    if (name[0] == 'c') return Key::character(static_cast<std::uint8_t>(letter - 'a' + 1));
    if (name[0] == 'a') return Key::extended(scan::altLetter(letter));
  }
  return std::nullopt;
}

[[noreturn]] void fail(std::size_t at, const std::string& why) {
  throw KeyScriptError("key script, character " + std::to_string(at + 1) + ": " + why);
}

}  // namespace

std::vector<Key> parseKeyScript(std::string_view script) {
  std::vector<Key> keys;
  std::size_t at = 0;
  while (at < script.size()) {
    const char c = script[at];
    if (c == '\r' || c == '\n') {
      ++at;
      continue;
    }
    if (c == '<') {
      const std::size_t close = script.find('>', at + 1);
      const std::size_t nextOpen = script.find('<', at + 1);
      if (close == std::string_view::npos || nextOpen < close)
        fail(at, "\"<\" opens no key token (write <lt> for the character \"<\")");
      const std::string_view token = script.substr(at + 1, close - at - 1);
      const auto key = tokenKey(token);
      if (!key) fail(at, "unknown key token <" + std::string(token) + ">");
      keys.push_back(*key);
      at = close + 1;
      continue;
    }
    const std::size_t start = at;
    const auto character = decodeUtf8(script, at);
    if (!character) fail(start, "the script is not valid UTF-8");
    if (*character == 0) fail(start, "the script holds a NUL character");
    // An ASCII control character (a literal tab, say) is the key of its control code.
    const auto code = *character < 0x20 || *character == 0x7F
                          ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*character))
                          : unicodeToCp437(*character);
    if (!code)
      fail(start, "\"" + std::string(script.substr(start, at - start)) +
                      "\" is not a code page 437 character");
    keys.push_back(Key::character(*code));
  }
  return keys;
}

std::string readKeyScriptFile(const std::string& path) {
  auto failure = [&](const std::string& why) { return KeyScriptError(path + ": " + why); };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw failure(std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0) throw failure(std::strerror(errno));
  if (S_ISDIR(status.st_mode)) throw failure("a folder, not a key script");
  const std::string tooLong = "more than " + std::to_string(kKeyScriptFileLimit / (1024 * 1024)) +
                              " MiB, the most a key script may hold";
  if (S_ISREG(status.st_mode) && static_cast<unsigned long long>(status.st_size) > kKeyScriptFileLimit)
    throw failure(tooLong);
  std::string text;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw failure(std::strerror(errno));
    }
    text.append(chunk, static_cast<std::size_t>(got));
    if (text.size() > kKeyScriptFileLimit) throw failure(tooLong);
  }
  return text;
}

}  // namespace strav
