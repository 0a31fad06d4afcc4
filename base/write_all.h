#pragma once
// Writing a whole buffer to a file descriptor, through the short writes and interruptions that
// write(2) may give: the settings file and the batch outputs both write this way.

#include <string>

namespace strav {

/// Writes every byte of `bytes` to `fd`; 0, or the error number that stopped it.
int writeAll(int fd, const std::string& bytes);

}  // namespace strav
