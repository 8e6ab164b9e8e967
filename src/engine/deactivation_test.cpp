/*
 * Tests Engine deactivation against a fixture game folder: each case makes mods with MakeMod,
 * loads the catalogue, activates, then deactivates and checks game files, backups, activemod.dta,
 * the log, the progress bar and the view's enable calls. Deactivation only undoes what activation
 * did, since the backups and the activemod.dta lines it reads come from that activation.
 * fs.FailCall makes one kind of file-system call fail so that the error paths run. Parameterized
 * suites cover two mods sharing files in both leaving orders and three user.cfg faults. A second
 * fixture builds a game folder whose resource folders carry capitals.
 */
#include <gtest/gtest.h>

#include "engine/engine_test_world.h"

namespace kovra {
namespace {

namespace stdfs = std::filesystem;
using fixture::MakeMod;
using testing::EngineTest;
using testing::WriteDiskFile;

// Content the fixture gives obj/obj0.bin; a restored backup must match it byte for byte.
const std::string kOriginalObj0 = "original obj 0\n";

// Four files give four progress steps: done/count*100 is 25, 50, 75 and 100 for done = 1..4, as
// checked below.
TEST_F(EngineTest, DeactivationRestoresBackupsDeletesNewFilesAndRemovesEmptiedFolders) {
  // Two resource folders that are (or end up) empty, and a stale line in activemod.dta.
  for (const char* file :
       {"cutscenes/cutscenes0.bin", "cutscenes/cutscenes1.bin", "pal/pal0.bin", "pal/pal1.bin"}) {
    // pal receives no file from the mod, so the per-file walk never records it; cutscenes loses
    // only cutscenes/intro/a.bin.
    stdfs::remove(InGame(file));
  }
  TakeInventory();
  // The [modName] text becomes the progress label, "The Mod", while the log and the screen use the
  // folder name "m".
  MakeMod(InProgram(""), "m",
          {{"obj/obj0.bin", "m"},
           {"obj/new.bin", "n"},
           {"newdir/sub/deep.bin", "d"},
           {"cutscenes/intro/a.bin", "a"}},
          "[modName]\r\nThe Mod\r\n");
  MakeMod(InProgram(""), "other", {{"book/keep.bin", "k"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("m"));
  engine.Activate(&Mod("other"));
  // Overwrites activemod.dta with a ghost line that names no mod; InactiveRecord drops it and
  // skips m, which leaves only "other".
  WriteDiskFile(InProgram("activemod.dta"), "m\r\nghost\r\nother\r\n");
  // Cleared so that only the deactivation's calls are checked: disable at the start, enable at the
  // end, since DeactivateMod passes enable_after = true.
  view.enabled_calls.clear();

  engine.Deactivate(&Mod("m"));
  EXPECT_EQ(Game("obj/obj0.bin"), kOriginalObj0);
  EXPECT_FALSE(GameHas("obj/new.bin"));
  // new.bin's loss records obj in last_loss, but RemoveDir fails on a folder still holding
  // obj1.bin, and the upward loop stops there.
  EXPECT_TRUE(GameHas("obj/obj1.bin"));  // obj still holds game files and stays
  // newdir/sub lost deep.bin: RemoveEmptiedFolders removes newdir/sub, then newdir, and stops when
  // ParentPath gives an empty string.
  EXPECT_FALSE(GameHas("newdir"));       // emptied up to the game folder
  EXPECT_FALSE(GameHas("cutscenes"));
  EXPECT_FALSE(GameHas("pal"));
  EXPECT_EQ(Game("book/keep.bin"), "k");
  EXPECT_TRUE(Backups().empty());
  EXPECT_EQ(ActiveMods(), "other\r\n");
  EXPECT_FALSE(Mod("m").active);
  EXPECT_EQ(Item("m").state, kStateInactive);

  // Logged paths are those GameTarget builds, with backslashes and a leading ".." step.
  for (const char* line : {"##Call: B2", "Killing: ..\\obj\\obj0.bin",
                           "Restoring: ..\\obj\\obj0.bin.kovrabak", "Killing: ..\\obj\\new.bin"}) {
    EXPECT_TRUE(Logged(line)) << line;
  }
  EXPECT_EQ(screen.lines.front(), "DeActivating mod: m");
  EXPECT_EQ(progress.caption, "DeActivating mod:");
  EXPECT_EQ(progress.label, "The Mod");
  EXPECT_EQ(progress.positions, (std::vector<int>{25, 50, 75, 100}));
  EXPECT_FALSE(progress.visible);
  EXPECT_EQ(view.enabled_calls, (std::vector<bool>{false, true}));
  // Refresh(&record) runs last and selects the mod that left.
  EXPECT_EQ(view.selected.back(), &Mod("m"));
}

// With no backup and no other placer, the inventory's original-file check leaves the mod's content
// in place.
TEST_F(EngineTest, OriginalFileWhoseBackupIsLostStays) {
  MakeMod(InProgram(""), "m", {{"obj/obj0.bin", "m"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("m"));
  stdfs::remove(InGame("obj/obj0.bin.kovrabak"));
  engine.Deactivate(&Mod("m"));
  EXPECT_EQ(Game("obj/obj0.bin"), "m");
  EXPECT_TRUE(Logged("FileIsOriginal: ..\\obj\\obj0.bin"));
}

// Without files.dta the reloaded inventory is not usable; the backup test comes before that check,
// so obj0.bin is restored while new.bin stays.
TEST_F(EngineTest, WithoutInventoryNoFileWithoutBackupIsDeleted) {
  stdfs::remove(InProgram("files.dta"));
  inventory.LoadOriginals(ctx);
  MakeMod(InProgram(""), "m", {{"obj/obj0.bin", "m"}, {"obj/new.bin", "n"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("m"));
  engine.Deactivate(&Mod("m"));
  EXPECT_EQ(Game("obj/obj0.bin"), kOriginalObj0);  // backups are still put back
  EXPECT_EQ(Game("obj/new.bin"), "n");
  EXPECT_TRUE(Logged("Unexpected: no list of original files - ..\\obj\\new.bin is left in place."));
  EXPECT_FALSE(Mod("m").active);
}

// Mods a and b both place the game's obj0.bin and the new file y.bin, a first. Whichever goes
// first, the other's copies stay until it goes too; then the game's file comes back.
class TwoModsTest : public EngineTest, public ::testing::WithParamInterface<bool> {};

// GetParam() true means a, activated first, leaves first.
TEST_P(TwoModsTest, SharedFilesKeepTheCopyOfTheModStillActive) {
  bool first_a = GetParam();
  MakeMod(InProgram(""), "a", {{"obj/obj0.bin", "a0"}, {"obj/y.bin", "ay"}});
  MakeMod(InProgram(""), "b", {{"obj/obj0.bin", "b0"}, {"obj/y.bin", "by"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("a"));
  warning.answer = true;
  engine.Activate(&Mod("b"));
  EXPECT_EQ(Game("obj/obj0.bin"), "b0");
  EXPECT_EQ(Game("obj/obj0.bin.kovrabak"), kOriginalObj0);
  EXPECT_EQ(Game("obj/y.bin"), "by");
  // y.bin is no game file, so b's copy over a's gets no backup; a's copy must come back from a's
  // payload folder.
  EXPECT_FALSE(GameHas("obj/y.bin.kovrabak"));  // a's copy comes back from a's folder

  const std::string gone = first_a ? "a" : "b";
  const std::string stays = first_a ? "b" : "a";
  engine.Deactivate(&Mod(gone));
  // The leaving mod finds the other as a placer, so DeactivateFile copies that mod's payload back
  // and returns false, and obj0.bin.kovrabak waits for the last one.
  EXPECT_EQ(Game("obj/obj0.bin"), stays + "0");
  EXPECT_EQ(Game("obj/y.bin"), stays + "y");
  EXPECT_EQ(Game("obj/obj0.bin.kovrabak"), kOriginalObj0);
  EXPECT_EQ(ActiveMods(), stays + "\r\n");
  EXPECT_TRUE(Mod(stays).active);

  engine.Deactivate(&Mod(stays));
  EXPECT_EQ(Game("obj/obj0.bin"), kOriginalObj0);
  EXPECT_FALSE(GameHas("obj/y.bin"));
  EXPECT_TRUE(Backups().empty());
  EXPECT_EQ(ActiveMods(), "");
  // No box was shown because unrestored stayed empty in both deactivations.
  EXPECT_TRUE(boxes.shown.empty());
}

// Names each instance: true (a leaves first) is FirstInFirstOut.
INSTANTIATE_TEST_SUITE_P(BothOrders, TwoModsTest, ::testing::Bool(), [](const auto& info) {
  return info.param ? "FirstInFirstOut" : "LastInFirstOut";
});

// Three mods place obj0.bin; the one that leaves hands it to the latest activated of the
// others by activemod.dta's order, not by the list's order.
TEST_F(EngineTest, SharedFileGoesToTheLatestActivatedOfTheOthers) {
  // The catalogue lists c, a, b while activation runs b, a, c, so the list's order and the
  // activation order differ.
  for (const char* name : {"c", "a", "b"}) {
    MakeMod(InProgram(""), name, {{"obj/obj0.bin", std::string(name) + "0"}});
  }
  catalogue.LoadMods();
  warning.answer = true;
  for (const char* name : {"b", "a", "c"}) engine.Activate(&Mod(name));
  EXPECT_EQ(ActiveMods(), "b\r\na\r\nc\r\n");
  // Trace: order is b, a, c; for a reverse iterator at index i, rend - it is i + 1, giving b 1 and
  // a 2; stable_sort puts a last, so its entry in placers wins.
  engine.Deactivate(&Mod("c"));
  EXPECT_EQ(Game("obj/obj0.bin"), "a0");
  EXPECT_EQ(ActiveMods(), "b\r\na\r\n");  // the order of activation is kept
  // Re-activating c makes the order b, a, c again; when a leaves, c (3) beats b (1).
  engine.Activate(&Mod("c"));
  engine.Deactivate(&Mod("a"));
  EXPECT_EQ(Game("obj/obj0.bin"), "c0");
  engine.Deactivate(&Mod("c"));
  EXPECT_EQ(Game("obj/obj0.bin"), "b0");
  engine.Deactivate(&Mod("b"));
  EXPECT_EQ(Game("obj/obj0.bin"), kOriginalObj0);
  EXPECT_TRUE(Backups().empty());
}

// Folders that only the mod's files filled go, up to the game folder; a folder that still
// holds something, a savegame slot and Kovra's folder stay even when empty.
TEST_F(EngineTest, DeactivationRemovesOnlyTheFoldersItsFilesLeftEmpty) {
  // The test expects "current" to count as a slot name like save_3.
  stdfs::create_directories(InGame("save_3"));
  stdfs::create_directories(InGame("current"));
  // player.txt keeps newstuff non-empty, so the upward walk stops at newstuff after removing a/b
  // and a.
  WriteDiskFile(InGame("newstuff/player.txt"), "mine");
  MakeMod(InProgram(""), "m",
          {{"newstuff/a/b/c.bin", "c"},
           {"newstuff/a/d.bin", "d"},
           {"fresh/x/y/z.bin", "z"},
           {"save_3/mod.txt", "s"},
           {"current/deep/f.bin", "f"},
           {"obj/new.bin", "n"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("m"));
  EXPECT_EQ(Game("newstuff/a/b/c.bin"), "c");
  engine.Deactivate(&Mod("m"));
  EXPECT_FALSE(GameHas("newstuff/a"));
  EXPECT_EQ(Game("newstuff/player.txt"), "mine");
  EXPECT_FALSE(GameHas("fresh"));
  EXPECT_TRUE(GameHas("save_3"));
  // current/deep is never removed because the first part of its path names a slot.
  EXPECT_TRUE(GameHas("current/deep"));  // below a slot nothing is removed
  EXPECT_TRUE(GameHas("obj/obj0.bin"));
  // The program folder inside the game folder stays, through ReachesProgramFolder.
  EXPECT_TRUE(GameHas("KOVRA/MODS"));
}

TEST_F(EngineTest, AModFileThatCannotBeReplacedKeepsItsBackupBesideIt) {
  MakeMod(InProgram(""), "m", {{"obj/obj0.bin", "m"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("m"));
  // The first move of the deactivation, the backup's way back, fails; DeactivateFile logs it and
  // lists the file for the warning box.
  fs.FailCall(FsOp::kMoveFile, 1);
  engine.Deactivate(&Mod("m"));
  EXPECT_EQ(Game("obj/obj0.bin"), "m");
  EXPECT_EQ(Game("obj/obj0.bin.kovrabak"), kOriginalObj0);
  EXPECT_TRUE(Logged("Unexpected: can't restore ..\\obj\\obj0.bin.kovrabak - the backup stays."));
}

TEST_F(EngineTest, EntriesLeavingTheGameFolderAreSkippedBothWays) {
  // A file beside the game folder that "..\victim.bin" would reach.
  WriteDiskFile(dir / "victim.bin", "outside");
  MakeMod(InProgram(""), "evil", {{"obj/fine.bin", "f"}, {"victim.bin", "evil"}});
  // The shipped list replaces the generated one: "..", rooted and drive paths fail
  // IsSafeRelativePath at activation and again in DeactivateFile, before any delete or move.
  WriteDiskFile(InProgram("MODS/evil/files.dta"),
                "..\\victim.bin\r\n/abs.bin\r\nc:\\drive.bin\r\nobj\\..\\..\\victim.bin\r\n"
                "obj\\fine.bin\r\n");
  catalogue.LoadMods();
  engine.Activate(&Mod("evil"));
  EXPECT_EQ(Game("obj/fine.bin"), "f");
  EXPECT_TRUE(Logged("Unexpected: ..\\victim.bin would leave the game folder - skipped."));
  EXPECT_TRUE(Logged("Unexpected: c:\\drive.bin would leave the game folder - skipped."));
  engine.Deactivate(&Mod("evil"));
  EXPECT_FALSE(GameHas("obj/fine.bin"));
  EXPECT_EQ(testing::ReadDiskFile(dir / "victim.bin"), "outside");
  EXPECT_FALSE(testing::DiskExists(dir / "victim.bin.kovrabak"));
}

TEST_F(EngineTest, StaleFileListUndoesTheActivation) {
  MakeMod(InProgram(""), "stale", {{"obj/here.bin", "h"}});
  WriteDiskFile(InProgram("MODS/stale/files.dta"),
                "obj\\gone.bin\r\nobj\\obj0.bin\r\nobj\\here.bin\r\n");
  catalogue.LoadMods();
  auto before = GameFiles();
  // The missing obj0.bin makes the activation itself undo its work, so deactivation is never
  // called here.
  engine.Activate(&Mod("stale"));
  // obj0.bin is missing from the mod's folder: the game's file comes back from its backup,
  // and here.bin, copied before, goes again.
  EXPECT_EQ(testing::Differences(GameFiles(), before), "");
  EXPECT_FALSE(Mod("stale").active);
  EXPECT_EQ(ActiveMods(), "");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "Can not activate the mod \"stale\":\r\"obj\\obj0.bin\" could not be copied into the "
            "game folder: No such file or directory.\rThe files it had put into the game were "
            "taken out again.");
}

TEST_F(EngineTest, TargetThatIsAFolderIsNeitherBackedUpNorReplaced) {
  WriteDiskFile(InGame("obj/thing/inside.bin"), "game");
  TakeInventory();
  MakeMod(InProgram(""), "m", {{"obj/thing", "not a folder"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("m"));
  engine.Deactivate(&Mod("m"));
  EXPECT_EQ(Game("obj/thing/inside.bin"), "game");
  EXPECT_TRUE(Backups().empty());
}

// Deactivate returns at once for a record whose active flag is false, so the view is never
// touched.
TEST_F(EngineTest, InactiveModIsNotDeactivated) {
  MakeMod(InProgram(""), "m", {{"obj/obj0.bin", "m"}});
  catalogue.LoadMods();
  engine.Deactivate(&Mod("m"));
  EXPECT_TRUE(view.enabled_calls.empty());
  EXPECT_EQ(Game("obj/obj0.bin"), kOriginalObj0);
}

// user.cfg

TEST_F(EngineTest, ConfigurationModLinesLeaveUserCfgByExactWholeLines) {
  MakeMod(InProgram(""), "cfg", {}, "[user.cfg]\r\nA\r\nB\r\n");
  catalogue.LoadMods();
  engine.Activate(&Mod("cfg"));
  // Only exact whole lines A and B go: the blank line also goes, the bare LF splits "B" from
  // "other", while "a" and "A " stay.
  WriteDiskFile(InGame("user.cfg"), "keep\r\nA\r\n\r\nA\r\na\r\nA \r\nB\nother\r\nB\r\n");
  engine.Deactivate(&Mod("cfg"));
  EXPECT_EQ(Game("user.cfg"), "keep\r\na\r\nA \r\nother\r\n");
  EXPECT_TRUE(Logged("##Call: DA_Special:cfg"));
  EXPECT_EQ(ActiveMods(), "");
  // Replaced in one step: no scratch file is left anywhere.
  EXPECT_FALSE(testing::DiskExists(InProgram("newuser.cfg")));
  for (const auto& [path, bytes] : GameFiles()) EXPECT_EQ(path.find("kovra-"), std::string::npos);
}

// One user.cfg fault: whether the file is removed, which call fails, the log line expected and the
// user.cfg left afterwards.
struct UserCfgFault {
  const char* name;
  bool remove_file;
  FsOp fail;  // kCount: nothing fails
  const char* log_line;
  const char* user_cfg_after;
};

class UserCfgFaultTest : public EngineTest, public ::testing::WithParamInterface<UserCfgFault> {};

TEST_P(UserCfgFaultTest, UserCfgIsNeverLost) {
  const UserCfgFault& c = GetParam();
  MakeMod(InProgram(""), "cfg", {}, "[user.cfg]\r\nA\r\n");
  catalogue.LoadMods();
  engine.Activate(&Mod("cfg"));
  WriteDiskFile(InGame("user.cfg"), "keep\r\nA\r\n");
  if (c.remove_file) stdfs::remove(InGame("user.cfg"));
  // FailCall(op, 1) makes the next call of that kind fail.
  if (c.fail != FsOp::kCount) fs.FailCall(c.fail, 1);
  engine.Deactivate(&Mod("cfg"));
  EXPECT_TRUE(Logged(c.log_line)) << c.log_line;
  EXPECT_EQ(Game("user.cfg"), c.user_cfg_after);
  EXPECT_FALSE(Mod("cfg").active);  // the deactivation goes on all the same
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserCfgFaultTest,
    ::testing::Values(UserCfgFault{"Missing", true, FsOp::kCount,
                                   "Unexpected: can't open user.cfg! - creating...", ""},
                      UserCfgFault{"Unreadable", false, FsOp::kReadFile,
                                   "Unexpected: can't read user.cfg! - left as it was",
                                   "keep\r\nA\r\n"},
                      UserCfgFault{"Unwritable", false, FsOp::kWriteFile,
                                   "Unexpected: problems with newuser.cfg!!", "keep\r\nA\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, ActiveModRecordThatCannotBeRewrittenIsReported) {
  MakeMod(InProgram(""), "m", {{"obj/new.bin", "n"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("m"));
  // The record made ready before the files go, then the plain rewrite after them.
  fs.FailCall(FsOp::kPrepareFile, 1);
  fs.FailCall(FsOp::kWriteFile, 1);
  engine.Deactivate(&Mod("m"));
  EXPECT_EQ(screen.lines.front(), "Unexpected: Ou... fuck! activemod.dta rebuild failing...");
  // activemod.dta still lists m; Refresh reads it back, so the flag TakeOut cleared is set again,
  // though the files are gone.
  EXPECT_EQ(ActiveMods(), "m\r\n");
  EXPECT_TRUE(Mod("m").active);  // the refresh reads what the file holds
  EXPECT_FALSE(GameHas("obj/new.bin"));
}

TEST_F(EngineTest, ARecordThatCouldNotTakeItsPlaceIsRewrittenAfterTheFiles) {
  MakeMod(InProgram(""), "m", {{"obj/new.bin", "n"}});
  MakeMod(InProgram(""), "other", {{"obj/other.bin", "o"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("other"));
  engine.Activate(&Mod("m"));
  // Commit fails after the files went; RecordInactive rewrites the record, and no ".kovra-"
  // scratch file is left beside it.
  fs.FailCall(FsOp::kCommitFile, 1);
  engine.Deactivate(&Mod("m"));
  EXPECT_EQ(ActiveMods(), "other\r\n");
  EXPECT_FALSE(Mod("m").active);
  for (const auto& entry : stdfs::directory_iterator(InProgram(""))) {
    EXPECT_EQ(entry.path().filename().string().find(".kovra-"), std::string::npos);
  }
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

// An old game folder whose resource folders carry capitals (OBJ, Mesh, ...): the mods' lower-
// cased paths reach them, no second folder is made beside them, and a round trip leaves every
// file as it was, under its own name.
class MixedCaseGameTest : public ::testing::Test, public testing::EngineWorld {
 protected:
  // SmallGame options with mixed_case set, so resource folders are spelled with capitals.
  static fixture::GameOptions MixedCase() {
    fixture::GameOptions options = SmallGame();
    options.mixed_case = true;
    return options;
  }
  MixedCaseGameTest() : EngineWorld(MixedCase()) { TakeInventory(); }
};

TEST_F(MixedCaseGameTest, RoundTripLeavesTheGameAsItWas) {
  const std::map<std::string, std::string> before = GameFiles();
  // The obj folder is spelled "Obj" in this fixture; the mod's lower-case paths must reach it.
  ASSERT_TRUE(before.count("Obj/obj0.bin"));  // the fixture's spelling of the obj folder
  fixture::MakeMod(InProgram(""), "Caps Mod",
                   {{"obj/obj0.bin", "mod obj0"}, {"obj/new.bin", "new"}, {"BITMAP/x.pcx", "x"}});
  catalogue.LoadMods();

  engine.Activate(&Mod("caps mod"));
  EXPECT_EQ(Game("Obj/obj0.bin"), "mod obj0");
  EXPECT_EQ(Game("Obj/obj0.bin.kovrabak"), before.at("Obj/obj0.bin"));
  EXPECT_EQ(Game("Obj/new.bin"), "new");
  EXPECT_EQ(Game("BITMAP/x.pcx"), "x");
  // No lower-case sibling folder is made beside Obj or BITMAP.
  EXPECT_FALSE(GameHas("obj"));
  EXPECT_FALSE(GameHas("bitmap"));

  engine.Deactivate(&Mod("caps mod"));
  EXPECT_EQ(testing::Differences(GameFiles(), before), "");
  EXPECT_TRUE(GameHas("Obj"));  // still holds game files
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

using testing::EngineTest;
using testing::WriteDiskFile;

// A list shipped with a mod may spell a path another way; it still names the game's file.
TEST_F(EngineTest, ListLinesSpelledAnotherWayStillKeepTheGamesFile) {
  const std::string original = Game("obj/obj0.bin");
  // The same round trip runs once per spelling; the remove_all at the loop's end lets the next
  // pass rebuild b.
  for (const char* spelling : {"obj/obj0.bin", ".\\obj\\\\obj0.bin"}) {
    fixture::MakeMod(InProgram(""), "a", {{"obj/obj0.bin", "A"}});
    fixture::MakeMod(InProgram(""), "b", {{"obj/obj0.bin", "B"}});
    WriteDiskFile(InProgram("MODS/b/files.dta"), std::string(spelling) + "\r\n");
    catalogue.LoadMods();
    // Both spellings are normalized to "obj\obj0.bin", so b's entry matches a's by hash and b
    // counts as a placer.
    EXPECT_EQ(Mod("b").files, std::vector<std::string>{"obj\\obj0.bin"});
    engine.Activate(&Mod("a"));
    engine.Activate(&Mod("b"));
    // a leaves first: b's copy is put back, then b's leaving restores the game's file from the
    // backup.
    engine.Deactivate(&Mod("a"));
    engine.Deactivate(&Mod("b"));
    EXPECT_EQ(Game("obj/obj0.bin"), original) << spelling;
    std::filesystem::remove_all(InProgram("MODS/b"));
  }
}

TEST_F(EngineTest, ModFilesNeverReachKovrasOwnFolder) {
  const std::string inventory = testing::ReadDiskFile(InProgram("files.dta"));
  // "kovra/files.dta" reaches the program's own folder, so ReachesProgramFolder skips it at
  // activation and again at deactivation.
  fixture::MakeMod(InProgram(""), "evil", {{"kovra/files.dta", "shock2.exe\r\n"}});
  catalogue.LoadMods();
  engine.Activate(&Mod("evil"));
  EXPECT_EQ(testing::ReadDiskFile(InProgram("files.dta")), inventory);
  EXPECT_TRUE(Logged("Unexpected: kovra\\files.dta would reach Kovra's own folder - skipped."));
  engine.Deactivate(&Mod("evil"));
  EXPECT_EQ(testing::ReadDiskFile(InProgram("files.dta")), inventory);
}

}  // namespace
}  // namespace kovra
