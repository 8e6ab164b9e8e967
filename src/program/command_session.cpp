#include "program/command_session.h"

#include "kernel/options.h"
#include "platform/environment.h"
#include "program/installation_wiring.h"
#include "program/startup.h"
#include "setup/game_preparation.h"

namespace kovra {

CommandSession::CommandSession(const CommandLine& command_line, const SessionSetting& setting)
    : command(command_line),
      out(setting.out),
      err(setting.err),
      boxes(setting.err, command_line.yes),
      view(setting.err),
      app(pump, boxes, setting.program_folder),
      extract_progress(setting.err, setting.show_progress, 1000),
      copy_progress(setting.err, setting.show_progress, 100),
      warning(setting.err, command_line.force),
      extractor(app.ctx, extract_progress),
      engine(app.ctx, app.catalogue, app.inventory, view, copy_progress, warning),
      holds_lock_(setting.holds_lock) {
  app.log.set_screen(&view);
  // Beside a running window the log file stays that window's.
  if (holds_lock_) app.log.Open(LogFilePath());
}

bool CommandSession::Start(bool load_rar_module, std::function<bool()> run_setup) {
  InstallationHooks hooks = MakeCoreInstallationHooks(app, extractor, engine);
  StartupSteps steps;
  steps.run_setup = std::move(run_setup);
  if (load_rar_module) {
    steps.load_rar_module = [this] { return extractor.LoadUnRarLib(app.folders.program); };
  }
  // Preparing the game changes it: only for a command that changes files, and never beside
  // another Kovra.
  if (holds_lock_ && command.ChangesFiles()) {
    steps.setup_kovra = [this, &hooks] {
      SetupKOVRA(app.ctx, app.options, hooks);
      prepared_ = app.options.installed_marker_seen;
    };
  }
  steps.load_mods = [this] { app.catalogue.LoadMods(); };
  // Beside a running Kovra, what looks unfinished may be that Kovra's work in progress.
  steps.repair = holds_lock_;
  steps.reset_save_set_box = [this] {
    if (holds_lock_) {
      app.saves.ReSetSaveSetBox();
    } else {
      app.saves.ShowSetInUse();
    }
  };
  // Setup and preparation report as they go; the routine reports of loading stay quiet.
  view.set_quiet(!steps.run_setup);
  StartupResult result =
      InitializePlease(app.ctx, view, app.options, app.inventory, steps, app.fs.CurrentDir(), {});
  view.set_quiet(false);
  // Start-up's "Unexpected" lines are shown, but the command's result is its own: a setup
  // that could not make a desktop launcher, say, has still installed Kovra.
  startup_faults_ = view.failures();
  return result == StartupResult::kShowMainWindow;
}

void CommandSession::Finish() {
  if (prepared_) SavingOptions(app.ctx, app.options);
  app.log.Flush();
}

bool CommandSession::failed() const {
  return boxes.failures() > 0 || view.failures() > startup_faults_ || warning.refused();
}

}  // namespace kovra
