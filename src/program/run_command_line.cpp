/*
 * Turns a parsed command line into an exit status. RunCommandLine handles parse errors, --help and
 * --version itself, then RunCommand resolves relative paths, applies the single-instance lock and
 * builds a CommandSession that Dispatch routes to the command functions. Without the lock,
 * commands that change files are refused with kExitBusy. The exception is an import that the
 * running Kovra accepts over the handover socket.
 */
#include "program/run_command_line.h"

#include <unistd.h>

#include <QCoreApplication>
#include <iostream>

#include "platform/environment.h"
#include "platform/game_launcher.h"
#include "platform/names.h"
#include "platform/path.h"
#include "platform/posix_file_system.h"
#include "platform/single_instance.h"
#include "platform/tool_runner.h"
#include "platform/xdg_desktop.h"
#include "program/command_session.h"
#include "program/game_commands.h"
#include "program/install_commands.h"
#include "program/instance_handover.h"
#include "program/mod_commands.h"
#include "program/set_commands.h"

namespace kovra {
namespace {

using Command = CommandLine::Command;

// Every command but --setup works on an installation, never on a distribution folder.
int Dispatch(CommandSession& session) {
  const Command command = session.command.command;
  // Setup alone runs from a distribution folder, and it needs the desktop objects built here.
  if (command == Command::kSetup) {
    SystemToolRunner tools;
    XdgDesktop desktop(session.app.fs, DefaultXdgFolders(), tools);
    return SetupCommand(session, desktop);
  }
  if (session.app.fs.FileExists(kSetupMarker)) {
    session.err << "Kovra is not installed here: " << session.app.fs.CurrentDir()
                << " is its distribution folder. Install it first with --setup GAME_FOLDER.\n";
    return kExitFailed;
  }
  // Clears the pending error left when the marker test finds no file, before the command's own
  // file work begins.
  session.app.fs.TakePendingError();
  // Import starts its session itself, with the rar module loaded, and finishes it itself.
  if (command == Command::kImport) return ImportCommand(session);
  // The remaining commands need no rar module; if Start fails, the run ends before any command is
  // reached.
  if (!session.Start(/*load_rar_module=*/false)) return kExitFailed;
  // A command not handled by the switch keeps this failure status.
  int status = kExitFailed;
  switch (command) {
    case Command::kList:
      status = ListCommand(session);
      break;
    case Command::kActivate:
      status = ActivateCommand(session);
      break;
    case Command::kDeactivate:
      status = DeactivateCommand(session);
      break;
    case Command::kDelete:
      status = DeleteCommand(session);
      break;
    case Command::kSets:
      status = SetsCommand(session);
      break;
    case Command::kUseSet:
      status = UseSetCommand(session);
      break;
    case Command::kVerify:
      status = VerifyCommand(session);
      break;
    case Command::kLaunch: {
      DetachedProcessSpawner spawner;
      status = LaunchCommand(session, spawner);
      break;
    }
    default:
      break;
  }
  // Finish runs once after every command in the switch, whatever its status.
  session.Finish();
  return status;
}

}  // namespace

int RunCommand(const CommandLine& given, const std::string& program_folder,
               const std::string& start_folder, std::ostream& out, std::ostream& err,
               bool show_progress) {
  // A relative GAME_FOLDER or PATH was meant from where Kovra was started.
  CommandLine command = given;
  // Only setup and import take a path; "mods/x.zip" given from /home/u becomes
  // "/home/u/mods/x.zip".
  if ((command.command == Command::kSetup || command.command == Command::kImport) &&
      !IsAbsolutePath(command.argument)) {
    command.argument = start_folder + "/" + command.argument;
  }
  // Commands that only read run beside a running Kovra, but then keep away from its log and
  // leave an unprepared game alone.
  SingleInstance instance;
  const bool holds_lock = instance.Acquire();
  // Read-only commands go on without the lock, and holds_lock is passed into the session.
  if (!holds_lock && command.ChangesFiles()) {
    // An import goes to the running window, which installs it and shows the outcome there.
    if (command.command == Command::kImport) {
      // When the handover fails, control falls through to the busy message.
      if (SendToRunningKovra({command.argument}, HandoverSocketPath())) {
        err << "Handed " << command.argument << " to the running Kovra, which installs it.\n";
        return kExitDone;
      }
    }
    err << "Sorry, only one instance of kovra allowed.\n";
    return kExitBusy;
  }
  CommandSession session(command, {program_folder, out, err, show_progress, holds_lock});
  return Dispatch(session);
}

int RunCommandLine(int& argc, char** argv) {
  // QCoreApplication::arguments and the socket handover both need this instance to exist for the
  // whole run.
  QCoreApplication qt(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Kovra"));
  ParsedCommandLine parsed = ParseCommandLine(QCoreApplication::arguments());
  if (!parsed.ok()) {
    std::cerr << "kovra: " << parsed.usage_error << "\nTry 'kovra --help'.\n";
    return kExitUsage;
  }
  if (parsed.command.command == Command::kHelp) {
    std::cout << CommandLineHelp();
    return kExitDone;
  }
  if (parsed.command.command == Command::kVersion) {
    std::cout << CommandLineVersion() << "\n";
    return kExitDone;
  }
  PosixFileSystem here("");
  // Progress is shown only when stderr is a terminal.
  return RunCommand(parsed.command, ExecutableFolder(), here.CurrentDir(), std::cout, std::cerr,
                    isatty(STDERR_FILENO) != 0);
}

}  // namespace kovra
