/*
 * Tests drive resolution, prefix search and Windows path conversion against a Wine prefix built on
 * disk, with WINEPREFIX set to it while each test runs. The last test covers the game library list
 * from game_places.
 */
#include "platform/wine_drives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/game_places.h"
#include "support/fakes.h"

namespace kovra {
namespace {

namespace fs = std::filesystem;
using testing::WriteDiskFile;

// A Wine prefix: c: leads to drive_c, d: to a folder of games, e: nowhere, f: to a file,
// z: to the root.
class WineDrivesTest : public ::testing::Test {
 protected:
  WineDrivesTest() {
    fs::create_directories(prefix + "/drive_c/games/shock2");
    fs::create_directories(prefix + "/dosdevices");
    fs::create_directories(dir / "library/SS2");
    WriteDiskFile(dir / "a-file", "");
    // The link is relative and resolves from dosdevices, so c: leads to prefix/drive_c.
    fs::create_symlink("../drive_c", prefix + "/dosdevices/c:");
    fs::create_symlink(dir / "library", prefix + "/dosdevices/d:");
    fs::create_symlink(dir / "missing", prefix + "/dosdevices/e:");
    fs::create_symlink(dir / "a-file", prefix + "/dosdevices/f:");
    fs::create_symlink("/", prefix + "/dosdevices/z:");
  }
  testing::TempDir dir;
  std::string prefix = dir / "wine";
  // This is declared after dir and prefix so that it reads an initialized prefix.
  // DefaultWinePrefix then returns prefix in every test.
  testing::ScopedEnv wine_prefix{"WINEPREFIX", prefix.c_str()};
};

TEST_F(WineDrivesTest, ADriveIsFixedWhenItsLinkLeadsToAFolder) {
  EXPECT_EQ(WineDriveFolder(prefix, 'c'), fs::canonical(prefix + "/drive_c").string());
  EXPECT_EQ(WineDriveFolder(prefix, 'D'), fs::canonical(dir / "library").string());
  EXPECT_EQ(WineDriveFolder(prefix, 'e'), "");
  // f: leads to a file, not a folder, so it is not a fixed drive.
  EXPECT_EQ(WineDriveFolder(prefix, 'f'), "");
  EXPECT_EQ(WineDriveFolder(prefix, 'g'), "");
  EXPECT_EQ(WineDriveFolder(prefix, 'z'), "/");
  // A folder without dosdevices has no drives.
  EXPECT_EQ(WineDriveFolder(dir / "no-prefix", 'c'), "");
  // C: to M: only, in letter order: z: is never searched.
  EXPECT_EQ(FixedDriveRoots(prefix),
            (std::vector<std::string>{fs::canonical(prefix + "/drive_c").string() + "/",
                                      fs::canonical(dir / "library").string() + "/"}));
}

TEST_F(WineDrivesTest, WindowsPathGoesThroughTheMostSpecificDrive) {
  std::string real = fs::canonical(dir.path()).string();
  // This is the Z: form of the temporary folder: its real path with each / turned into \, so
  // /tmp/x gives Z:\tmp\x.
  std::string z = "Z:" + real;
  for (char& c : z) c = c == '/' ? '\\' : c;
  struct Case {
    std::string unix_path;
    std::string windows;
  } cases[] = {
      {prefix + "/drive_c/games/shock2", "C:\\games\\shock2"},
      {prefix + "/dosdevices/c:/games/shock2", "C:\\games\\shock2"},  // through the link
      {prefix + "/drive_c", "C:\\"},
      {dir / "library/SS2", "D:\\SS2"},  // d: beats z:, which holds everything
      {dir.path(), z},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowsPathUnderWine(c.unix_path, {prefix}), c.windows) << c.unix_path;
  }
  // Without any prefix, Wine's Z: drive stands for the root.
  EXPECT_EQ(WindowsPathUnderWine(dir / "library/SS2", {dir / "no-prefix"}), z + "\\library\\SS2");
}

TEST_F(WineDrivesTest, TheGamesOwnPrefixComesFirst) {
  std::string other = dir / "steam/compatdata/238210/pfx";
  fs::create_directories(other + "/drive_c/GOG Games/SS2");
  fs::create_directories(other + "/dosdevices");
  fs::create_symlink("../drive_c", other + "/dosdevices/c:");
  std::string game = other + "/drive_c/GOG Games/SS2";
  std::vector<std::string> prefixes = WinePrefixesFor(game);
  ASSERT_EQ(prefixes.size(), 2u);
  EXPECT_EQ(prefixes[0], fs::canonical(other).string());
  // The default prefix comes second exactly as WINEPREFIX gives it, because it is only resolved
  // for the comparison, not when it is added.
  EXPECT_EQ(prefixes[1], prefix);
  EXPECT_EQ(WindowsPathUnderWine(game, prefixes), "C:\\GOG Games\\SS2");
  // library is in no prefix, so only the default prefix is returned.
  EXPECT_EQ(WinePrefixesFor(dir / "library/SS2"), std::vector<std::string>{prefix});
}

TEST_F(WineDrivesTest, GameLibrariesAreTheUsualPlacesThatExist) {
  std::string home = dir / "home";
  fs::create_directories(home + "/.local/share/Steam/steamapps/common");
  fs::create_directories(home + "/.steam");
  // Both Steam roots lead to one folder, and the expected list holds it only once, under
  // .steam/steam.
  fs::create_symlink(home + "/.local/share/Steam", home + "/.steam/steam");  // the same root
  fs::create_directories(dir / "disk2/SteamLibrary/steamapps/common");
  WriteDiskFile(home + "/.local/share/Steam/steamapps/libraryfolders.vdf",
                "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + (dir / "disk2") +
                    "/SteamLibrary\"\n\t}\n}\n");
  fs::create_directories(home + "/GOG Games");
  fs::create_directories(prefix + "/drive_c/GOG Games");
  std::string drive_c = fs::canonical(prefix + "/drive_c").string() + "/";
  EXPECT_EQ(GameLibraries(home, {drive_c}),
            (std::vector<std::string>{home + "/.steam/steam/steamapps/common",
                                      dir / "disk2/SteamLibrary/steamapps/common",
                                      home + "/GOG Games", drive_c + "GOG Games"}));
}

}  // namespace
}  // namespace kovra
