/*
 * Tests start-up through a ProgramTest fixture whose steps are replaced by lambdas that record
 * their names in `calls`, so each test can compare the order of steps with an expected list. A
 * test arranges files in the program or game folder, runs InitializePlease with optional
 * arguments, and checks the result, the recorded steps, the folders, the boxes and the screen
 * lines. Each run begins in a folder other than the program folder, so the tests can check where
 * start-up leaves the current folder.
 */
#include "program/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fake_main_view.h"
#include "support/program_fixture.h"

namespace kovra {
namespace {

using testing::FakeMainView;

using testing::WriteDiskFile;

class StartupTest : public testing::ProgramTest {
 protected:
  // Removing the game's "current" folder lets a test check that start-up creates it again;
  // changing to dir.path() makes the start folder differ from the program folder.
  StartupTest() {
    std::filesystem::remove_all(InGame("current"));
    fs.ChangeDir(dir.path());  // started from somewhere else
    // Steps not replaced here, such as load_rar_module and run_setup, keep the defaults of
    // StartupSteps; single tests replace them to force a failure.
    steps.load_mods = [this] { calls.push_back("load_mods"); };
    steps.reset_save_set_box = [this] { calls.push_back("reset_save_set_box"); };
    steps.setup_kovra = [this] { calls.push_back("setup_kovra"); };
    steps.import_archive = [this](const std::string& a) { calls.push_back("import " + a); };
  }
  // Each call runs start-up again on the same fixture state, passing the fixture's program folder
  // and the given arguments.
  StartupResult Run(std::vector<std::string> arguments = {}) {
    return InitializePlease(ctx, view, options, inventory, steps, program(), arguments);
  }
  FakeMainView view;
  Options options;
  Inventory inventory;
  StartupSteps steps;
  std::vector<std::string> calls;
};

TEST_F(StartupTest, RunsItsStepsInOrderAndEndsInTheProgramFolder) {
  // Two archives are given, but the expected calls hold only one import, "mod.zip", ahead of
  // load_mods and reset_save_set_box.
  ASSERT_EQ(Run({"mod.zip", "ignored.zip"}), StartupResult::kShowMainWindow);
  EXPECT_EQ(calls, (std::vector<std::string>{"import mod.zip", "load_mods", "reset_save_set_box"}));
  // folders.start keeps the folder start-up was launched from, although the current folder
  // afterwards is the program folder.
  EXPECT_EQ(folders.start, dir.path());
  EXPECT_EQ(folders.game, game());
  EXPECT_EQ(fs.CurrentDir(), program());
  EXPECT_TRUE(std::filesystem::is_directory(InGame("current")));
  EXPECT_EQ(view.clears, 1);
}

TEST_F(StartupTest, RemovesWhatAnInterruptedImportLeftBeforeTheModsAreListed) {
  // A folder under MODS whose name starts with ".kovra-import-" is an unfinished import; "whole"
  // is an ordinary mod that must survive.
  WriteDiskFile(InProgram("MODS/.kovra-import-half/obj/a.bin"), "half");
  WriteDiskFile(InProgram("MODS/whole/MOD/obj/a.bin"), "whole");
  // load_mods records "leftover" if the half import still exists when it runs, so the expected
  // list proves the removal happens before the mods are listed.
  steps.load_mods = [this] {
    calls.push_back(std::filesystem::exists(InProgram("MODS/.kovra-import-half")) ? "leftover"
                                                                                  : "load_mods");
  };
  ASSERT_EQ(Run(), StartupResult::kShowMainWindow);
  EXPECT_EQ(calls, (std::vector<std::string>{"load_mods", "reset_save_set_box"}));
  EXPECT_TRUE(std::filesystem::exists(InProgram("MODS/whole/MOD/obj/a.bin")));
  ASSERT_FALSE(screen.lines.empty());
  // The message names the import by what follows the ".kovra-import-" prefix, here "half".
  EXPECT_EQ(screen.lines.back(),
            "The import of half did not finish last time; what it had unpacked was removed.");
}

TEST_F(StartupTest, RemovesWhatInterruptedRecordWritesLeftBehind) {
  // Leftovers are dot-files ending in ".kovra-" and six characters, in KOVRA or in the game
  // folder. The kept files mark the limits: no leading dot, no suffix, a suffix of another length,
  // or a file one folder deeper in KOVRA/MODS.
  const char* leftovers[] = {"KOVRA/.activemod.dta.kovra-a1B2c3", "KOVRA/.set.dta.kovra-XXXXXX",
                             ".user.cfg.kovra-Zz9900"};
  const char* kept[] = {"KOVRA/activemod.dta", "KOVRA/.hidden", "KOVRA/.a.kovra-toolong",
                        "KOVRA/MODS/.x.kovra-a1B2c3"};
  for (const char* path : leftovers) WriteDiskFile(InGame(path), "half");
  for (const char* path : kept) WriteDiskFile(InGame(path), "keep");
  ASSERT_EQ(Run(), StartupResult::kShowMainWindow);
  // Streaming the path into the expectation makes a failure name the file.
  for (const char* path : leftovers) EXPECT_FALSE(std::filesystem::exists(InGame(path))) << path;
  for (const char* path : kept) EXPECT_TRUE(std::filesystem::exists(InGame(path))) << path;
}

TEST_F(StartupTest, PreparesTheGameOnlyWithoutTheInstalledMarker) {
  // A kovra.ini holding only a comment lacks the installed marker, so setup_kovra runs before
  // every other step.
  WriteDiskFile(InProgram("kovra.ini"), ";only the comment\r\n");
  ASSERT_EQ(Run(), StartupResult::kShowMainWindow);
  EXPECT_EQ(calls.front(), "setup_kovra");
}

TEST_F(StartupTest, QuitsWithABoxWhenTheOptionsFileIsMissing) {
  // Without kovra.ini, start-up shows one error box and quits before any recorded step runs.
  std::filesystem::remove(InProgram("kovra.ini"));
  EXPECT_EQ(Run(), StartupResult::kQuit);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(boxes.shown[0].text, "Can't access file kovra.ini");
  EXPECT_TRUE(calls.empty());
}

TEST_F(StartupTest, QuitsWhenTheRarModuleCannotBeLoaded) {
  // A failing load_rar_module makes start-up quit with this box.
  steps.load_rar_module = [] { return false; };
  EXPECT_EQ(Run(), StartupResult::kQuit);
  EXPECT_EQ(boxes.shown.at(0).text, "Can't load UnRar.dll!");
}

TEST_F(StartupTest, SetupMarkerCountsOnlyInTheStartFolder) {
  int setups = 0;
  // run_setup counts its calls and returns false; with the marker in the start folder, that false
  // result makes start-up quit.
  steps.run_setup = [&] {
    ++setups;
    return false;
  };
  // The marker file "43787" lies beside the executable while the start folder is dir, so the first
  // run does not see it.
  WriteDiskFile(InProgram("43787"), "");  // beside the executable: no setup
  EXPECT_EQ(Run(), StartupResult::kShowMainWindow);
  EXPECT_EQ(setups, 0);
  WriteDiskFile(dir / "43787", "");
  // The first run left the current folder at the program folder, so the test changes back to dir,
  // where the marker now lies.
  fs.ChangeDir(dir.path());
  EXPECT_EQ(Run(), StartupResult::kQuit);
  EXPECT_EQ(setups, 1);
}

}  // namespace
}  // namespace kovra
