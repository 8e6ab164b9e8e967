/*
 * Tests the savegame set store against a real folder tree built by SavesWorld. The tests cover the
 * slot-moving rules of MoveSaveFolders, how ReSetSaveSetBox fills the box, and switches through
 * GameChange, including roll-back when a step fails. TwoSets sets up set A in use and set B
 * parked. FakeSetBox records what the store shows. FaultyFileSystem makes a chosen file call fail
 * so the undo paths run.
 */
#include "saves/save_sets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/faulty_file_system.h"
#include "saves/saves_test_support.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::ReadDiskFile;
using testing::SavesWorld;
using testing::WorldContext;
using Names = std::vector<std::string>;
namespace stdfs = std::filesystem;

// Keeps only the last list and selection, plus a count of calls, so a test can check that a failed
// switch refilled the box.
class FakeSetBox : public SetBoxView {
 public:
  void ShowSets(const std::vector<std::string>& sets_, std::optional<size_t> selected_) override {
    sets = sets_;
    selected = selected_;
    ++shows;
  }
  std::vector<std::string> sets;
  std::optional<size_t> selected;
  int shows = 0;
};

// Sets A (in use, slots in the game folder) and B (parked), as most switching tests need.
struct TwoSets : SavesWorld {
  // A's own folder exists but is empty, so parking A never meets a blocking slot. B holds save_0,
  // which collides by name with A's save_0 in the game folder, and save_3, which does not.
  TwoSets() {
    fixture::WriteFile(kovra + "/set.dta", "A\r\n");
    stdfs::create_directories(kovra + "/SAVES/A");
    Save("current", "A current");
    Save("save_0", "A zero");
    Save("save_7", "A seven");
    Save("KOVRA/SAVES/B/save_0", "B zero");
    Save("KOVRA/SAVES/B/save_3", "B three");
  }
  Names Slots(const std::string& folder) const {
    Names names;
    for (const std::string& name : Listing(folder)) {
      // Keeps "current" and names starting with "save_" (rfind at position 0 is a prefix test), so
      // other entries of the folder are ignored.
      if (name == "current" || name.rfind("save_", 0) == 0) names.push_back(name);
    }
    return names;
  }
  // Everything in place as before any switch.
  void ExpectUntouched() const {
    EXPECT_EQ(SetFile(), "A\r\n");
    EXPECT_EQ(Slots(""), (Names{"current", "save_0", "save_7"}));
    EXPECT_EQ(SaveName("save_0"), "A zero");
    EXPECT_EQ(Listing("KOVRA/SAVES/A"), Names{});
    EXPECT_EQ(Listing("KOVRA/SAVES/B"), (Names{"save_0", "save_3"}));
  }
};

// save_14 exists and holds something on both sides, so nothing is replaced and it is reported as
// failed. save_15 is not one of the slot names, so it is left where it is.
TEST(MoveSaveFolders, MovesThePresentSlotsAndNeverReplaces) {
  SavesWorld world;
  world.Save("from/save_2", "moved");
  world.Save("from/save_14", "kept back");
  world.Save("to/save_14", "already there");
  fixture::WriteFile(world.game + "/from/save_15/campaign", "not a slot");

  // Paths are relative to the program folder, and the game folder is "..", so these address
  // world.game/from and world.game/to.
  SlotMoves moves = MoveSaveFolders(world.disk, "..\\from", "..\\to");

  EXPECT_EQ(moves.moved, Names{"save_2"});
  EXPECT_EQ(moves.failed, Names{"save_14"});
  EXPECT_EQ(world.SaveName("to/save_2"), "moved");
  EXPECT_EQ(world.SaveName("from/save_14"), "kept back");
  EXPECT_EQ(world.SaveName("to/save_14"), "already there");
  EXPECT_TRUE(DiskExists(world.game + "/from/save_15"));
}

TEST(ReSetSaveSetBox, ListsTheSetFoldersAndSelectsTheSetInUseWithoutSwitching) {
  struct Case {
    const char* set_dta;  // nullptr: no set.dta
    std::optional<std::string> selected;
  };
  const Case cases[] = {
      {"Alpha\r\n", "Alpha"},        {"ALPHA\r\n", "Alpha"},  // looked up without regard to case
      {"beta\r\n", "beta"},                                   // the exact spelling wins over "Beta"
      {"Beta\r\nAlpha\r\n", "Beta"},                          // only the first line counts
      {"Alpha \r\n", std::nullopt},  // read unchanged: the blank stays part of the name
      {"Gamma\r\n", std::nullopt},   {"", std::nullopt},
      {nullptr, std::nullopt},       {"notes.txt\r\n", std::nullopt},  // files are not sets
  };
  // Each case gets a fresh store holding three plain folders, a file, a symlink and a folder whose
  // name holds a backslash. Only the three plain folders count as sets.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set_dta ? c.set_dta : "<no set.dta>");
    SavesWorld world;
    for (const char* name : {"Alpha", "Beta", "beta"}) {
      stdfs::create_directories(world.kovra + "/SAVES/" + name);
    }
    fixture::WriteFile(world.kovra + "/SAVES/notes.txt", "a file among the sets");
    stdfs::create_directory_symlink(world.kovra + "/SAVES/Alpha", world.kovra + "/SAVES/link");
    stdfs::create_directories(world.kovra + "/SAVES/x\\y");  // Kovra would read it as a path
    stdfs::remove(world.kovra + "/set.dta");
    if (c.set_dta) fixture::WriteFile(world.kovra + "/set.dta", c.set_dta);
    world.Save("save_1", "in the game");
    WorldContext env(world);
    FakeSetBox box;
    SaveSets sets(env.ctx);
    sets.set_view(&box);

    sets.ReSetSaveSetBox();

    // Mirrors the filter in ListSets: folders that are not links, minus the backslash name, which
    // IsPlainSetName rejects.
    Names listed;  // folders only, in the order the disk lists them
    for (const auto& entry : stdfs::directory_iterator(world.kovra + "/SAVES")) {
      std::string name = entry.path().filename().string();
      if (entry.is_directory() && !entry.is_symlink() && name != "x\\y") {
        listed.push_back(name);
      }
    }
    EXPECT_EQ(box.sets, listed);
    ASSERT_EQ(box.selected.has_value(), c.selected.has_value());
    if (c.selected) {
      EXPECT_EQ(box.sets[*box.selected], *c.selected);
    }
    // ReSetSaveSetBox leaves ready_ true. The slot still in the game and A's empty folder show
    // that filling the box moved nothing.
    EXPECT_TRUE(sets.SetBoxReady());
    EXPECT_EQ(world.SaveName("save_1"), "in the game");
    EXPECT_EQ(world.Listing("KOVRA/SAVES/Alpha"), Names{});
  }
}

TEST(GameChange, SwitchesSetsBothWays) {
  TwoSets world;
  WorldContext env(world);
  // The log is opened so that the final check can see that each entry point logs its call.
  env.log.Open(world.dir / "kovra.log");
  FakeSetBox box;
  SaveSets sets(env.ctx);
  sets.set_view(&box);
  sets.ReSetSaveSetBox();

  sets.GameChange("B");

  EXPECT_EQ(world.SetFile(), "B\r\n");
  EXPECT_EQ(sets.CurrentSaveSet(), "B");
  EXPECT_EQ(world.Slots(""), (Names{"current", "save_0", "save_3"}));
  // B had no "current", so MakeCurrentSlot made an empty one after B's slots came in.
  EXPECT_EQ(world.Listing("current"), Names{});  // B had none: made empty
  EXPECT_EQ(world.SaveName("save_0"), "B zero");
  EXPECT_EQ(world.SaveName("save_3"), "B three");
  EXPECT_EQ(world.Listing("KOVRA/SAVES/A"), (Names{"current", "save_0", "save_7"}));
  EXPECT_EQ(world.SaveName("KOVRA/SAVES/A/current"), "A current");
  EXPECT_EQ(world.Listing("KOVRA/SAVES/B"), Names{});

  sets.GameChange("A");

  EXPECT_EQ(world.SetFile(), "A\r\n");
  EXPECT_EQ(world.SaveName("current"), "A current");
  EXPECT_EQ(world.SaveName("save_7"), "A seven");
  EXPECT_EQ(world.Listing("KOVRA/SAVES/B"), (Names{"current", "save_0", "save_3"}));
  EXPECT_EQ(world.SaveName("KOVRA/SAVES/B/save_3"), "B three");
  EXPECT_TRUE(world.boxes.shown.empty());
  env.log.Close();
  EXPECT_EQ(ReadDiskFile(world.dir / "kovra.log"),
            "##Call: ReSetSaveSetBox\r\n##Call: GameChange\r\n##Call: GameChange\r\n");
}

// ready_ stays false until ReSetSaveSetBox runs, so the first GameChange returns at once. Picking
// A afterwards takes the name == current_ path of SwitchTo, which only brings in A's parked slots,
// and there are none.
TEST(GameChange, DoesNothingWhileTheBoxIsFilledOrForTheSetInUse) {
  TwoSets world;
  WorldContext env(world);
  SaveSets sets(env.ctx);

  sets.GameChange("B");  // the box was never filled: not ready
  world.ExpectUntouched();

  sets.ReSetSaveSetBox();
  sets.GameChange("A");
  world.ExpectUntouched();
}

// Each value makes OutgoingSet fall back to the default set. "..", "." and the path forms fail
// IsPlainSetName. For example, SetFolder("..") would be SAVES\.., the program folder itself, which
// the check on Slots("KOVRA") guards against.
TEST(GameChange, WithNoUsableSetInUseParksTheGamesSlotsUnderTheDefaultSet) {
  // What set.dta holds; none of it may park slots in SAVES itself or outside it.
  for (const char* set_dta : {static_cast<const char*>(nullptr), "", "\r\n", "..\r\n", ".\r\n",
                              "../outside\r\n", "a\\b\r\n"}) {
    SCOPED_TRACE(set_dta ? set_dta : "<no set.dta>");
    TwoSets world;
    stdfs::remove(world.kovra + "/set.dta");
    if (set_dta) fixture::WriteFile(world.kovra + "/set.dta", set_dta);
    WorldContext env(world);
    SaveSets sets(env.ctx);
    sets.ReSetSaveSetBox();

    sets.GameChange("B");

    EXPECT_EQ(world.Listing("KOVRA/SAVES/Default savegameset"),
              (Names{"current", "save_0", "save_7"}));
    EXPECT_EQ(world.SaveName("save_0"), "B zero");
    EXPECT_EQ(world.SetFile(), "B\r\n");
    EXPECT_EQ(world.Listing("KOVRA/SAVES"), (Names{"A", "B", "Default savegameset"}));
    EXPECT_EQ(world.Slots("KOVRA"), Names{});
    EXPECT_FALSE(DiskExists(world.game + "/outside"));
  }
}

// Both the game and the default set's folder hold slots, so OutgoingSet searches for a free name.
// It tries "(2)", which exists, then "(3)", which does not, and uses "(3)". Switching to the
// default set then brings in its save_9, and MakeCurrentSlot adds an empty "current".
TEST(GameChange, WithNoSetInUseKeepsTheDefaultSetsOwnSavegamesApart) {
  TwoSets world;
  fixture::WriteFile(world.kovra + "/set.dta", "");
  world.Save("KOVRA/SAVES/Default savegameset/save_9", "default nine");
  stdfs::create_directories(world.kovra + "/SAVES/Default savegameset (2)");  // name taken
  WorldContext env(world);
  SaveSets sets(env.ctx);
  sets.ReSetSaveSetBox();

  sets.GameChange("Default savegameset");

  EXPECT_EQ(world.Listing("KOVRA/SAVES/Default savegameset (3)"),
            (Names{"current", "save_0", "save_7"}));
  EXPECT_EQ(world.Slots(""), (Names{"current", "save_9"}));
  EXPECT_EQ(world.SaveName("save_9"), "default nine");
  EXPECT_EQ(world.Listing("KOVRA/SAVES/Default savegameset"), Names{});
  ASSERT_FALSE(world.screen.lines.empty());
  EXPECT_NE(world.screen.lines.back().find("Default savegameset (3)"), std::string::npos);
}

// Switch calls MakeDirs on the folder of the outgoing set before parking, so the removed SAVES/A
// is made again.
TEST(GameChange, MakesTheMissingFolderOfTheSetInUseBeforeParking) {
  TwoSets world;
  stdfs::remove_all(world.kovra + "/SAVES/A");
  WorldContext env(world);
  SaveSets sets(env.ctx);
  sets.ReSetSaveSetBox();

  sets.GameChange("B");

  EXPECT_EQ(world.Listing("KOVRA/SAVES/A"), (Names{"current", "save_0", "save_7"}));
  EXPECT_EQ(world.SaveName("save_3"), "B three");
  EXPECT_EQ(world.SetFile(), "B\r\n");
}

// Slots are moved in kSaveSlots order, "current" first. So current and save_0 are parked before
// save_7 hits A's stale save_7. MoveBack returns those two, nothing is stuck and current_ is still
// A, so the warning says no savegame was moved.
TEST(GameChange, RefusesASwitchThatWouldMixSavegamesOfTwoSets) {
  TwoSets world;
  world.Save("KOVRA/SAVES/A/save_7", "stale seven");  // parking save_7 would fail
  WorldContext env(world);
  FakeSetBox box;
  SaveSets sets(env.ctx);
  sets.set_view(&box);
  sets.ReSetSaveSetBox();

  sets.GameChange("B");

  EXPECT_EQ(world.SetFile(), "A\r\n");
  EXPECT_EQ(sets.CurrentSaveSet(), "A");
  EXPECT_EQ(world.Slots(""), (Names{"current", "save_0", "save_7"}));
  EXPECT_EQ(world.SaveName("save_7"), "A seven");
  EXPECT_EQ(world.Listing("KOVRA/SAVES/A"), Names{"save_7"});
  EXPECT_EQ(world.Listing("KOVRA/SAVES/B"), (Names{"save_0", "save_3"}));
  ASSERT_EQ(world.boxes.shown.size(), 1u);
  EXPECT_EQ(world.boxes.shown[0].kind, "warning");
  EXPECT_NE(world.boxes.shown[0].text.find("No savegame was moved."), std::string::npos);
  // One show comes from ReSetSaveSetBox and one from the ShowBox call inside ReportFailedSwitch.
  EXPECT_EQ(box.shows, 2);  // the box shows the set in use again
  ASSERT_TRUE(box.selected);
  EXPECT_EQ(box.sets[*box.selected], "A");
}

// Parking A's three slots takes MoveFile calls 1 to 3, so call 4 is B's save_0 coming in and call
// 5 is save_3. When call 5 fails, save_0 goes back to B first, then set.dta is set back to A, then
// A's slots return.
TEST(GameChange, PutsEverythingBackWhenAStepFails) {
  struct Case {
    const char* what;
    FsOp op;
    int nth;  // calls counted from the switch
  };
  const Case cases[] = {
      {"set.dta cannot be written", FsOp::kWriteFile, 1},
      {"the first slot of B cannot come in", FsOp::kMoveFile, 4},
      {"the second slot of B cannot come in", FsOp::kMoveFile, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwoSets world;
    FaultyFileSystem faulty(world.disk);
    WorldContext env(world, faulty);
    SaveSets sets(env.ctx);
    sets.ReSetSaveSetBox();
    faulty.FailCall(c.op, c.nth);

    sets.GameChange("B");

    world.ExpectUntouched();
    EXPECT_EQ(sets.CurrentSaveSet(), "A");
    ASSERT_EQ(world.boxes.shown.size(), 1u);
    EXPECT_EQ(world.boxes.shown[0].kind, "warning");
  }
}

// MoveSaveFolders tests with Exists, not DirExists, so a file under a slot name moves with its
// set. MakeCurrentSlot then finds no folder named "current" in the game, and the file B brought in
// is still read back afterwards.
TEST(GameChange, MovesSlotEntriesThatAreFilesWithTheirSet) {
  TwoSets world;
  fixture::WriteFile(world.game + "/save_2", "a file where a slot folder belongs");
  fixture::WriteFile(world.kovra + "/SAVES/B/current", "B's odd current");
  WorldContext env(world);
  SaveSets sets(env.ctx);
  sets.ReSetSaveSetBox();

  sets.GameChange("B");
  EXPECT_EQ(ReadDiskFile(world.kovra + "/SAVES/A/save_2"), "a file where a slot folder belongs");
  EXPECT_EQ(ReadDiskFile(world.game + "/current"), "B's odd current");

  sets.GameChange("A");
  EXPECT_EQ(ReadDiskFile(world.game + "/save_2"), "a file where a slot folder belongs");
  EXPECT_EQ(ReadDiskFile(world.kovra + "/SAVES/B/current"), "B's odd current");
  EXPECT_EQ(world.SaveName("current"), "A current");
}

}  // namespace
}  // namespace kovra
