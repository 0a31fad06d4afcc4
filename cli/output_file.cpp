#include "cli/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace strav {

bool writeOutputFile(const std::string& path, const std::string& bytes, const char* prefix) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) out.close();
  if (!out) {
    std::fprintf(stderr, "%s: %s: %s\n", prefix, path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace strav
