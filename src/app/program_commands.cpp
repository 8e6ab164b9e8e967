/*
 * Carries out the main window's commands by forwarding them to the subsystems held in Parts, and
 * acts as the savegame sets' view so that it can fill the window's Game box. The commands that run
 * a dialog or an import disable the main window around the call.
 */
#include "app/program_commands.h"

#include "program/installation_wiring.h"
#include "setup/file_type_binding.h"

namespace kovra {

InstallationHooks MakeInstallationHooks(Application& app, Extractor& extractor, Engine& engine,
                                        MainWindow& window) {
  InstallationHooks hooks = MakeCoreInstallationHooks(app, extractor, engine);
  // The window is captured by reference, so it must outlive the returned hooks.
  hooks.hide_main_window = [&window] { window.hide(); };
  return hooks;
}

ProgramCommands::ProgramCommands(Application& app, MainWindow& window, Parts parts)
    : app_(app), window_(window), parts_(parts) {
  // Registers this object as the view that the savegame sets report to.
  app_.saves.set_view(this);
}

void ProgramCommands::GameChange(const std::string& set_name) {
  app_.saves.GameChange(set_name);
}

void ProgramCommands::OtherClick() {
  // The main window stays disabled while the dialog runs and is enabled again after it returns.
  window_.SetMainEnabled(false);
  parts_.save_dialog.OtherClick();
  window_.SetMainEnabled(true);
}

void ProgramCommands::Rebindss2modfiletype1Click() {
  kovra::Rebindss2modfiletype1Click(app_.ctx, parts_.desktop);
}

void ProgramCommands::Uninstall1Click() {
  if (parts_.uninstaller.Uninstall1Click(parts_.uninstall_dialog) !=
      UninstallResult::kUninstalled) {
    return;
  }
  app_.uninstalled = true;  // the exit step removes the executable once the loop has ended
  window_.RequestQuit();
}

ImportResult ProgramCommands::InstallMod(const std::string& path) {
  window_.SetMainEnabled(false);
  ImportResult result = ImportMod(app_.ctx, parts_.extractor, path, &parts_.copy_progress);
  window_.SetMainEnabled(true);
  return result;
}

void ProgramCommands::ShowSets(const std::vector<std::string>& sets,
                               std::optional<size_t> selected) {
  // No selection reaches the box as -1; a selected set 2 becomes index 2.
  window_.FillGameBox(sets, selected ? static_cast<int>(*selected) : -1);
}

}  // namespace kovra
