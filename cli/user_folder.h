#pragma once
// The user's own working folder for the program, where its settings file strav1.dat is kept when
// it is started from the desktop's menu: $XDG_DATA_HOME/strav, by default ~/.local/share/strav.

#include <string>

namespace strav {

/// $XDG_DATA_HOME/strav; ~/.local/share/strav when XDG_DATA_HOME is unset, empty or not an
/// absolute path (a relative one is to be ignored). The home folder is $HOME, else the password
/// database's. Throws std::runtime_error when neither names one.
std::string userFolderPath();

/// Creates `path` and its missing parents (mode 0700, as for the user's data folders) and makes
/// it the current folder. Throws std::runtime_error naming the folder and the reason.
void enterFolder(const std::string& path);

}  // namespace strav
