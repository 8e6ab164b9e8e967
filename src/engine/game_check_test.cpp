/*
 * Tests CheckGameFolder on a small game folder with three mods. A clean folder stays clean while
 * mods go in and out, and each kind of damage gives exactly its one problem. Mod-file problems
 * keep the list order, and a file placed by two active mods may hold either copy. Check reloads
 * files.dta and formats each problem as "kind path: detail", so expectations compare whole lines.
 */
#include "engine/game_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/engine_test_world.h"

namespace kovra {
namespace {

using fixture::MakeMod;
using testing::EngineTest;
using testing::WriteDiskFile;

// Three of the slots, enough to cover save_0, which the first test deletes.
const std::vector<std::string> kSlots = {"current", "save_0", "save_1"};

class GameCheckTest : public EngineTest {
 protected:
  GameCheckTest() {
    // Replacer replaces the original obj/obj0.bin and adds obj/added.bin; Other only adds a file;
    // Cfg carries one user.cfg line and no files.
    MakeMod(InProgram(""), "Replacer", {{"obj/obj0.bin", "replaced"}, {"obj/added.bin", "added"}});
    MakeMod(InProgram(""), "Other", {{"mesh/other.bin", "other"}});
    MakeMod(InProgram(""), "Cfg", {}, "[user.cfg]\r\ngamma 1.4\r\n");
    // The records are then found by lowercase names, which is why the expected details say
    // replacer, other and cfg.
    catalogue.LoadMods();
  }
  void ActivateAll() {
    for (const char* name : {"replacer", "other", "cfg"}) engine.Activate(&Mod(name));
  }
  // As `kovra --verify` does: files.dta as it is on disk now, then the check.
  std::vector<std::string> Check() {
    // Reloaded on each call because one case deletes files.dta and the mending restores it.
    inventory.LoadOriginals(ctx);
    std::vector<std::string> found;
    for (const GameProblem& p : CheckGameFolder(ctx, catalogue, inventory, kSlots)) {
      found.push_back(p.kind + " " + p.path + ": " + p.detail);
    }
    return found;
  }
};

TEST_F(GameCheckTest, FindsNothingWhileModsGoInAndOut) {
  EXPECT_EQ(Check(), std::vector<std::string>{});
  ActivateAll();
  // A backup exists, so the clean result covers a replaced original too.
  ASSERT_TRUE(GameHas("obj/obj0.bin.kovrabak"));
  EXPECT_EQ(Check(), std::vector<std::string>{});
  // Savegame slots come and go with set switches; their files are not looked for.
  std::filesystem::remove_all(InGame("save_0"));
  // Deactivating after a slot is gone must bring no problem either.
  for (const char* name : {"replacer", "other", "cfg"}) engine.Deactivate(&Mod(name));
  EXPECT_EQ(Check(), std::vector<std::string>{});
}

TEST_F(GameCheckTest, ListsEachKindOfDamage) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string found;
  };
  const std::vector<Case> cases = {
      {"an original removed", [&] { std::filesystem::remove(InGame("book/book1.bin")); },
       "missing_original book/book1.bin: an original game file is missing"},
      {"the backup of a replaced original removed",
       [&] { std::filesystem::remove(InGame("obj/obj0.bin.kovrabak")); },
       "missing_original obj/obj0.bin: an original game file replaced by the active mod "
       "replacer has no backup"},
      {"a mod file changed", [&] { WriteDiskFile(InGame("obj/added.bin"), "edited"); },
       "changed_mod_file obj/added.bin: differs from the copy of the active mod replacer"},
      {"a mod file removed", [&] { std::filesystem::remove(InGame("mesh/other.bin")); },
       "missing_mod_file mesh/other.bin: a file of the active mod other is not in the game "
       "folder"},
      {"a stray backup", [&] { WriteDiskFile(InGame("snd/snd0.bin.KovraBak"), "old"); },
       "stray_backup snd/snd0.bin.KovraBak: a backup of snd/snd0.bin, but no active mod places "
       "that file"},
      {"a record of a mod that is gone",
       [&] { WriteDiskFile(InProgram("activemod.dta"), "replacer\r\nother\r\ncfg\r\nGone\r\n"); },
       "missing_mod KOVRA/MODS/Gone: activemod.dta names the mod Gone, which is not in MODS"},
      {"a configuration line taken out",
       [&] { WriteDiskFile(InGame("user.cfg"), "sfx_vol 10\r\n"); },
       "missing_cfg_line user.cfg: the line \"gamma 1.4\" of the active mod cfg is missing"},
      {"no inventory", [&] { std::filesystem::remove(InProgram("files.dta")); },
       "no_inventory KOVRA/files.dta: the list of the game's original files is missing or "
       "empty, so they cannot be checked"},
  };
  // With all three active, there are backups, placed files and a cfg line to damage.
  ActivateAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Everything a case can touch is saved before the damage.
    const std::map<std::string, std::string> before = GameFiles();
    const std::string active = ActiveMods();
    const std::string inventory = testing::ReadDiskFile(InProgram("files.dta"));
    c.damage();
    EXPECT_EQ(Check(), std::vector<std::string>{c.found});
    // Mended again for the next case.
    for (const auto& [path, bytes] : GameFiles()) {
      // Files a case added, such as the stray backup, are removed.
      if (!before.count(path)) std::filesystem::remove(InGame(path));
    }
    for (const auto& [path, bytes] : before) WriteDiskFile(InGame(path), bytes);
    WriteDiskFile(InProgram("activemod.dta"), active);
    WriteDiskFile(InProgram("files.dta"), inventory);
    // ASSERT stops the loop if mending fails, so one case's damage cannot show up in the next.
    ASSERT_EQ(Check(), std::vector<std::string>{});
  }
}

TEST_F(GameCheckTest, ModFilesComeInTheOrderOfTheListAndOfEachModsFiles) {
  // Not sorted by path: obj0.bin comes before added.bin in the mod's list of files.
  ActivateAll();
  // Its backup stays, so obj0.bin gives missing_mod_file but no missing_original.
  std::filesystem::remove(InGame("obj/obj0.bin"));
  WriteDiskFile(InGame("obj/added.bin"), "edited");
  std::filesystem::remove(InGame("mesh/other.bin"));
  // other's file comes first, so the catalogue holds other before replacer; within replacer,
  // obj0.bin precedes added.bin as in its file list.
  EXPECT_EQ(Check(), (std::vector<std::string>{
                         "missing_mod_file mesh/other.bin: a file of the active mod other is not "
                         "in the game folder",
                         "missing_mod_file obj/obj0.bin: a file of the active mod replacer is "
                         "not in the game folder",
                         "changed_mod_file obj/added.bin: differs from the copy of the active "
                         "mod replacer"}));
}

TEST_F(GameCheckTest, AFileOfSeveralActiveModsMayHoldEitherCopy) {
  // Spelled in other letter case than the first mod's (one folder: two folders differing only
  // in case would be one on the game's own file system).
  MakeMod(InProgram(""), "Rival", {{"obj/Obj0.BIN", "rival"}, {"obj/added.bin", "rival added"}});
  // Reloaded so that rival is in the catalogue.
  catalogue.LoadMods();
  ActivateAll();
  warning.answer = true;
  // Activated last, so rival's copies stand in the game folder.
  engine.Activate(&Mod("rival"));
  ASSERT_EQ(Game("obj/added.bin"), "rival added");
  // The first mod's copy of added.bin needs no backup: it comes back from that mod's folder.
  ASSERT_FALSE(GameHas("obj/added.bin.kovrabak"));
  EXPECT_EQ(Check(), std::vector<std::string>{});
  // Matches neither copy; the folded key joins Obj0.BIN with obj0.bin, so one problem names both
  // mods.
  WriteDiskFile(InGame("obj/obj0.bin"), "neither");
  EXPECT_EQ(Check(), std::vector<std::string>{
                         "changed_mod_file obj/obj0.bin: differs from the copies of the active "
                         "mods replacer, rival"});
}

}  // namespace
}  // namespace kovra
