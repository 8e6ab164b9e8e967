// The main window's commands that other subsystems carry out: activation, deactivation and
// deletion of the selected mod, the savegame sets, the file-type binding, clean-up,
// uninstall and installing mods. The window routes the clicks here; whoever composes the program
// implements it.
#pragma once

#include <string>

#include "import/folder_import.h"

namespace kovra {

struct ModRecord;

class MainWindowCommands {
 public:
  virtual ~MainWindowCommands() = default;
  /// "&Activate mod" / "Re&Activate mod" with the selected mod (never null: the button is
  /// disabled without a selection).
  virtual void B1Click(ModRecord* record) = 0;
  /// "&DeactivateMod" with the selected mod, which is active.
  virtual void B2Click(ModRecord* record) = 0;
  /// "Delete mod" with the selected mod.
  virtual void DeleteClick(ModRecord* record) = 0;
  /// The user picked another savegame set (its name as listed) in the `Game` box.
  virtual void GameChange(const std::string& set_name) = 0;
  /// "&Manage": the savegame set dialog.
  virtual void OtherClick() = 0;
  /// Options > "Rebind .ss2mod filetype".
  virtual void Rebindss2modfiletype1Click() = 0;
  /// Tools > "Clean up".
  virtual void Cleanup1Click() = 0;
  /// Tools > "&Uninstall".
  virtual void Uninstall1Click() = 0;
  /// Installs a mod from an archive or an unpacked mod folder (absolute path), showing any
  /// box on the way.
  virtual ImportResult InstallMod(const std::string& path) = 0;
};

}  // namespace kovra
