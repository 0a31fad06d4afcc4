#pragma once
// Writing what a command produced to a file, with the reason on standard error when it cannot.
//
// A regular file (or a name where nothing stands yet) is replaced whole: the bytes go to a
// temporary file beside it, which is renamed over it once complete, so a full disk or a broken
// write leaves the old file as it was and no part of the new one. A symbolic link is followed
// and its target replaced; the link stays. A pipe, a device or a socket is written directly, and
// so is standard output ("-", or a name of the file standard output goes to).

#include <string>

namespace strav {

/// Writes `bytes` to `path` ("-": standard output); false after "PREFIX: PATH: reason" on
/// standard error when it cannot be written whole.
bool writeOutputFile(const std::string& path, const std::string& bytes, const char* prefix);

}  // namespace strav
