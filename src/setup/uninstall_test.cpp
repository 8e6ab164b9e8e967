/*
 * Tests the uninstall and cleanup commands against a real temporary game folder that the fixture
 * puts in a used state. The default set's savegames are parked while "Second set" is in use, one
 * mod is active with a backup of the file it replaced, and user files were added after setup. The
 * hooks act on that disk directly and append to `calls`, so each test can check both the order of
 * the steps and what is left on disk. One parameterised test covers all sixteen combinations of
 * the four uninstall choices. The other tests cover cancelling, refusal when there is no
 * inventory, edge cases in bringing savegames back, the cleanup questions and a trash that refuses
 * files.
 */
#include "setup/uninstall.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixture/game_fixture.h"
#include "platform/text_file.h"
#include "setup/setup_test_fakes.h"
#include "support/fake_main_view.h"
#include "support/program_fixture.h"

namespace kovra {
namespace {

using testing::FakeMainView;

namespace stdfs = std::filesystem;
using testing::DiskExists;
using testing::ReadDiskFile;
using testing::WriteDiskFile;

// A game folder prepared by Kovra and used for a while: the default set's savegames parked
// because "Second set" is in use, the mod "mymod" active (it replaced obj/obj0.bin and added
// obj/mymod.bin), "othermod" registered, and files added since setup.
class UninstallTest : public testing::ProgramTest {
 protected:
  // The inventory is written and loaded before the savegames move and before the mods and user
  // files appear, so every file written later in this constructor counts as added since setup.
  UninstallTest() {
    for (const char* file : {"unrar.so", "mod.ico", "FAQ.html", "help.html", "ss2mod.html",
                             "trouble.html", "mm.ico", "MODS/mod.ini.template", "kovra"}) {
      WriteDiskFile(InProgram(file), std::string("dist ") + file);
    }
    WriteInventory(ctx);
    inventory.LoadOriginals(ctx);

    // The game's current and save_0 slots move into the default set's folder, and "Second set"
    // campaigns take their place, so the game folder holds the set in use.
    stdfs::create_directories(InProgram("SAVES/Second set"));
    for (const char* slot : {"current", "save_0"}) {
      stdfs::rename(InGame(slot), InProgram(std::string("SAVES/Default savegameset/") + slot));
      WriteDiskFile(InGame(std::string(slot) + "/campaign"), fixture::CampaignBytes("Second"));
    }
    // set.dta names the set in use; the current_save_set hook below reads its first line.
    WriteDiskFile(InProgram("set.dta"), "Second set\r\n");

    // Activation is done by hand: the game's obj0.bin is renamed to the .kovrabak backup, and the
    // mod's copies are written over and beside it.
    fixture::MakeMod(program(), "mymod", {{"obj/obj0.bin", "mod's obj0"}, {"obj/mymod.bin", "m"}});
    fixture::MakeMod(program(), "othermod", {{"obj/other.bin", "o"}});
    stdfs::rename(InGame("obj/obj0.bin"), InGame("obj/obj0.bin.kovrabak"));
    WriteDiskFile(InGame("obj/obj0.bin"), "mod's obj0");
    WriteDiskFile(InGame("obj/mymod.bin"), "m");
    WriteDiskFile(InProgram("activemod.dta"), "mymod\r\n");
    // LoadMods runs only after the MODS folders and activemod.dta exist, so the catalogue sees
    // mymod as active and othermod as registered.
    catalogue.LoadMods();

    WriteDiskFile(InGame("obj/added by user.bin"), "added");
    WriteDiskFile(InGame("newfolder/deep/x.txt"), "added");
    // A folder named KOVRA below a subfolder of the game; every test that checks it expects it to
    // be left untouched, even with clean-up.
    WriteDiskFile(InGame("Sub/KOVRA/y.txt"), "never entered");
    // A slot created after setup; the tests expect it to be parked with the set in use rather than
    // trashed or left in the game.
    WriteDiskFile(InGame("save_7/campaign"), fixture::CampaignBytes("After setup"));

    // Undoes the manual activation exactly: it removes the mod's files, puts the backup back and
    // clears both the record and activemod.dta, so the assertions on obj0.bin hold.
    hooks.deactivate_mod = [this](ModRecord& record) {
      calls.push_back("deactivate " + record.name);
      stdfs::remove(InGame("obj/mymod.bin"));
      stdfs::remove(InGame("obj/obj0.bin"));
      stdfs::rename(InGame("obj/obj0.bin.kovrabak"), InGame("obj/obj0.bin"));
      record.active = false;
      WriteDiskFile(InProgram("activemod.dta"), "");
    };
    hooks.delete_all = testing::DeleteAllBelowKovra(fs);
    // If set.dta cannot be read, the fallback is a single empty line, so at(0) never throws and
    // the uninstaller is told there is no set in use.
    hooks.current_save_set = [this] {
      return ReadLines(fs, InProgram("set.dta")).value_or(std::vector<std::string>{""}).at(0);
    };
    hooks.free_rar_module = [this] { calls.push_back("free rar"); };
    hooks.hide_main_window = [this] { calls.push_back("hide main"); };
    // Records which question was confirmed and returns `confirm`, so a test can refuse the final
    // confirmation after a "Yes".
    hooks.confirm_all_deactivated = [this](const std::string& what) {
      calls.push_back("confirm " + what);
      return confirm;
    };
  }

  /// Every file that was in the game folder at setup is still there, or parked with the
  /// default savegame set while another set is in use.
  void ExpectNothingOriginalLost() {
    // Reads the copy made by SaveInventoryCopy, because the uninstall deletes files.dta itself.
    std::vector<std::string> lines = ReadLines(fs, InProgram("files.dta.saved")).value();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
      std::string path = line;
      // Inventory lines may use backslashes, so they are turned into slashes before the disk is
      // checked.
      for (char& c : path) c = c == '\\' ? '/' : c;
      // A file counts as kept if it is in the game, or parked under the default set's folder while
      // another set is in use.
      EXPECT_TRUE(DiskExists(InGame(path)) ||
                  DiskExists(InProgram("SAVES/Default savegameset/" + path)))
          << path;
    }
  }
  // Must run before the Uninstaller acts; otherwise files.dta may already be gone.
  void SaveInventoryCopy() { stdfs::copy(InProgram("files.dta"), InProgram("files.dta.saved")); }

  Uninstaller MakeUninstaller(Trash& trash) {
    return Uninstaller(ctx, view, catalogue, inventory, trash, hooks);
  }

  FakeMainView view;
  Catalogue catalogue{ctx};
  Inventory inventory;
  InstallationHooks hooks;
  testing::ScriptedUninstallDialog dialog;
  // The trash lives under dir/data, so the tests find trashed files in dir/data/Trash/files.
  FreedesktopTrash trash{dir / "data"};
  std::vector<std::string> calls;
  bool confirm = true;
};

class UninstallOptions : public UninstallTest, public ::testing::WithParamInterface<int> {};

TEST_P(UninstallOptions, LeaveTheGameFolderAsChosen) {
  // Each bit of the parameter sets one flag in field order; for example, 6 (binary 0110) sets the
  // second and third fields and clears the others.
  UninstallChoice choice{(GetParam() & 1) != 0, (GetParam() & 2) != 0, (GetParam() & 4) != 0,
                         (GetParam() & 8) != 0};
  dialog.options = choice;
  SaveInventoryCopy();
  Uninstaller uninstaller = MakeUninstaller(trash);
  ASSERT_EQ(uninstaller.Uninstall1Click(dialog), UninstallResult::kUninstalled);
  EXPECT_TRUE(uninstaller.uninstalled());
  // The main window is hidden before the rar module is freed, and that happens before the active
  // mod is deactivated; othermod was never active, so it is not deactivated.
  EXPECT_EQ(calls, (std::vector<std::string>{"hide main", "free rar", "deactivate mymod"}));
  EXPECT_FALSE(view.enabled);
  EXPECT_TRUE(dialog.hidden);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "information");
  EXPECT_EQ(boxes.shown[0].text, "Uninstall complete.");

  // Kovra's own files are gone; the executable waits for the exit step.
  for (const char* file :
       {"unrar.so", "kovra.ini", "activemod.dta", "set.dta", "files.dta", "mod.ico", "FAQ.html",
        "help.html", "ss2mod.html", "trouble.html", "mm.ico", "MODS/mod.ini.template"}) {
    EXPECT_FALSE(DiskExists(InProgram(file))) << file;
  }
  // The executable is the only program file still present after Uninstall1Click.
  EXPECT_TRUE(DiskExists(InProgram("kovra")));

  // The mod is out of the game, and the default set's savegames are back in it.
  EXPECT_EQ(ReadDiskFile(InGame("obj/obj0.bin")), "original obj 0\n");
  EXPECT_FALSE(DiskExists(InGame("obj/mymod.bin")));
  EXPECT_EQ(ReadDiskFile(InGame("current/campaign")), fixture::CampaignBytes("Save 1"));

  // A delete_everything choice implies both deleting the sets and deleting the mods.
  bool sets = choice.delete_everything || choice.delete_sets;
  bool mods = choice.delete_everything || choice.delete_mods;
  EXPECT_EQ(DiskExists(InProgram("SAVES")), !sets);
  if (!sets) {
    EXPECT_EQ(ReadDiskFile(InProgram("SAVES/Second set/current/campaign")),
              fixture::CampaignBytes("Second"));
    EXPECT_TRUE(DiskExists(InProgram("SAVES/Second set/save_7/campaign")));
  }
  // save_7 was created after setup and belongs to the set in use, so it goes with that set rather
  // than staying in the game or going to the trash.
  EXPECT_FALSE(DiskExists(InGame("save_7")));  // parked with the set in use
  EXPECT_EQ(DiskExists(InProgram("MODS")), !mods);
  if (!mods) {
    EXPECT_TRUE(DiskExists(InProgram("MODS/mymod/MOD/obj/mymod.bin")));
    // Even when the mods are kept, their files.dta records are removed.
    EXPECT_FALSE(DiskExists(InProgram("MODS/mymod/files.dta")));
    EXPECT_FALSE(DiskExists(InProgram("MODS/othermod/files.dta")));
  }

  EXPECT_EQ(ReadDiskFile(InGame("Sub/KOVRA/y.txt")), "never entered");
  if (choice.clean_up) {
    EXPECT_FALSE(DiskExists(InGame("obj/added by user.bin")));
    EXPECT_FALSE(DiskExists(InGame("newfolder")));
    // Trashed files keep only their own name, so newfolder/deep/x.txt lands as Trash/files/x.txt.
    EXPECT_EQ(ReadDiskFile(dir / "data/Trash/files/added by user.bin"), "added");
    EXPECT_EQ(ReadDiskFile(dir / "data/Trash/files/x.txt"), "added");
    EXPECT_FALSE(DiskExists(dir / "data/Trash/files/campaign"));  // parked with its set
  } else {
    EXPECT_TRUE(DiskExists(InGame("obj/added by user.bin")));
    // Without clean-up the trash folder is never even created.
    EXPECT_FALSE(DiskExists(dir / "data/Trash"));
  }
  ExpectNothingOriginalLost();
}

INSTANTIATE_TEST_SUITE_P(EveryCombination, UninstallOptions, ::testing::Range(0, 16));

// Both calls return kCancelled and the dialog is shown each time; no hook runs and the main view
// stays enabled.
TEST_F(UninstallTest, CancelChangesNothingAndAsksAgainNextTime) {
  dialog.accept = false;
  Uninstaller uninstaller = MakeUninstaller(trash);
  EXPECT_EQ(uninstaller.Uninstall1Click(dialog), UninstallResult::kCancelled);
  EXPECT_EQ(uninstaller.Uninstall1Click(dialog), UninstallResult::kCancelled);
  EXPECT_EQ(dialog.shows, 2);
  EXPECT_TRUE(view.enabled);
  EXPECT_FALSE(uninstaller.uninstalled());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(DiskExists(InProgram("kovra.ini")));
  // Either item may be mymod, because the catalogue's order is not fixed by this test; all that
  // matters is that one of them is still active.
  EXPECT_TRUE(catalogue.items()[0].record->active || catalogue.items()[1].record->active);
}

TEST_F(UninstallTest, CleanUpWithoutAnInventoryIsRefusedBeforeAnythingHappens) {
  // Without files.dta the reloaded inventory holds nothing, so the uninstaller refuses before any
  // hook, box or file change, apart from the single error box.
  stdfs::remove(InProgram("files.dta"));
  inventory.LoadOriginals(ctx);
  dialog.options.clean_up = true;
  Uninstaller uninstaller = MakeUninstaller(trash);
  EXPECT_EQ(uninstaller.Uninstall1Click(dialog), UninstallResult::kRefused);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(boxes.shown[0].text, kCleanupRefused);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(view.enabled);
  EXPECT_TRUE(DiskExists(InProgram("kovra.ini")));
  EXPECT_TRUE(DiskExists(InGame("obj/added by user.bin")));
}

// The set in use cannot be parked because its save_3 collides with one already in its set folder.
// So the game keeps "Second 3", the default set's save_3 stays parked, and a warning comes before
// the completion box.
TEST_F(UninstallTest, DefaultSetThatCannotComeBackWholeIsKept) {
  // The game holds a save_3 of the set in use that cannot be parked (its set folder holds a
  // save_3 already), so the default set's save_3 cannot come in.
  WriteDiskFile(InProgram("SAVES/Second set/save_3/campaign"), fixture::CampaignBytes("Old 3"));
  WriteDiskFile(InGame("save_3/campaign"), fixture::CampaignBytes("Second 3"));
  WriteDiskFile(InProgram("SAVES/Default savegameset/save_3/campaign"),
                fixture::CampaignBytes("Default 3"));
  // An unrelated set, to check that delete_everything still removes other sets despite the
  // conflict.
  stdfs::create_directories(InProgram("SAVES/Third set/save_1"));
  dialog.options.delete_everything = true;
  Uninstaller uninstaller = MakeUninstaller(trash);
  ASSERT_EQ(uninstaller.Uninstall1Click(dialog), UninstallResult::kUninstalled);
  EXPECT_EQ(ReadDiskFile(InProgram("SAVES/Default savegameset/save_3/campaign")),
            fixture::CampaignBytes("Default 3"));
  EXPECT_EQ(ReadDiskFile(InGame("save_3/campaign")), fixture::CampaignBytes("Second 3"));
  EXPECT_FALSE(DiskExists(InProgram("SAVES/Third set")));
  EXPECT_EQ(boxes.shown.at(0).kind, "warning");
  EXPECT_EQ(boxes.shown.at(1).text, "Uninstall complete.");
}

TEST_F(UninstallTest, MissingFolderOfTheSetInUseIsMadeToParkItsSavegames) {
  // The uninstall must recreate the set's folder to park the game's savegames before the default
  // set's savegames can come back.
  stdfs::remove_all(InProgram("SAVES/Second set"));
  Uninstaller uninstaller = MakeUninstaller(trash);
  ASSERT_EQ(uninstaller.Uninstall1Click(dialog), UninstallResult::kUninstalled);
  EXPECT_EQ(ReadDiskFile(InProgram("SAVES/Second set/current/campaign")),
            fixture::CampaignBytes("Second"));
  EXPECT_TRUE(DiskExists(InGame("current/campaign")));  // the default set's, back in the game
  EXPECT_FALSE(DiskExists(InProgram("SAVES/Default savegameset/current")));
}

TEST_F(UninstallTest, WithoutASetInUseTheGameKeepsItsSavegames) {
  // With no set in use, the game's own savegames stay in place and the default set's parked copy
  // remains in SAVES.
  stdfs::remove(InProgram("set.dta"));
  Uninstaller uninstaller = MakeUninstaller(trash);
  ASSERT_EQ(uninstaller.Uninstall1Click(dialog), UninstallResult::kUninstalled);
  EXPECT_EQ(ReadDiskFile(InGame("current/campaign")), fixture::CampaignBytes("Second"));
  EXPECT_FALSE(DiskExists(InProgram("SAVES/current")));
  EXPECT_TRUE(DiskExists(InProgram("SAVES/Default savegameset/current/campaign")));
}

TEST_F(UninstallTest, CleanupAsksTwiceThenTrashesWhatWasAdded) {
  SaveInventoryCopy();
  Uninstaller uninstaller = MakeUninstaller(trash);
  // No answer is queued, so the fake AskYesNo returns false and nothing beyond the first box
  // happens.
  uninstaller.Cleanup1Click();  // "No" to the first question
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "yes-no");
  EXPECT_EQ(boxes.shown[0].caption, "Cleanup?");
  EXPECT_EQ(boxes.shown[0].text,
            "This will delete ALL files in ss2 directory that were not present\r\rwhen you "
            "first run kovra.\r\rAre you sure?");
  EXPECT_TRUE(calls.empty());

  // "Yes" to the box, but the hook's confirmation is refused, so no file is touched.
  confirm = false;
  boxes.answers = {Answer::kYes};
  uninstaller.Cleanup1Click();
  EXPECT_EQ(calls, std::vector<std::string>{"confirm cleanup?"});
  EXPECT_TRUE(DiskExists(InGame("obj/added by user.bin")));

  confirm = true;
  boxes.answers = {Answer::kYes};
  uninstaller.Cleanup1Click();
  EXPECT_EQ(screen.lines.at(0), "Cleanup complete.");
  // The main view is disabled once and enabled once around the cleanup.
  EXPECT_EQ(view.enabled_calls, (std::vector<bool>{false, true}));  // no command meanwhile
  EXPECT_FALSE(DiskExists(InGame("obj/added by user.bin")));
  EXPECT_FALSE(DiskExists(InGame("newfolder")));
  // The active mod's files were not there at setup either: they go, but the backup of the
  // game's own obj0.bin stays beside the mod's copy, for the deactivation to put back.
  EXPECT_FALSE(DiskExists(InGame("obj/mymod.bin")));
  // The backup was not in the inventory, but it is neither removed nor trashed.
  EXPECT_TRUE(DiskExists(InGame("obj/obj0.bin.kovrabak")));
  EXPECT_FALSE(DiskExists(dir / "data/Trash/files/obj0.bin.kovrabak"));
  EXPECT_TRUE(DiskExists(InProgram("kovra.ini")));
  // Cleanup leaves the current directory at the program folder.
  EXPECT_EQ(fs.CurrentDir(), program());
  EXPECT_FALSE(uninstaller.uninstalled());
  ExpectNothingOriginalLost();
}

TEST_F(UninstallTest, CleanupWithoutAnInventoryAsksNothingAndTouchesNothing) {
  // An empty files.dta acts like a missing one; the queued answers go unused because only the
  // refusal box is shown.
  WriteDiskFile(InProgram("files.dta"), "");
  inventory.LoadOriginals(ctx);
  boxes.answers = {Answer::kYes, Answer::kYes};
  MakeUninstaller(trash).Cleanup1Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, kCleanupRefused);
  EXPECT_TRUE(DiskExists(InGame("obj/added by user.bin")));
  EXPECT_FALSE(DiskExists(dir / "data/Trash"));
}

TEST_F(UninstallTest, FilesThatCannotGoToTheTrashStay) {
  // RefusingTrash rejects files; files_kept must equal the number it refused, and the screen log
  // reports that number one line below the newest entry.
  testing::RefusingTrash refusing;
  Uninstaller uninstaller = MakeUninstaller(refusing);
  boxes.answers = {Answer::kYes};
  uninstaller.Cleanup1Click();
  EXPECT_EQ(ReadDiskFile(InGame("obj/added by user.bin")), "added");
  EXPECT_EQ(ReadDiskFile(InGame("newfolder/deep/x.txt")), "added");
  EXPECT_EQ(uninstaller.files_kept(), static_cast<int>(refusing.refused.size()));
  EXPECT_EQ(screen.lines.at(1),
            "Unexpected: " + std::to_string(refusing.refused.size()) +
                " files could not go to the trash and stay in the game folder.");
}

}  // namespace
}  // namespace kovra
