#pragma once
// Writing what a command produced to a file, with the reason on standard error when it cannot.
//
// A regular file (or a name where nothing stands yet) is replaced whole: the bytes go to a
// temporary file beside it, which is renamed over it once complete, so a full disk or a broken
// write leaves the old file as it was and no part of the new one. A symbolic link is followed
// and its target replaced; the link stays. A pipe, a device or a socket is written directly, and
// so is standard output ("-", or a name of the file standard output goes to).

#include <string>
#include <vector>

namespace strav {

/// An output a command line names: its option ("--png") and its path ("-": standard output).
struct NamedOutput {
  std::string option;
  std::string path;
};

/// The mistake among a command's outputs, or "": two that name one file (two "-", or "-" and
/// /dev/stdout, or two names of one regular file), where the last would silently replace the
/// other; or one that names the settings file strav1.dat, or its backup, of the working folder.
/// A pipe or a device other than standard output may take more than one output.
std::string outputPathsMistake(const std::vector<NamedOutput>& outputs);

/// Writes `bytes` to `path` ("-": standard output); false after "PREFIX: PATH: reason" on
/// standard error when it cannot be written whole.
bool writeOutputFile(const std::string& path, const std::string& bytes, const char* prefix);

}  // namespace strav
