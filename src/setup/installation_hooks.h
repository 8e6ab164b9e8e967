// What installing, preparing, uninstalling and cleaning up use from Kovra's other subsystems,
// as plain calls so that each is wired (or faked in a test) on its own. An empty hook is
// skipped.
#pragma once

#include <functional>
#include <string>

namespace kovra {

struct ModRecord;

struct InstallationHooks {
  /// MyExtract: unpacks an archive into a folder (both absolute); 0 when done, 1 on failure.
  std::function<int(const std::string& archive, const std::string& target)> extract;
  /// Sets ReplaceAnswer, the zip driver's answer when a file to unpack already exists.
  std::function<void(int answer)> set_replace_answer;
  /// DeactivateMod: takes one active mod of the catalogue out of the game.
  std::function<void(ModRecord& record)> deactivate_mod;
  /// DeleteAll: deletes a folder (a path such as "..\KOVRA\SAVES\", ending in "\") with
  /// everything in it; refuses paths outside the KOVRA folder.
  std::function<void(const std::string& folder)> delete_all;
  /// ConfirmAllDeactivated: true when no mod is recorded active or the user goes on.
  std::function<bool(const std::string& what)> confirm_all_deactivated;
  /// CurrentSaveSet: the name of the savegame set in use.
  std::function<std::string()> current_save_set;
  /// FreeUnRarLib: unloads the rar module so that its file can be deleted.
  std::function<void()> free_rar_module;
  /// Hides the main window: an accepted uninstall goes on without it.
  std::function<void()> hide_main_window;
};

}  // namespace kovra
