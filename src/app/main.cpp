// Kovra's program entry: one copy per user, the windows created once, the start-up, the
// message loop, and the exit step. Every path ends the process with code 0, except the command
// line's.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <string>
#include <vector>

#include "app/about_window.h"
#include "app/main_window.h"
#include "app/program_commands.h"
#include "app/progress_window.h"
#include "app/qt_message_boxes.h"
#include "app/splash_window.h"
#include "app/warn_window.h"
#include "import/command_line_import.h"
#include "import/extractor.h"
#include "platform/environment.h"
#include "platform/shell.h"
#include "platform/single_instance.h"
#include "platform/tool_runner.h"
#include "platform/trash.h"
#include "program/application.h"
#include "program/instance_handover.h"
#include "program/run_command_line.h"
#include "program/startup.h"
#include "setup/first_run_install.h"
#include "setup/game_preparation.h"
#include "setup/install_dialog.h"
#include "setup/shared_start.h"

int main(int argc, char** argv) {
  using namespace kovra;
  // From the package's shared distribution folder: the remembered installation, or setup.
  std::string start_folder = StartFromSharedDistribution(argc, argv);
  // Commands (long options) run without a window and need no display.
  if (HasCommandOption(argc, argv)) return RunCommandLine(argc, argv);
  // A refused second copy shows its box and ends before any window or the log exists, so
  // the running copy's log stays untouched.
  SingleInstance instance;
  bool refused = !instance.Acquire();
  std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  // A second start hands its archive to the running copy (or only brings it to the front).
  if (refused && SendToRunningKovra(HandoverRequestFor(arguments), HandoverSocketPath())) return 0;
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kovra"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.kovra.Kovra"));  // the menu entry
  QApplication::setQuitOnLastWindowClosed(false);
  if (refused) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Kovra"),
                    QStringLiteral("Sorry, only one instance of kovra allowed."), QMessageBox::Ok);
    box.exec();
    return 0;
  }

  QtMessageBoxes boxes;
  QtEventPump pump;
  Application app(pump, boxes, start_folder);
  DesktopShell shell;
  shell.on_open_failed = [&app](const std::string& target, const std::string& reason) {
    app.log.Notify(static_cast<unsigned>(NotifyKind::kWarning),
                   "Can't open " + target + ":\r" + reason + ".");
  };

  SplashWindow splash;
  AboutWindow about(shell, app.fs);
  NewModWindow new_mod;
  AModWindow amod;
  WarnWindow warn;
  TFInstall install_dialog(app.ctx, shell);
  TFSave save_dialog(app.ctx, app.saves);
  TFUnInstall uninstall_dialog;
  MainWindow main_window(app, shell, about);

  Extractor extractor(app.ctx, new_mod);
  Engine engine(app.ctx, app.catalogue, app.inventory, main_window, amod, warn);
  SystemToolRunner tools;
  XdgDesktop desktop(app.fs, DefaultXdgFolders(), tools);
  FreedesktopTrash trash;
  InstallationHooks hooks = MakeInstallationHooks(app, extractor, engine, main_window);
  Uninstaller uninstaller(app.ctx, main_window, app.catalogue, app.inventory, trash, hooks);
  ProgramCommands commands(
      app, main_window,
      {engine, extractor, new_mod, desktop, uninstaller, save_dialog, uninstall_dialog});
  main_window.set_commands(&commands);
  HandoverServer handover;
  handover.on_request = [&main_window](const HandoverRequest& r) {
    main_window.TakeHandOver(r.install);
  };
  const bool listening = handover.Listen(HandoverSocketPath());
  // exit() rather than quit(): quit() would close every window first, and closing the main
  // window saves the options, which the uninstall's quit must not do. Queued, so that a quit
  // asked for during start-up ends the message loop as soon as it runs.
  QObject::connect(
      &main_window, &MainWindow::QuitRequested, &qt, [] { QCoreApplication::exit(0); },
      Qt::QueuedConnection);

  // Log lines are buffered while Kovra works and reach the disk whenever it goes idle, so the
  // log is complete while the window waits for the player.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   &qt, [&app] { app.log.Flush(); });

  StartupSteps steps;
  steps.run_setup = [&] { return RunSetup(app.ctx, install_dialog, desktop); };
  steps.load_rar_module = [&] { return extractor.LoadUnRarLib(app.folders.program); };
  steps.import_archive = [&](const std::string& archive) {
    ImportCommandLineArchive(app.ctx, extractor, archive);
  };
  steps.setup_kovra = [&] { SetupKOVRA(app.ctx, app.options, hooks); };
  steps.load_mods = [&main_window] { main_window.LoadMods(); };
  steps.reset_save_set_box = [&app] { app.saves.ReSetSaveSetBox(); };

  pump.ProcessEvents();
  StartupResult started = InitializePlease(app.ctx, main_window, app.options, app.inventory, steps,
                                           ExecutableFolder(), arguments);
  if (started == StartupResult::kShowMainWindow) {
    // Said once the screen log has been welcomed, which empties it.
    if (!listening) {
      app.log.LogScreen("Unexpected: archives opened while Kovra runs can't reach it (" +
                        HandoverSocketPath() + " can't be made).");
    }
    main_window.ShowOptions();
    main_window.show();
    splash.show();
    QApplication::exec();
  }
  RunExitStep(app);
  return 0;
}
