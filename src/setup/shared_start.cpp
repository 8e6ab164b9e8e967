/*
 * Decides how an executable in a shared distribution folder starts. ChooseSharedStart leaves both
 * fields empty unless the folder is shared and holds the setup marker; then it names that folder,
 * and also the remembered installation unless setup was asked for. StartFromSharedDistribution
 * gives it the running process's folder and arguments, then hands the process over to that
 * installation's executable.
 */
#include "setup/shared_start.h"

#include <algorithm>
#include <string_view>

#include "platform/environment.h"
#include "platform/names.h"
#include "platform/posix_file_system.h"
#include "platform/process_start.h"
#include "setup/installation_memory.h"

namespace kovra {

SharedStart ChooseSharedStart(FileSystem& fs, const XdgFolders& folders,
                              const std::string& executable_folder, bool folder_shared,
                              bool wants_setup) {
  SharedStart start;
  if (!folder_shared || !fs.FileExists(executable_folder + "/" + kSetupMarker)) return start;
  start.start_folder = executable_folder;
  // Setup is the distribution's own work; an archive or any other command is for the
  // installation.
  if (wants_setup) return start;
  if (std::optional<std::string> installed = RememberedInstallation(fs, folders)) {
    start.installation = *installed;
  }
  return start;
}

std::string StartFromSharedDistribution(int argc, char** argv) {
  PosixFileSystem fs;
  std::string folder = ExecutableFolder();
  SharedStart start = ChooseSharedStart(
      fs, DefaultXdgFolders(), folder, FolderIsShared(folder),
      std::find(argv + 1, argv + argc, std::string_view("--setup")) != argv + argc);
  if (!start.installation.empty()) {
    RunInstead(start.installation, start.installation + "/" + kExecutableName, argv);
  }
  return start.start_folder;
}

}  // namespace kovra
