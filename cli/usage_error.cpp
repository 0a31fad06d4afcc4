#include "cli/usage_error.h"

#include <cstdio>

namespace strav {
namespace {

std::string oneLine(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

UsageError::UsageError(const std::string& reason) : std::runtime_error(oneLine(reason)) {}

int reportUsageError(const std::string& command, const UsageError& error) {
  std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", command.c_str(), error.what(),
               command.c_str());
  return kUsageStatus;
}

}  // namespace strav
