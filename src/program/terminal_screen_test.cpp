/*
 * Tests the terminal screen classes against string streams, checking the exact output text, the
 * failure counts, and the answers chosen from the --yes and --force flags.
 */
#include "program/terminal_screen.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kovra {
namespace {

TEST(TerminalScreenTest, BoxesPrintTheirWordsAndCountFailures) {
  std::ostringstream out;
  TerminalBoxes boxes(out, /*answer_yes=*/false);
  // The "\r" in the text comes out as a newline, as does the "\r\n" below.
  boxes.ShowMessage(NotifyKind::kInformation, "Mod is allready installed:\r/x.zip");
  EXPECT_EQ(boxes.failures(), 0);
  boxes.ShowMessage(NotifyKind::kError, "Can't open file for extracting!\r\n/y.zip");
  boxes.ShowStop("Ivalid path:/g/", "Given system shock 2 path doesn't exist !");
  // The error and the stop box count, the information message does not.
  EXPECT_EQ(boxes.failures(), 2);
  EXPECT_EQ(out.str(),
            "Information: Mod is allready installed:\n/x.zip\n"
            "Error: Can't open file for extracting!\n/y.zip\n"
            "Ivalid path:/g/\nGiven system shock 2 path doesn't exist !\n");
}

TEST(TerminalScreenTest, QuestionsAreAnsweredYesOnlyWhenTheCommandLineSaysSo) {
  for (bool yes : {false, true}) {
    std::ostringstream out;
    TerminalBoxes boxes(out, yes);
    // Without --yes the answer is kCancel, never kNo.
    EXPECT_EQ(boxes.AskYesNoCancel("Deleting mod : X", "Are you sure?"),
              yes ? Answer::kYes : Answer::kCancel);
    EXPECT_EQ(boxes.AskYesNo("Q", "Sure?"), yes);
    EXPECT_NE(out.str().find(yes ? "Answered Yes (--yes)." : "give --yes"), std::string::npos);
    EXPECT_EQ(boxes.failures(), 0);
  }
}

TEST(TerminalScreenTest, ConflictWarningRefusesWithoutForce) {
  for (bool force : {false, true}) {
    std::ostringstream out;
    TerminalConflictWarning warning(out, force);
    EXPECT_EQ(warning.AskActivate("Texture Fix"), force);
    EXPECT_EQ(warning.refused(), !force);
    // rfind from position 0 checks that the output starts with the warning's own words.
    EXPECT_EQ(out.str().rfind("Warning ! Texture Fix\nThis mod is conflicting", 0), 0u);
  }
}

TEST(TerminalScreenTest, ProgressIsDrawnOncePerPercentAndOnlyOnATerminal) {
  std::ostringstream hidden;
  // Not shown: nothing is written, not even by Finish, because drawn_ never becomes true.
  TerminalProgress off(hidden, /*shown=*/false, 1000);
  off.Begin("Extracting:", "a.zip");
  off.SetPosition(500);
  off.Finish();
  EXPECT_EQ(hidden.str(), "");

  std::ostringstream shown;
  TerminalProgress on(shown, /*shown=*/true, 1000);
  on.Begin("Extracting:", "a.zip");
  // With range 1000, positions 1, 5 and 9 all give 0%, the percent Begin drew, so nothing is
  // redrawn; 10 gives 1% and 1000 gives 100%. Finish ends the line with one newline.
  for (int position : {1, 5, 9, 10, 1000}) on.SetPosition(position);
  on.Finish();
  EXPECT_EQ(shown.str(),
            "\r\033[KExtracting: a.zip 0%\r\033[KExtracting: a.zip 1%"
            "\r\033[KExtracting: a.zip 100%\n");
}

TEST(TerminalScreenTest, ViewPrintsFaultsAlwaysAndRoutineLinesUnlessQuiet) {
  std::ostringstream out;
  TerminalView view(out);
  view.set_quiet(true);
  // While quiet, the routine line is dropped, but the "Unexpected" line is printed and counted.
  view.PrependLine("  5 mods have been found.");
  view.PrependLine("Unexpected: Can't load files.dta!");
  view.set_quiet(false);
  view.PrependLine("Activating mod: x");
  EXPECT_EQ(out.str(), "Unexpected: Can't load files.dta!\nActivating mod: x\n");
  EXPECT_EQ(view.failures(), 1);
}

}  // namespace
}  // namespace kovra
