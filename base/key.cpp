#include "base/key.h"

#include <ostream>

namespace strav {

std::string Key::text() const {
  switch (kind_) {
    case Kind::kNone:
      return {};
    case Kind::kCharacter:
      return std::string(1, static_cast<char>(code_));
    case Kind::kExtended:
      return std::string{'\0', static_cast<char>(code_)};
  }
  return {};
}

std::ostream& operator<<(std::ostream& out, const Key& key) {
  if (key.isNone()) return out << "none";
  return out << (key.isExtended() ? "ext " : "char ") << static_cast<int>(key.code());
}

}  // namespace strav
