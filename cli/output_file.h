#pragma once
// Writing what a command produced to a file, with the reason on standard error when it cannot.

#include <string>

namespace strav {

/// Replaces the file at `path` with `bytes`; false after "PREFIX: PATH: reason" on standard
/// error when it cannot be written whole.
bool writeOutputFile(const std::string& path, const std::string& bytes, const char* prefix);

}  // namespace strav
