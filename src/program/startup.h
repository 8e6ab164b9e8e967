// Start-up: the sequence that runs before the main window first shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalogue/inventory.h"
#include "kernel/context.h"
#include "kernel/main_view.h"
#include "kernel/options.h"

namespace kovra {

/// The steps that other subsystems carry out during start-up. An empty step is skipped.
struct StartupSteps {
  /// Setup mode (the marker file lies in the start folder): installs Kovra and returns true
  /// when start-up is to go on in the new installation (Folders updated), false to quit.
  std::function<bool()> run_setup;
  /// Loads the rar module; false when it cannot be loaded.
  std::function<bool()> load_rar_module;
  /// Imports the archive named on the command line.
  std::function<void(const std::string& archive)> import_archive;
  /// First run in a game folder: prepares the game and takes the inventory.
  std::function<void()> setup_kovra;
  std::function<void()> load_mods;
  std::function<void()> reset_save_set_box;
  /// Repairs what an interrupted run left (temporary files of record writes, unfinished
  /// imports, the game's "current" folder). False beside another running Kovra, whose work in
  /// progress these would be.
  bool repair = true;
};

enum class StartupResult { kShowMainWindow, kQuit };

/// Runs start-up in the file system's current directory (the start folder): the setup test,
/// the folders, "..\current", the temporary files of interrupted record writes, the rar module, the
/// command-line archive, kovra.ini, the first-run preparation, the catalogue, the savegame sets and
/// the inventory. `arguments` are the command-line arguments after the program name (only the first
/// counts).
StartupResult InitializePlease(Context& ctx, MainView& view, Options& options, Inventory& inventory,
                               const StartupSteps& steps, const std::string& executable_folder,
                               const std::vector<std::string>& arguments);

}  // namespace kovra
