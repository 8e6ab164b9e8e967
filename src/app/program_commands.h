// Carries the main window's commands out through the subsystems that own them, and shows the
// savegame sets in the window's `Game` box.
#pragma once

#include "app/application.h"
#include "app/main_window.h"
#include "app/main_window_commands.h"
#include "saves/save_dialog.h"
#include "saves/save_sets.h"

namespace kovra {

class ProgramCommands : public MainWindowCommands, public SetBoxView {
 public:
  ProgramCommands(Application& app, MainWindow& window, TFSave& save_dialog);

  void B1Click(ModRecord* record) override;
  void B2Click(ModRecord* record) override;
  void DeleteClick(ModRecord* record) override;
  void GameChange(const std::string& set_name) override;
  void OtherClick() override;
  void Rebindss2modfiletype1Click() override;
  void Cleanup1Click() override;
  void Uninstall1Click() override;

  void ShowSets(const std::vector<std::string>& sets, std::optional<size_t> selected) override;

 private:
  Application& app_;
  MainWindow& window_;
  TFSave& save_dialog_;
};

}  // namespace kovra
