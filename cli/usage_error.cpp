#include "cli/usage_error.h"

#include <cstdio>

namespace strav {

int reportUsageError(const std::string& command, const UsageError& error) {
  std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", command.c_str(), error.what(),
               command.c_str());
  return kUsageStatus;
}

}  // namespace strav
