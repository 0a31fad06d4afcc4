#pragma once
// The one kind of mistake on a command line: an unknown option, a missing or malformed value, a
// number outside its allowed range, options that do not go together. Every command reports it the
// same way: one line on standard error that names the mistake and points at the help, status 2.

#include <stdexcept>
#include <string>

namespace strav {

/// The reason stays one line whatever the user typed: a control character of a typed word (a line
/// end, a tab, an escape) is written as \xNN.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& reason);
};

/// The exit status of a command line that cannot be run.
inline constexpr int kUsageStatus = 2;

/// Writes "COMMAND: REASON (COMMAND --help lists the options)" on standard error; returns 2.
/// `command` is the program's name with the command's, "strav calc" (or "strav").
int reportUsageError(const std::string& command, const UsageError& error);

}  // namespace strav
