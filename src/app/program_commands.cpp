#include "app/program_commands.h"

namespace kovra {

ProgramCommands::ProgramCommands(Application& app, MainWindow& window, TFSave& save_dialog)
    : app_(app), window_(window), save_dialog_(save_dialog) {
  app_.saves.set_view(this);
}

void ProgramCommands::B1Click(ModRecord* record) {}
void ProgramCommands::B2Click(ModRecord* record) {}
void ProgramCommands::DeleteClick(ModRecord* record) {}

void ProgramCommands::GameChange(const std::string& set_name) { app_.saves.GameChange(set_name); }

void ProgramCommands::OtherClick() {
  window_.SetMainEnabled(false);
  save_dialog_.OtherClick();
  window_.SetMainEnabled(true);
}

void ProgramCommands::Rebindss2modfiletype1Click() {}
void ProgramCommands::Cleanup1Click() {}
void ProgramCommands::Uninstall1Click() {}

void ProgramCommands::ShowSets(const std::vector<std::string>& sets,
                               std::optional<size_t> selected) {
  window_.FillGameBox(sets, selected ? static_cast<int>(*selected) : -1);
}

}  // namespace kovra
