// Where setup last installed Kovra, kept per user in $XDG_CONFIG_HOME/kovra/installation (one
// line: the absolute KOVRA folder). A start from the package's shared distribution folder opens
// that installation instead of offering setup again, until it is uninstalled.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/xdg_desktop.h"

namespace kovra {

/// The file that names the installation: config_home/kovra/installation.
std::string InstallationMemoryFile(const XdgFolders& folders);

/// Records `installation` (an absolute KOVRA folder) as the one setup made, replacing the file
/// atomically. False when it cannot be written.
bool RememberInstallation(FileSystem& fs, const XdgFolders& folders,
                          const std::string& installation);

/// The remembered installation's folder while it still holds Kovra's executable; nothing when
/// none is remembered or it has been uninstalled since.
std::optional<std::string> RememberedInstallation(FileSystem& fs, const XdgFolders& folders);

}  // namespace kovra
