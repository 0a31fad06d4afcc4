#pragma once
// A fresh working folder for a test that reads or writes strav1.dat; the old folder comes back and
// the temporary one is removed at the end.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "control/settings_file.h"

namespace strav {

class TempWorkingFolder {
 public:
  TempWorkingFolder() : home_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "strav-app-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    std::filesystem::current_path(folder_);
  }
  ~TempWorkingFolder() {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(folder_);
  }
  TempWorkingFolder(const TempWorkingFolder&) = delete;
  TempWorkingFolder& operator=(const TempWorkingFolder&) = delete;

  static void writeSettings(const std::string& bytes) {
    std::ofstream(kSettingsFileName, std::ios::binary) << bytes;
  }
  static std::string settingsBytes() {
    std::ifstream in(kSettingsFileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

 private:
  std::filesystem::path home_, folder_;
};

}  // namespace strav
