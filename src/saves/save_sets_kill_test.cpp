// Savegame set switches killed at any file operation: the next start finishes the switch, and
// every savegame is there exactly once, where its set says, with nothing left for the player
// to fix by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/faulty_file_system.h"
#include "saves/save_sets.h"
#include "saves/saves_test_support.h"
#include "saves/switch_record.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::SavesWorld;
using testing::WorldContext;
namespace stdfs = std::filesystem;

// Sets A (in use: 10 slots in the game folder), B (parked: 16 slots) and C (parked, empty).
struct ThreeSets : SavesWorld {
  ThreeSets() {
    fixture::WriteFile(kovra + "/set.dta", "A\r\n");
    stdfs::create_directories(kovra + "/SAVES/A");
    stdfs::create_directories(kovra + "/SAVES/C");
    for (size_t i = 0; i < 10; ++i) Save(kSaveSlots[i], "A " + kSaveSlots[i], 64);
    for (const std::string& slot : kSaveSlots) Save("KOVRA/SAVES/B/" + slot, "B " + slot, 64);
  }

  // Each savegame name found in a slot folder of the game or of a set, with where it lies.
  std::multimap<std::string, std::string> Savegames() const {
    std::multimap<std::string, std::string> found;
    std::vector<std::string> folders = {""};
    for (const char* set : {"A", "B", "C"}) folders.push_back(std::string("KOVRA/SAVES/") + set);
    for (const std::string& folder : folders) {
      for (const std::string& slot : kSaveSlots) {
        std::string path = folder.empty() ? slot : folder + "/" + slot;
        if (DiskExists(game + "/" + path + "/campaign")) found.emplace(SaveName(path), path);
      }
    }
    return found;
  }

  // Switches, and checks that the switch was made with every savegame in its place.
  void SwitchAndCheck(SaveSets& sets, const std::string& name) const {
    EXPECT_TRUE(sets.SwitchTo(name)) << name;
    ExpectEachSavegameOnceInItsPlace(name);
  }

  // Every savegame exactly once; the game folder holds exactly the set in use's, and each
  // parked set its own.
  void ExpectEachSavegameOnceInItsPlace(const std::string& in_use) const {
    std::multimap<std::string, std::string> found = Savegames();
    EXPECT_EQ(found.size(), 26u);
    for (const auto& [name, path] : found) {
      EXPECT_EQ(found.count(name), 1u) << name;
      std::string set = name.substr(0, 1);
      std::string slot = name.substr(2);
      std::string want = set == in_use ? slot : "KOVRA/SAVES/" + set + "/" + slot;
      EXPECT_EQ(path, want) << name;
      EXPECT_EQ(testing::ReadDiskFile(game + "/" + path + "/game.sav"), std::string(64, 's'));
    }
  }
};

// The player starts Kovra again (start-up reads the set box), then switches as they like.
void RestartAndSwitchAround(ThreeSets& world) {
  WorldContext env(world);
  SaveSets sets(env.ctx);
  sets.ReSetSaveSetBox();
  const std::string in_use = sets.CurrentSaveSet();
  ASSERT_TRUE(in_use == "A" || in_use == "B") << in_use;
  EXPECT_FALSE(DiskExists(world.kovra + "/" + kSwitchFile));
  world.ExpectEachSavegameOnceInItsPlace(in_use);
  world.SwitchAndCheck(sets, in_use);  // choosing the set in use again
  for (const char* name : {"C", "A", "B"}) world.SwitchAndCheck(sets, name);
  EXPECT_TRUE(world.boxes.shown.empty());
}

TEST(SetSwitchKill, KilledAtAnyOperationTheNextStartFinishesOrKeepsTheSwitch) {
  int k = 1;
  for (;; ++k) {
    SCOPED_TRACE("killed at operation " + std::to_string(k));
    ThreeSets world;
    ChildEnd end = RunInChild([&world, k] {
      FaultyFileSystem faulty(world.disk);
      WorldContext env(world, faulty);
      SaveSets sets(env.ctx);
      sets.ReSetSaveSetBox();
      faulty.KillAtOperation(k);
      sets.SwitchTo("B");
    });
    ASSERT_NE(end, ChildEnd::kFailed);
    RestartAndSwitchAround(world);
    if (end == ChildEnd::kFinished) break;
    ASSERT_LT(k, 500);
  }
  EXPECT_GT(k, 26);  // every slot's move was a point of the kill
}

// A switch cut short while parking (by an older Kovra, which kept no record): set.dta still
// names A, some of A's slots are parked, and start-up made an empty "current" in the game.
// Choosing A again brings them in; switching on at once works as well.
TEST(SetSwitchKill, ParkedSlotsOfTheSetInUseAndAnEmptyCurrentBlockNothing) {
  for (bool choose_again : {true, false}) {
    SCOPED_TRACE(choose_again ? "choosing A again first" : "switching at once");
    ThreeSets world;
    for (const char* slot : {"current", "save_0", "save_3"}) {
      stdfs::rename(world.game + "/" + slot, world.kovra + "/SAVES/A/" + slot);
    }
    stdfs::create_directories(world.game + "/current");
    WorldContext env(world);
    SaveSets sets(env.ctx);
    sets.ReSetSaveSetBox();
    if (choose_again) world.SwitchAndCheck(sets, "A");
    world.SwitchAndCheck(sets, "B");
    world.SwitchAndCheck(sets, "A");
    EXPECT_TRUE(world.boxes.shown.empty());
  }
}

// A switch left unfinished while Kovra ran on (another Kovra was killed, say) is finished
// before the next one starts.
TEST(SetSwitchKill, UnfinishedSwitchIsFinishedBeforeTheNextSwitch) {
  ThreeSets world;
  WorldContext env(world);
  SaveSets sets(env.ctx);
  sets.ReSetSaveSetBox();
  ASSERT_TRUE(WriteSwitchRecord(world.disk, {"A", "B"}));
  for (const char* slot : {"current", "save_0"}) {
    stdfs::rename(world.game + "/" + slot, world.kovra + "/SAVES/A/" + slot);
  }
  world.SwitchAndCheck(sets, "C");
  EXPECT_EQ(sets.CurrentSaveSet(), "C");
  EXPECT_EQ(world.SetFile(), "C\r\n");
  EXPECT_FALSE(DiskExists(world.kovra + "/" + kSwitchFile));
  EXPECT_EQ(world.screen.lines.back(),
            "Finishing the switch to savegameset \"B\" that was interrupted.");
}

// A record that names no usable set (a cut line, a path) is dropped with a line on screen;
// nothing moves.
TEST(SetSwitchKill, DamagedSwitchRecordIsRemovedAndNothingMoves) {
  for (const char* bytes : {"A\r\n", "A\r\n..\\..\r\n", ""}) {
    SCOPED_TRACE(bytes);
    ThreeSets world;
    fixture::WriteFile(world.kovra + "/" + kSwitchFile, bytes);
    WorldContext env(world);
    SaveSets sets(env.ctx);
    sets.ReSetSaveSetBox();
    EXPECT_EQ(sets.CurrentSaveSet(), "A");
    EXPECT_FALSE(DiskExists(world.kovra + "/" + kSwitchFile));
    world.ExpectEachSavegameOnceInItsPlace("A");
    EXPECT_EQ(world.screen.lines.front(), "Unexpected: setswitch.dta is damaged - removed.");
  }
}

}  // namespace
}  // namespace kovra
