#pragma once
// The run-time fault: raised where the system meets an arithmetic or file failure it does not
// handle in place; the statement that raised it does not finish, and the run's recovery path
// (control/app) takes over. The message is the run-time text the user may see.

#include <stdexcept>
#include <string>
#include <string_view>

namespace strav {

class Fault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The run-time messages a fault carries.
namespace fault_text {
inline constexpr const char* kDivisionByZero = "Division by zero";
inline constexpr const char* kOverflow = "Overflow";
inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kInputPastEnd = "Input past end of file";
inline constexpr const char* kPermissionDenied = "Permission denied";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kPathFileAccess = "Path/File access error";
/// A save refused: the values written would fault when the next start reads them.
inline constexpr const char* kValuesFaultAtStart = "Values fault at start";
/// A save refused: strav1.dat is a symbolic link, which a save would replace by a file.
inline constexpr const char* kSettingsFileIsLink = "strav1.dat is a link";

/// Whether `text` is one of the messages above: the only fault texts the user may see.
inline bool isFaultText(std::string_view text) {
  for (const char* own : {kDivisionByZero, kOverflow, kIllegalFunctionCall, kFileNotFound,
                          kInputPastEnd, kPermissionDenied, kDiskFull, kPathFileAccess,
                          kValuesFaultAtStart, kSettingsFileIsLink}) {
    if (text == own) return true;
  }
  return false;
}
}  // namespace fault_text

[[noreturn]] inline void raiseFault(const char* message) { throw Fault(message); }

}  // namespace strav
