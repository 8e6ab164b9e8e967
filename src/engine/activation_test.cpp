/*
 * Tests mod activation through the engine on the EngineTest fixture. Each test makes mods under
 * MODS and loads them into the catalogue, then activates them. It then checks the game folder, the
 * backups, activemod.dta, the log, the progress window and the view. warning.answer sets the reply
 * to the conflict warning.
 */
#include <gtest/gtest.h>

#include "engine/engine_test_world.h"

namespace kovra {
namespace {

using fixture::MakeMod;
using testing::EngineTest;
using testing::ReadDiskFile;
using testing::WriteDiskFile;

const std::string kOriginalObj0 = "original obj 0\n";

// A file the game lacks is copied in with no backup, and the mod is written to activemod.dta.
TEST_F(EngineTest, NewFileIsCopiedWithoutBackupAndTheModRecorded) {
  MakeMod(InProgram(""), "NewMod", {{"obj/new.bin", "new"}}, "[modName]\r\nNew Mod\r\n");
  catalogue.LoadMods();
  ModRecord& mod = Mod("newmod");
  engine.Activate(&mod);

  EXPECT_EQ(Game("obj/new.bin"), "new");
  EXPECT_TRUE(Backups().empty());
  EXPECT_EQ(ActiveMods(), "newmod\r\n");
  EXPECT_TRUE(mod.active);
  EXPECT_EQ(Item("newmod").state, kStateActive);
  EXPECT_EQ(screen.lines.front(), "Activating mod: newmod");
  EXPECT_TRUE(Logged("##Call: B1"));
  // The progress window shows the item's caption, and the window is refreshed and enabled.
  EXPECT_EQ(progress.caption, "Activating mod:");
  EXPECT_EQ(progress.label, "New Mod");
  // With one file, progress goes straight to 100.
  EXPECT_EQ(progress.positions, std::vector<int>{100});
  EXPECT_FALSE(progress.visible);
  // The window is disabled during the activation and enabled again afterwards.
  EXPECT_EQ(view.enabled_calls, (std::vector<bool>{false, true}));
  EXPECT_EQ(view.refreshes, 1);
  EXPECT_EQ(view.selected.back(), &mod);
}

// The second mod spells the path in other capitals, but folded it is the same file, so it
// conflicts. Its copy overwrites the first mod's, and the single backup still holds the original
// game file.
TEST_F(EngineTest, ReplacedGameFileIsBackedUpOnceAndLaterModsOverwriteTheCopy) {
  MakeMod(InProgram(""), "first", {{"obj/obj0.bin", "first"}});
  MakeMod(InProgram(""), "second", {{"OBJ/Obj0.BIN", "second"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("first"));
  EXPECT_EQ(Game("obj/obj0.bin"), "first");
  EXPECT_EQ(Game("obj/obj0.bin.kovrabak"), kOriginalObj0);
  EXPECT_TRUE(Logged("FileExists: ..\\obj\\obj0.bin"));
  EXPECT_TRUE(Logged("MakingBackup: ..\\obj\\obj0.bin.kovrabak"));

  // The second mod conflicts; the user goes on.
  warning.answer = true;
  engine.Activate(&Mod("second"));
  EXPECT_EQ(warning.asked, std::vector<std::string>{"second"});
  EXPECT_EQ(Game("obj/obj0.bin"), "second");
  EXPECT_EQ(Game("obj/obj0.bin.kovrabak"), kOriginalObj0);
  EXPECT_EQ(Backups(), std::vector<std::string>{"obj/obj0.bin.kovrabak"});
  EXPECT_EQ(ActiveMods(), "first\r\nsecond\r\n");
}

// The backup is named after the game file as spelled on disk, while the mod's copy keeps the mod's
// spelling. Deactivating the mod puts the original name and content back.
TEST_F(EngineTest, BackupKeepsTheNameOfTheFileAsSpelledOnDisk) {
  WriteDiskFile(InGame("Extra/Caps.BIN"), "caps");
  TakeInventory();
  MakeMod(InProgram(""), "m", {{"extra/caps.bin", "mod"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("m"));
  EXPECT_EQ(Game("Extra/Caps.BIN.kovrabak"), "caps");
  EXPECT_EQ(Game("Extra/caps.bin"), "mod");

  engine.Deactivate(&Mod("m"));
  EXPECT_EQ(Game("Extra/Caps.BIN"), "caps");
  EXPECT_FALSE(GameHas("Extra/caps.bin"));
  EXPECT_TRUE(Backups().empty());
}

TEST_F(EngineTest, MissingFoldersAreMadeWithTheirParents) {
  MakeMod(InProgram(""), "deep", {{"newdir/sub/deeper/a.bin", "a"}, {"newdir/b.bin", "b"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("deep"));
  EXPECT_EQ(Game("newdir/sub/deeper/a.bin"), "a");
  EXPECT_EQ(Game("newdir/b.bin"), "b");
}

// With 8 files each step is 12.5 points. The halves 12.5, 37.5, 62.5 and 87.5 round to the even
// 12, 38, 62 and 88.
TEST_F(EngineTest, ProgressRoundsHalvesToEven) {
  fixture::Entries files;
  for (int i = 0; i < 8; ++i) files.push_back({"obj/f" + std::to_string(i) + ".bin", "x"});
  MakeMod(InProgram(""), "eight", files);
  catalogue.LoadMods();
  int pumps_before = pump.calls;
  engine.Activate(&Mod("eight"));
  EXPECT_EQ(progress.positions, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
  EXPECT_GE(pump.calls - pumps_before, 9);  // once when shown, once after each file
}

// A mod with no files still shows the progress window once and closes it, and is marked active.
TEST_F(EngineTest, ModWithoutFilesIsRecordedAndItsProgressOpensAndCloses) {
  MakeMod(InProgram(""), "empty", {});
  catalogue.LoadMods();
  engine.Activate(&Mod("empty"));
  EXPECT_TRUE(Mod("empty").active);
  EXPECT_EQ(progress.shows, 1);
  EXPECT_TRUE(progress.positions.empty());
  EXPECT_FALSE(progress.visible);
}

// The warning is asked with the caption from [modName]. On cancel, nothing in the game changes and
// the window is enabled again.
TEST_F(EngineTest, CancelInTheConflictWarningChangesNothing) {
  MakeMod(InProgram(""), "a", {{"obj/obj0.bin", "a"}});
  MakeMod(InProgram(""), "b", {{"obj/obj0.bin", "b"}}, "[modName]\r\nBee\r\n");
  catalogue.LoadMods();
  engine.Activate(&Mod("a"));
  auto before = GameFiles();
  view.enabled_calls.clear();

  warning.answer = false;
  engine.Activate(&Mod("b"));
  EXPECT_EQ(warning.asked, std::vector<std::string>{"Bee"});
  EXPECT_EQ(testing::Differences(GameFiles(), before), "");
  EXPECT_EQ(ActiveMods(), "a\r\n");
  EXPECT_FALSE(Mod("b").active);
  EXPECT_EQ(view.enabled_calls, (std::vector<bool>{false, true}));
}

// Activating a mod that is already active deactivates it first, restoring the backup, and then
// activates it again. The mod moves to the end of activemod.dta and the changed payload is copied
// in. Two progress windows are shown, and the window is enabled only once, at the end.
TEST_F(EngineTest, ReactivationDeactivatesFirstAndKeepsTheWindowDisabled) {
  MakeMod(InProgram(""), "a", {{"obj/obj0.bin", "a"}, {"obj/new.bin", "n"}});
  MakeMod(InProgram(""), "b", {{"book/other.bin", "b"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("a"));
  engine.Activate(&Mod("b"));
  WriteDiskFile(InProgram("MODS/a/MOD/obj/new.bin"), "n2");  // the payload changed meanwhile
  view.enabled_calls.clear();
  progress.shows = 0;

  engine.Activate(&Mod("a"));
  EXPECT_EQ(ActiveMods(), "b\r\na\r\n");
  EXPECT_EQ(Game("obj/obj0.bin"), "a");
  EXPECT_EQ(Game("obj/obj0.bin.kovrabak"), kOriginalObj0);
  EXPECT_EQ(Game("obj/new.bin"), "n2");
  EXPECT_TRUE(Logged("Restoring: ..\\obj\\obj0.bin.kovrabak"));
  EXPECT_EQ(progress.shows, 2);
  // Enabled only once, at the very end.
  EXPECT_EQ(view.enabled_calls, (std::vector<bool>{false, false, true}));
}

// A configuration mod places no files and shows no progress. It appends its lines to user.cfg in
// reverse of mod.ini's order, after a line end is added to the last game line.
TEST_F(EngineTest, ConfigurationModAppendsItsLinesAndCopiesNothing) {
  MakeMod(InProgram(""), "cfg", {{"obj/new.bin", "never copied"}}, "[user.cfg]\r\nA\r\nB\r\nC\r\n");
  WriteDiskFile(InGame("user.cfg"), "game line");  // no line end after its last line
  catalogue.LoadMods();
  engine.Activate(&Mod("cfg"));
  EXPECT_EQ(Game("user.cfg"), "game line\r\nC\r\nB\r\nA\r\n");
  EXPECT_FALSE(GameHas("obj/new.bin"));
  EXPECT_EQ(progress.shows, 0);
  EXPECT_TRUE(Logged("##Call: A_Special:cfg"));
  EXPECT_EQ(ActiveMods(), "cfg\r\n");
}

// A missing user.cfg is created with the mod's lines, and the case is logged.
TEST_F(EngineTest, MissingUserCfgIsCreatedWithTheModsLines) {
  MakeMod(InProgram(""), "cfg", {}, "[user.cfg]\r\nA\r\n");
  std::filesystem::remove(InGame("user.cfg"));
  catalogue.LoadMods();
  engine.Activate(&Mod("cfg"));
  EXPECT_EQ(Game("user.cfg"), "A\r\n");
  EXPECT_TRUE(Logged("Unexpected: can't open user.cfg! - creating"));
}

// A missing activemod.dta is created.
TEST_F(EngineTest, MissingActiveModRecordIsCreated) {
  std::filesystem::remove(InProgram("activemod.dta"));
  MakeMod(InProgram(""), "m", {{"obj/new.bin", "n"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("m"));
  EXPECT_EQ(ActiveMods(), "m\r\n");
  EXPECT_EQ(Item("m").state, kStateActive);
  EXPECT_EQ(Game("obj/new.bin"), "n");
}

// The last line is given its line end before the mod's name is appended.
TEST_F(EngineTest, ActiveModRecordWithoutLastLineEndGetsOne) {
  WriteDiskFile(InProgram("activemod.dta"), "ghost");
  MakeMod(InProgram(""), "m", {});
  catalogue.LoadMods();
  engine.Activate(&Mod("m"));
  EXPECT_EQ(ActiveMods(), "ghost\r\nm\r\n");
}

// A null mod is ignored by every action: no view change and no box, and Delete answers false.
TEST_F(EngineTest, NullSelectionDoesNothing) {
  engine.Activate(nullptr);
  engine.Deactivate(nullptr);
  EXPECT_FALSE(engine.Delete(nullptr));
  EXPECT_TRUE(view.enabled_calls.empty());
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace kovra
