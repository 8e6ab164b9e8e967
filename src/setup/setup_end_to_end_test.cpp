// The distribution folder started with its setup marker: setup into a made-up game folder,
// the game's preparation, the catalogue, then an uninstall with clean-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/catalogue.h"
#include "fixture/game_fixture.h"
#include "platform/posix_file_system.h"
#include "platform/text_file.h"
#include "program/startup.h"
#include "setup/game_preparation.h"
#include "setup/setup_test_fakes.h"
#include "support/fakes.h"

namespace kovra {
namespace {

namespace stdfs = std::filesystem;
using testing::DiskExists;
using testing::ReadDiskFile;
using testing::WriteDiskFile;

class NoMainView : public MainView {
 public:
  void SetMainEnabled(bool) override {}
  void RefreshList() override {}
  void MainSelect(ModRecord*) override {}
  void SelectTopItem() override {}
  void ClearAll() override {}
};

TEST(SetupEndToEnd, FromTheDistributionToAnUninstalledGame) {
  testing::TempDir dir;
  std::string dist = dir / "kovra-1.10";
  std::string game = dir / "Games/SS2";
  std::string install = game + "/KOVRA";
  testing::MakeDistributionFolder(KOVRA_DIST_SOURCE_DIR, dist);
  WriteDiskFile(dist + "/unrar.so", "rar module");
  ASSERT_TRUE(DiskExists(dist + "/43787"));
  fixture::MakeGameFolder(game);
  stdfs::create_directories(dir / "Desktop");
  testing::ScopedEnv wine_prefix("WINEPREFIX", (dir / "no-wine").c_str());

  PosixFileSystem fs{dist};
  testing::FakeScreenLog screen;
  testing::FakeMessageBoxes boxes;
  testing::CountingPump pump;
  Log log{fs, &screen, &boxes};
  Folders folders;
  Context ctx{fs, log, folders, pump, boxes};
  NoMainView view;
  Options options;
  Inventory inventory;
  Catalogue catalogue{ctx};
  testing::ScriptedSetupDialog dialog;
  // The chosen path ends in a slash, and the game folder is expected below without it. The
  // installation goes into that folder's KOVRA subfolder.
  dialog.chosen_path = game + "/";
  testing::NoTools tools;
  XdgDesktop desktop{fs, {dir / "data", dir / "config", dir / "Desktop"}, tools};
  InstallationHooks hooks;
  hooks.extract = testing::UnpackZipHook;
  hooks.delete_all = testing::DeleteAllBelowKovra(fs);
  // The set in use is the first line of set.dta in the installation. With no set.dta the hook
  // gives an empty name, which RestoreDefaultSaveSet takes as no set in use.
  hooks.current_save_set = [&] {
    return ReadLines(fs, install + "/set.dta").value_or(std::vector<std::string>{""}).at(0);
  };

  StartupSteps steps;
  steps.run_setup = [&] { return RunSetup(ctx, dialog, desktop); };
  steps.setup_kovra = [&] { SetupKOVRA(ctx, options, hooks); };
  steps.load_mods = [&] { catalogue.LoadMods(); };
  // Start-up from the distribution folder must end in the main window, because every check below
  // depends on it.
  ASSERT_EQ(InitializePlease(ctx, view, options, inventory, steps, dist, {}),
            StartupResult::kShowMainWindow);

  EXPECT_EQ(folders.program, install);
  EXPECT_EQ(folders.game, game);
  EXPECT_EQ(fs.CurrentDir(), install);
  EXPECT_FALSE(DiskExists(dist + "/43787"));
  EXPECT_EQ(ReadDiskFile(install + "/kovra.ini"), ReadDiskFile(dist + "/kovra.ini"));
  EXPECT_TRUE(options.installed_marker_seen);
  EXPECT_TRUE(DiskExists(game + "/RES/obj.crf"));
  EXPECT_TRUE(DiskExists(game + "/iface/iface_patch.bin"));
  EXPECT_TRUE(DiskExists(game + "/origpatch/iface.crf"));
  EXPECT_NE(ReadDiskFile(game + "/install.cfg").find("\r\nresname_base Z:"), std::string::npos);
  EXPECT_TRUE(inventory.usable());
  // The inventory answers for a backslash path whose case differs from the file on disk,
  // RES/obj.crf.
  EXPECT_TRUE(inventory.FileIsOriginal("RES\\OBJ.CRF"));
  EXPECT_TRUE(DiskExists(dir / "Desktop/Kovra.desktop"));
  EXPECT_EQ(boxes.shown.at(0).caption, "Setup complete :)");
  // Read now, because the uninstall deletes files.dta along with Kovra's other files.
  std::vector<std::string> originals = *ReadLines(fs, install + "/files.dta");

  // Played a while: a file appeared in the game folder.
  WriteDiskFile(game + "/obj/new.bin", "added");
  testing::ScriptedUninstallDialog uninstall_dialog;
  // Clean-up plus Just delete all: the savegame sets and mods go too, so only the executable is
  // left for the exit step.
  uninstall_dialog.options = {true, true, false, false};
  FreedesktopTrash trash{dir / "data"};
  Uninstaller uninstaller(ctx, view, catalogue, inventory, trash, hooks);
  ASSERT_EQ(uninstaller.Uninstall1Click(uninstall_dialog), UninstallResult::kUninstalled);
  // The exit step at process end.
  if (uninstaller.uninstalled()) fs.DeleteFile(install + "/kovra");

  // The freedesktop trash under the data folder keeps the file under its own name.
  EXPECT_EQ(ReadDiskFile(dir / "data/Trash/files/new.bin"), "added");
  EXPECT_FALSE(DiskExists(game + "/obj/new.bin"));
  for (std::string line : originals) {
    // Each listed path has its backslashes turned into slashes for the disk check, and every
    // original must survive the clean-up.
    for (char& c : line) c = c == '\\' ? '/' : c;
    EXPECT_TRUE(fs.FileExists(game + "/" + line)) << line;
  }
  std::vector<std::string> left;
  for (const auto& entry : stdfs::recursive_directory_iterator(install)) {
    left.push_back(entry.path().lexically_relative(install).string());
  }
  // The message, and with it front(), is built only when the check fails, which is when something
  // is left.
  EXPECT_TRUE(left.empty()) << left.front();
}

}  // namespace
}  // namespace kovra
