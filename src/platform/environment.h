// Where Kovra's per-user files go on a Linux desktop (XDG base directories).
#pragma once

#include <string>

namespace kovra {

/// $HOME, else the password database's home folder.
std::string HomeDir();
/// $XDG_STATE_HOME, else ~/.local/state.
std::string StateHome();
/// $XDG_DATA_HOME, else ~/.local/share.
std::string DataHome();
/// $XDG_CONFIG_HOME, else ~/.config.
std::string ConfigHome();
/// $XDG_RUNTIME_DIR when it names a folder, else the system temp folder.
std::string RuntimeDir();
/// The log file: $XDG_STATE_HOME/kovra/kovra.log.
std::string LogFilePath();
/// The folder of the running executable.
std::string ExecutableFolder();

}  // namespace kovra
