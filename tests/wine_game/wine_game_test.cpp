// What the game, a Windows program under Wine, sees of Kovra's work: the stand-in game is
// started through Kovra's own launch path with the real wine and reports what it found.
#include <gtest/gtest.h>

#include "fixture/game_fixture.h"
#include "platform/text_file.h"
#include "program/startup.h"
#include "setup/first_run_install.h"
#include "setup/game_preparation.h"
#include "setup/setup_test_fakes.h"
#include "wine_world.h"

namespace kovra::testing {
namespace {

TEST_F(WineGameTest, AfterSetupTheGameRunsInItsFolderAndFindsItsResources) {
  // The distribution folder with its setup marker, started as a player would start it.
  TempDir outside;
  std::string dist = outside / "kovra-1.10";
  MakeDistributionFolder(KOVRA_DIST_SOURCE_DIR, dist);
  fixture::MakeGameFolder(game());
  PutStandInGame();

  kovra = std::make_unique<KovraInGame>(dist, "");
  KovraInGame& k = *kovra;
  k.fs.ChangeDir(dist);
  ScriptedSetupDialog dialog;
  // The chosen path has a trailing slash, yet folders.game is expected to equal game() without
  // one.
  dialog.chosen_path = game() + "/";
  NoTools tools;
  XdgDesktop desktop{k.fs, {outside / "data", outside / "config", outside / "Desktop"}, tools};
  InstallationHooks hooks;
  hooks.extract = UnpackZipHook;
  StartupSteps steps;
  steps.run_setup = [&] { return RunSetup(k.ctx, dialog, desktop); };
  steps.setup_kovra = [&] { SetupKOVRA(k.ctx, k.options, hooks); };
  steps.load_mods = [&] { k.catalogue.LoadMods(); };
  ASSERT_EQ(InitializePlease(k.ctx, k.view, k.options, k.inventory, steps, dist, {}),
            StartupResult::kShowMainWindow);
  ASSERT_EQ(k.folders.game, game());

  // The names use backslashes and mixed case, as the game asks for them.
  GameReport report = StartGame({"IFACE\\Iface_Patch.BIN", "Obj\\OBJ0.bin"});
  EXPECT_TRUE(Saw(report, "working folder " + windows_game()));
  EXPECT_TRUE(Saw(report, "resname_base " + windows_game() + "\\RES exists"));
  EXPECT_TRUE(Saw(report, "file IFACE\\Iface_Patch.BIN patched iface"));  // from the patch
  EXPECT_TRUE(Saw(report, "file Obj\\OBJ0.bin original obj 0"));
  EXPECT_TRUE(Saw(report, "slot current Save 1"));
}

// The mod spells its files in one case and the request spells them in another. While the mod is
// active the game gets the mod's copies, plus the original of obj1.bin, which the mod does not
// touch. After deactivation the originals are back and the mod's new file is gone.
TEST_F(WineGameTest, TheGameReadsAnActiveModWrittenInAnotherCaseAndTheOriginalsAfterIt) {
  PrepareGameWithKovra();
  fixture::MakeMod(program(), "CaseMod",
                   {{"OBJ/OBJ0.BIN", "obj 0 from the mod\n"},
                    {"Mesh/Brand_New.Bin", "new from the mod\n"},
                    {"STRINGS/Strings0.BIN", "strings 0 from the mod\n"}});
  kovra->catalogue.LoadMods();
  std::vector<std::string> asked = {"obj\\Obj0.bin", "MESH\\brand_new.bin", "Strings\\STRINGS0.bin",
                                    "OBJ\\obj1.BIN"};

  kovra->engine.Activate(kovra->Mod("CaseMod"));
  GameReport report = StartGame(asked);
  EXPECT_TRUE(Saw(report, "file obj\\Obj0.bin obj 0 from the mod"));
  EXPECT_TRUE(Saw(report, "file MESH\\brand_new.bin new from the mod"));
  EXPECT_TRUE(Saw(report, "file Strings\\STRINGS0.bin strings 0 from the mod"));
  EXPECT_TRUE(Saw(report, "file OBJ\\obj1.BIN original obj 1"));

  kovra->engine.Deactivate(kovra->Mod("CaseMod"));
  report = StartGame(asked);
  EXPECT_TRUE(Saw(report, "file obj\\Obj0.bin original obj 0"));
  EXPECT_TRUE(Saw(report, "file MESH\\brand_new.bin cannot be opened"));
  EXPECT_TRUE(Saw(report, "file Strings\\STRINGS0.bin original strings 0"));
  EXPECT_TRUE(Saw(report, "file OBJ\\obj1.BIN original obj 1"));
}

TEST_F(WineGameTest, AfterASetSwitchTheGameSeesTheOtherSetsSavegames) {
  PrepareGameWithKovra();
  std::string other = program() + "/SAVES/Other set";
  fixture::WriteFile(other + "/save_0/campaign", fixture::CampaignBytes("Other first"));
  fixture::WriteFile(other + "/save_5/campaign", fixture::CampaignBytes("Other sixth"));

  ASSERT_TRUE(kovra->saves.SwitchTo("Other set"));
  GameReport report = StartGame({});
  EXPECT_TRUE(Saw(report, "slot save_0 Other first"));
  EXPECT_TRUE(Saw(report, "slot save_5 Other sixth"));
  // After the switch the default set's "current" slot, whose name starts with "Save", is no longer
  // visible.
  EXPECT_TRUE(SawNothingStartingWith(report, "slot current Save"));

  ASSERT_TRUE(kovra->saves.SwitchTo("Default savegameset"));
  report = StartGame({});
  EXPECT_TRUE(Saw(report, "slot current Save 1"));
  EXPECT_TRUE(Saw(report, "slot save_0 Save 2"));
  // Switching back removes the other set's save_5 from the game folder.
  EXPECT_TRUE(SawNothingStartingWith(report, "slot save_5"));
}

// Whichever goes first, the game then reads the copy of the mod still active.
TEST_F(WineGameTest, TwoModsShareAFileAndTheGameSeesTheOtherCopyAfterOneGoes) {
  // Both mods replace obj0.bin; the one activated last is seen. Each loop ends with both mods
  // deactivated, so the second order starts from the original state.
  PrepareGameWithKovra();
  fixture::MakeMod(program(), "First", {{"OBJ/Obj0.bin", "obj 0 from First\n"}});
  fixture::MakeMod(program(), "Second", {{"obj/OBJ0.BIN", "obj 0 from Second\n"}});
  kovra->catalogue.LoadMods();
  kovra->warning.answer = true;  // activate in spite of the conflict
  struct Case {
    const char* goes_first;
    const char* stays;
  } cases[] = {{"Second", "First"}, {"First", "Second"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("deactivating ") + c.goes_first);
    kovra->engine.Activate(kovra->Mod("First"));
    kovra->engine.Activate(kovra->Mod("Second"));
    EXPECT_TRUE(Saw(StartGame({"obj\\obj0.bin"}), "file obj\\obj0.bin obj 0 from Second"));

    kovra->engine.Deactivate(kovra->Mod(c.goes_first));
    EXPECT_TRUE(
        Saw(StartGame({"obj\\obj0.bin"}), std::string("file obj\\obj0.bin obj 0 from ") + c.stays));

    kovra->engine.Deactivate(kovra->Mod(c.stays));
    EXPECT_TRUE(Saw(StartGame({"obj\\obj0.bin"}), "file obj\\obj0.bin original obj 0"));
  }
}

}  // namespace
}  // namespace kovra::testing

// SharedWinePrefix is registered as a global environment; Google Test takes ownership of it.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kovra::testing::SharedWinePrefix);
  return RUN_ALL_TESTS();
}
