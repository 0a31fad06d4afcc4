#pragma once
// The shape of one command-line argument: "--option=value", or an option whose value (if it takes
// one) is the next argument, or anything else as it stands.

#include <optional>
#include <string>

namespace strav {

struct OptionArgument {
  std::string name;                     ///< "--option", or the whole argument
  std::optional<std::string> attached;  ///< the text after '=' in "--option=value"
};

inline OptionArgument splitOption(const std::string& argument) {
  const std::size_t equals = argument.find('=');
  if (!argument.starts_with("--") || equals == std::string::npos) return {argument, std::nullopt};
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

}  // namespace strav
