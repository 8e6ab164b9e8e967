// A start from a distribution folder that every user shares: the package's /usr/lib/kovra,
// read-only, reached through the `kovra` command or the menu entry from any working folder.
// Such a folder is never managed as an installation (its parent is no game folder). The first
// start runs setup from it, as from any distribution folder; later starts (with an archive or a
// command too, but for --setup) run the installation that setup remembered, until it is
// uninstalled.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/xdg_desktop.h"

namespace kovra {

struct SharedStart {
  /// The folder that start-up is to run in (the distribution folder, where the setup marker
  /// is), or empty: the working folder, as usual.
  std::string start_folder;
  /// The remembered installation to run instead, or empty.
  std::string installation;
};

/// The choice for the executable in `executable_folder`. `folder_shared`: the folder belongs to
/// the system or cannot be written (FolderIsShared). Only a shared folder that holds the setup
/// marker changes anything. `wants_setup`: the command line asks for setup (--setup).
SharedStart ChooseSharedStart(FileSystem& fs, const XdgFolders& folders,
                              const std::string& executable_folder, bool folder_shared,
                              bool wants_setup);

/// Carries out the choice for the running executable, before anything else runs: the
/// remembered installation's executable replaces this process; otherwise returns the folder
/// that start-up is to run in ("" for the working folder).
std::string StartFromSharedDistribution(int argc, char** argv);

}  // namespace kovra
