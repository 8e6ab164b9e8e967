/*
 * Stores, and reads back, the folder setup installed Kovra into, as one line in a per-user file
 * under the XDG config folder. The read accepts the folder only while it still holds the
 * executable.
 */
#include "setup/installation_memory.h"

#include "platform/names.h"

namespace kovra {

std::string InstallationMemoryFile(const XdgFolders& folders) {
  return folders.config_home + "/kovra/installation";
}

bool RememberInstallation(FileSystem& fs, const XdgFolders& folders,
                          const std::string& installation) {
  bool written = fs.MakeDirs(folders.config_home + "/kovra") &&
                 fs.WriteFile(InstallationMemoryFile(folders), installation + "\n", true);
  // Any error from making the folder or writing the file is taken here; the bool alone reports
  // failure.
  fs.TakePendingError();
  return written;
}

std::optional<std::string> RememberedInstallation(FileSystem& fs, const XdgFolders& folders) {
  std::optional<std::string> text = fs.ReadFile(InstallationMemoryFile(folders));
  fs.TakePendingError();
  if (!text) return std::nullopt;
  // Only the first line counts; with no newline, find gives npos and the whole text is taken.
  std::string folder = text->substr(0, text->find('\n'));
  // Only an absolute folder that still holds the executable: the uninstall deletes it.
  if (folder.empty() || folder[0] != '/') return std::nullopt;
  if (!fs.FileExists(folder + "/" + kExecutableName)) return std::nullopt;
  return folder;
}

}  // namespace kovra
