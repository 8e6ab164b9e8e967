// Carries the main window's commands out through the subsystems that own them, and shows the
// savegame sets in the window's `Game` box.
#pragma once

#include "app/main_window.h"
#include "app/main_window_commands.h"
#include "engine/engine.h"
#include "import/extractor.h"
#include "platform/xdg_desktop.h"
#include "program/application.h"
#include "saves/save_dialog.h"
#include "saves/save_sets.h"
#include "setup/installation_hooks.h"
#include "setup/uninstall.h"
#include "setup/uninstall_dialog.h"

namespace kovra {

/// What installing, preparing and uninstalling use from the other subsystems.
InstallationHooks MakeInstallationHooks(Application& app, Extractor& extractor, Engine& engine,
                                        MainWindow& window);

class ProgramCommands : public MainWindowCommands, public SetBoxView {
 public:
  struct Parts {
    Engine& engine;
    Extractor& extractor;
    ProgressWindow& copy_progress;
    XdgDesktop& desktop;
    Uninstaller& uninstaller;
    TFSave& save_dialog;
    TFUnInstall& uninstall_dialog;
  };
  ProgramCommands(Application& app, MainWindow& window, Parts parts);

  void B1Click(ModRecord* record) override { parts_.engine.Activate(record); }
  void B2Click(ModRecord* record) override { parts_.engine.Deactivate(record); }
  void DeleteClick(ModRecord* record) override { parts_.engine.Delete(record); }
  void GameChange(const std::string& set_name) override;
  void OtherClick() override;
  void Rebindss2modfiletype1Click() override;
  void Cleanup1Click() override { parts_.uninstaller.Cleanup1Click(); }
  void Uninstall1Click() override;
  ImportResult InstallMod(const std::string& path) override;

  void ShowSets(const std::vector<std::string>& sets, std::optional<size_t> selected) override;

 private:
  Application& app_;
  MainWindow& window_;
  Parts parts_;
};

}  // namespace kovra
