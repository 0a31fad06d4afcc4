// strav_soak: the soak's two halves for scripts/soak.sh.
//   strav_soak keys COUNT SEED         the key script on standard output
//   strav_soak check STATE SETTINGS    status 0 when the saved file holds the state's values
//   strav_soak restart STATE NEXT_STATE SETTINGS BACKUP
//                                      status 0 when the next start gave back the saved inputs,
//                                      or the file it could not use survives as BACKUP

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "soak.h"

namespace {

std::string fileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "keys" && argc == 4) {
    std::cout << strav::soak::keyScript(
        std::strtoul(argv[2], nullptr, 10),
        static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    return 0;
  }
  if (command == "check" && argc == 4) {
    const std::string problem = strav::soak::checkSaved(fileText(argv[2]), fileText(argv[3]));
    if (problem.empty()) return 0;
    std::fprintf(stderr, "strav_soak: %s\n", problem.c_str());
    return 1;
  }
  if (command == "restart" && argc == 6) {
    std::optional<std::string> backup;
    if (std::ifstream(argv[5]).good()) backup = fileText(argv[5]);
    const std::string problem =
        strav::soak::checkRestart(fileText(argv[2]), fileText(argv[3]), fileText(argv[4]), backup);
    if (problem.empty()) return 0;
    std::fprintf(stderr, "strav_soak: %s\n", problem.c_str());
    return 1;
  }
  std::fputs(
      "usage: strav_soak keys COUNT SEED | strav_soak check STATE SETTINGS |\n"
      "       strav_soak restart STATE NEXT_STATE SETTINGS BACKUP\n",
      stderr);
  return 2;
}
