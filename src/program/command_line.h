// The command line: Kovra's main jobs as long options, run without a window.
#pragma once

#include <QStringList>
#include <string>

namespace kovra {

/// What the command line asks for: one command, its argument and the options that go with it.
struct CommandLine {
  enum class Command {
    kSetup,
    kList,
    kImport,
    kActivate,
    kDeactivate,
    kDelete,
    kSets,
    kUseSet,
    kVerify,
    kLaunch,
    kHelp,
    kVersion
  };
  Command command = Command::kHelp;
  /// GAME_FOLDER, PATH or NAME, as given; empty for a command without one.
  std::string argument;
  bool force = false;
  bool yes = false;
  bool json = false;

  /// True for the commands that change files: they never run beside another Kovra.
  bool ChangesFiles() const;
};

/// The command line's exit statuses.
enum ExitStatus : int { kExitDone = 0, kExitFailed = 1, kExitUsage = 2, kExitBusy = 3 };

/// A parsed command line, or why it could not be read (then `usage_error` says so).
struct ParsedCommandLine {
  CommandLine command;
  std::string usage_error;
  bool ok() const { return usage_error.empty(); }
};

/// True when the arguments after the program name hold an option (anything starting with
/// "-"): the command line runs then. A plain argument alone is an archive for the window.
bool HasCommandOption(int argc, const char* const* argv);

/// Reads the arguments (the program name first): exactly one command, with --force only for
/// --activate, --yes only for --delete, --json only for --list, --sets and --verify, and no
/// plain arguments.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);

/// The text --help prints: usage, every option, and the exit statuses.
std::string CommandLineHelp();

/// The one-line text --version prints.
std::string CommandLineVersion();

}  // namespace kovra
