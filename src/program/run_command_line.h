// The command line's entry: the arguments read, the one-instance rule applied, the command
// carried out on the installation the executable belongs to, and the exit status returned.
#pragma once

#include <ostream>
#include <string>

#include "program/command_line.h"

namespace kovra {

/// Runs a parsed command (not --help or --version) for the executable in `program_folder`,
/// relative paths taken from `start_folder`. Returns the exit status.
int RunCommand(const CommandLine& command, const std::string& program_folder,
               const std::string& start_folder, std::ostream& out, std::ostream& err,
               bool show_progress);

/// The whole command line, from main's arguments: a QCoreApplication (no display needed),
/// the parsing, --help and --version, then RunCommand on the executable's folder.
int RunCommandLine(int& argc, char** argv);

}  // namespace kovra
