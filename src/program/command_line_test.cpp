/*
 * Checks the command-line parser against tables of argument lists. Each valid list must give
 * exactly one command, its argument and the force, yes and json flags. Each wrong list must give
 * its exact usage error text. Also checks that only an option anywhere among the arguments makes
 * HasCommandOption true, and that the help text and the version string carry their expected
 * wording.
 */
#include "program/command_line.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using Command = CommandLine::Command;

// Puts a program path in front as argument zero, as the process would receive it, so each case
// lists only the user's own words.
ParsedCommandLine Parse(QStringList arguments) {
  arguments.prepend(QStringLiteral("/games/ss2/KOVRA/kovra"));
  return ParseCommandLine(arguments);
}

// The table covers an option's value given as the next word or after '=', a flag before its
// command (--json --list), and a value with a space that must stay one argument.
TEST(CommandLineTest, ReadsEachCommandWithItsArgumentAndOptions) {
  struct Case {
    QStringList arguments;
    Command command;
    std::string argument;
    bool force, yes, json;
  };
  const std::vector<Case> cases = {
      {{"--setup", "/home/me/ss2"}, Command::kSetup, "/home/me/ss2", false, false, false},
      {{"--list"}, Command::kList, "", false, false, false},
      {{"--json", "--list"}, Command::kList, "", false, false, true},
      {{"--import", "mods/my mod.zip"}, Command::kImport, "mods/my mod.zip", false, false, false},
      {{"--import=x.ss2mod"}, Command::kImport, "x.ss2mod", false, false, false},
      {{"--activate", "Better HUD"}, Command::kActivate, "Better HUD", false, false, false},
      {{"--activate", "x", "--force"}, Command::kActivate, "x", true, false, false},
      {{"--deactivate", "x"}, Command::kDeactivate, "x", false, false, false},
      {{"--delete", "x", "--yes"}, Command::kDelete, "x", false, true, false},
      {{"--delete", "x"}, Command::kDelete, "x", false, false, false},
      {{"--sets", "--json"}, Command::kSets, "", false, false, true},
      {{"--use-set", "Speedrun"}, Command::kUseSet, "Speedrun", false, false, false},
      {{"--verify", "--json"}, Command::kVerify, "", false, false, true},
      {{"--launch"}, Command::kLaunch, "", false, false, false},
      {{"--help"}, Command::kHelp, "", false, false, false},
      {{"-h"}, Command::kHelp, "", false, false, false},
      {{"--version"}, Command::kVersion, "", false, false, false},
  };
  // SCOPED_TRACE labels any failure with the joined arguments, so a broken row can be found among
  // the rest.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    ParsedCommandLine parsed = Parse(c.arguments);
    // ASSERT ends the whole test at the first row that fails to parse and prints its usage error,
    // rather than comparing the fields of a failed parse.
    ASSERT_TRUE(parsed.ok()) << parsed.usage_error;
    EXPECT_EQ(parsed.command.command, c.command);
    EXPECT_EQ(parsed.command.argument, c.argument);
    EXPECT_EQ(parsed.command.force, c.force);
    EXPECT_EQ(parsed.command.yes, c.yes);
    EXPECT_EQ(parsed.command.json, c.json);
  }
}

// The messages tell apart a missing value ('--activate' last) from an empty one (""), a second
// command from a repeated one, and a flag given to a command it does not belong to; only the json
// flag alone still counts as no command.
TEST(CommandLineTest, RefusesWrongUsageWithTheReason) {
  const std::vector<std::pair<QStringList, std::string>> cases = {
      {{}, "No command given."},
      {{"--json"}, "No command given."},
      {{"--list", "--verify"}, "Give one command at a time."},
      {{"--activate", "a", "--activate", "b"}, "Give one command at a time."},
      {{"--activate"}, "Missing value after '--activate'."},
      {{"--activate", ""}, "--activate needs a NAME."},
      {{"--bogus"}, "Unknown option 'bogus'."},
      {{"--list", "extra"}, "Unexpected argument: extra"},
      {{"--deactivate", "x", "--force"}, "--force goes only with --activate."},
      {{"--activate", "x", "--yes"}, "--yes goes only with --delete."},
      {{"--import", "x.zip", "--json"}, "--json goes only with --list, --sets or --verify."},
  };
  for (const auto& [arguments, error] : cases) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    EXPECT_EQ(Parse(arguments).usage_error, error);
  }
}

// Takes argc and argv as main receives them: no argument, or a path alone, gives false; an option
// gives true even when it follows a non-option word.
TEST(CommandLineTest, OnlyAnOptionTurnsTheWindowIntoTheCommandLine) {
  const char* archive[] = {"kovra", "/home/me/Downloads/mod.ss2mod"};
  const char* alone[] = {"kovra"};
  const char* command[] = {"kovra", "--list"};
  const char* late_option[] = {"kovra", "mod.zip", "--json"};
  EXPECT_FALSE(HasCommandOption(2, archive));
  EXPECT_FALSE(HasCommandOption(1, alone));
  EXPECT_TRUE(HasCommandOption(2, command));
  EXPECT_TRUE(HasCommandOption(3, late_option));
}

TEST(CommandLineTest, HelpNamesTheProgramTheOptionsAndTheExitStatuses) {
  std::string help = CommandLineHelp();
  // rfind with position 0 is a starts-with test: it returns 0 only when the help begins with the
  // usage line.
  EXPECT_EQ(help.rfind("Usage: kovra --COMMAND", 0), 0u) << help;
  // Each fragment may appear anywhere in the help; the streamed text names the one that is
  // missing.
  for (const char* text : {"--setup <GAME_FOLDER>", "--use-set <NAME>", "--json", "--force",
                           "3 another Kovra is running"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(CommandLineVersion(), "Kovra v1.10");
}

}  // namespace
}  // namespace kovra
