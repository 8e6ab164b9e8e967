/*
 * Turns the arguments into one CommandLine through QCommandLineParser, with Kovra's commands as
 * long options drawn from one table. ParseCommandLine and CommandLineHelp each build a fresh
 * parser through AddOptions, so parsing and help always know the same options. Parsing takes the
 * single command and its value, then checks that --force, --yes and --json go with a command that
 * accepts them, reporting the first error found in usage_error.
 */
#include "program/command_line.h"

#include <QCommandLineParser>
#include <array>

#include "kernel/text_convert.h"
#include "platform/names.h"

namespace kovra {
namespace {

using Command = CommandLine::Command;

struct CommandOption {
  Command command;
  const char* name;
  const char* value;  // the value's name; null for a command without one
  const char* description;
};

// One row per Command, twelve in all; the row order is the order the help lists them and the order
// ParseCommandLine looks for them.
const std::array<CommandOption, 12> kCommands = {{
    {Command::kSetup, "setup", "GAME_FOLDER",
     "From Kovra's distribution folder: install Kovra into GAME_FOLDER/KOVRA, prepare the game "
     "and bind the .ss2mod file type."},
    {Command::kList, "list", nullptr, "List the mods: name, caption, active or not, conflicts."},
    {Command::kImport, "import", "PATH",
     "Import a mod archive (.ss2mod, .zip, .rar, .7z) or an unpacked mod folder."},
    {Command::kActivate, "activate", "NAME",
     "Put a mod into the game. A mod in conflict with active mods needs --force."},
    {Command::kDeactivate, "deactivate", "NAME", "Take a mod out of the game."},
    {Command::kDelete, "delete", "NAME", "Delete a mod (with --yes)."},
    {Command::kSets, "sets", nullptr, "List the savegame sets and the one in use."},
    {Command::kUseSet, "use-set", "NAME", "Switch to a savegame set."},
    {Command::kVerify, "verify", nullptr,
     "Check the game folder against its original files and the active mods."},
    {Command::kLaunch, "launch", nullptr, "Start the game."},
    {Command::kHelp, "help", nullptr, "Show this help."},
    {Command::kVersion, "version", nullptr, "Show Kovra's version."},
}};

QCommandLineOption MakeOption(const CommandOption& option) {
  QStringList names{QString::fromLatin1(option.name)};
  // Help answers to -h as well as --help.
  if (option.command == Command::kHelp) names.prepend(QStringLiteral("h"));
  QString description = QString::fromLatin1(option.description);
  // A row with a value name makes an option that takes a value; without one, a flag.
  if (!option.value) return QCommandLineOption(names, description);
  return QCommandLineOption(names, description, QString::fromLatin1(option.value));
}

const QCommandLineOption kForce(QStringLiteral("force"),
                                QStringLiteral("With --activate: activate despite conflicts."));
const QCommandLineOption kYes(QStringLiteral("yes"),
                              QStringLiteral("With --delete: answer Yes to the question."));
const QCommandLineOption kJson(
    QStringLiteral("json"),
    QStringLiteral("With --list, --sets, --verify: print one JSON document."));

void AddOptions(QCommandLineParser& parser) {
  // A single dash followed by a word reads as that long option, so -list works like --list rather
  // than as -l -i -s -t.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const CommandOption& option : kCommands) parser.addOption(MakeOption(option));
  parser.addOption(kForce);
  parser.addOption(kYes);
  parser.addOption(kJson);
}

}  // namespace

// Setup, import, activate, deactivate, delete and use-set give true; the other six give false.
bool CommandLine::ChangesFiles() const {
  switch (command) {
    case Command::kSetup:
    case Command::kImport:
    case Command::kActivate:
    case Command::kDeactivate:
    case Command::kDelete:
    case Command::kUseSet:
      return true;
    default:
      return false;
  }
}

bool HasCommandOption(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    // Only the first character is looked at, so a lone - counts as an option and an empty argument
    // does not.
    if (argv[i][0] == '-') return true;
  }
  return false;
}

ParsedCommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  AddOptions(parser);
  ParsedCommandLine parsed;
  // An unknown option, or a value-taking option without a value, ends here with the parser's own
  // message.
  if (!parser.parse(arguments)) {
    parsed.usage_error = PathFromQString(parser.errorText());
    return parsed;
  }
  if (!parser.positionalArguments().isEmpty()) {
    parsed.usage_error =
        "Unexpected argument: " + PathFromQString(parser.positionalArguments().front());
    return parsed;
  }
  int given = 0;
  for (const CommandOption& option : kCommands) {
    QString name = QString::fromLatin1(option.name);
    if (!parser.isSet(name)) continue;
    // given counts the distinct commands set; a valued command repeated, as in --activate a
    // --activate b, has two values and is refused the same way.
    if (++given > 1 || parser.values(name).size() > 1) {
      parsed.usage_error = "Give one command at a time.";
      return parsed;
    }
    parsed.command.command = option.command;
    if (option.value) parsed.command.argument = PathFromQString(parser.value(name));
    // An empty value, as in --activate=, gives "--activate needs a NAME.".
    if (option.value && parsed.command.argument.empty()) {
      parsed.usage_error = std::string("--") + option.name + " needs a " + option.value + ".";
      return parsed;
    }
  }
  if (given == 0) {
    parsed.usage_error = "No command given.";
    return parsed;
  }
  CommandLine& command = parsed.command;
  command.force = parser.isSet(kForce);
  command.yes = parser.isSet(kYes);
  command.json = parser.isSet(kJson);
  // Only the first mismatch is reported: --list --yes gives "--yes goes only with --delete." while
  // the command itself stays filled in.
  if (command.force && command.command != Command::kActivate) {
    parsed.usage_error = "--force goes only with --activate.";
  } else if (command.yes && command.command != Command::kDelete) {
    parsed.usage_error = "--yes goes only with --delete.";
  } else if (command.json && command.command != Command::kList &&
             command.command != Command::kSets && command.command != Command::kVerify) {
    parsed.usage_error = "--json goes only with --list, --sets or --verify.";
  }
  return parsed;
}

std::string CommandLineHelp() {
  QCommandLineParser parser;
  AddOptions(parser);
  parser.setApplicationDescription(QStringLiteral(
      "Kovra, the System Shock 2 mod manager, without its window.\n"
      "Started with an archive alone (kovra ARCHIVE), Kovra imports it and opens its window.\n"
      "NAME is a mod's folder name under MODS, in any letter case.\n"
      "\n"
      "Exit status: 0 done, 1 failed or problems found (the reason on standard error),\n"
      "2 wrong usage, 3 another Kovra is running."));
  std::string help = PathFromQString(parser.helpText());
  // The parser names the program by the file it was started from; the options are ours.
  size_t usage = help.find("Usage: ");
  size_t end = usage == std::string::npos ? usage : help.find('\n', usage);
  if (end != std::string::npos) {
    help.replace(usage, end - usage, "Usage: kovra --COMMAND [ARGUMENT] [--force|--yes|--json]");
  }
  return help;
}

std::string CommandLineVersion() {
  return std::string("Kovra") + kVersionSuffix;
}

}  // namespace kovra
