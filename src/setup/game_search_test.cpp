/*
 * Tests the game folder guess against real folders in a temp folder, with two drive roots and two
 * libraries. Game folders are added one by one, each outranking the last. It also tests cutting a
 * chosen path to its folder.
 */
#include "setup/game_search.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix_file_system.h"
#include "support/fakes.h"

namespace kovra {
namespace {

using testing::WriteDiskFile;

class GameSearchTest : public ::testing::Test {
 protected:
  std::string Guess() { return GuessGameFolder(fs, places); }
  testing::TempDir dir;
  PosixFileSystem fs{dir.path()};
  GameSearchPlaces places{{dir / "c/", dir / "d/"}, {dir / "steam", dir / "gog"}};
};

TEST_F(GameSearchTest, DrivesComeFirstThenTheirFolders) {
  EXPECT_EQ(Guess(), "");
  // Each later write adds a game that ranks higher: an earlier library, then a drive, then an
  // earlier drive, then an earlier folder name.
  WriteDiskFile(dir / "gog/System Shock 2/shock2.exe", "");
  EXPECT_EQ(Guess(), dir / "gog/System Shock 2/");
  WriteDiskFile(dir / "steam/SS2/shock2.exe", "");
  // A library sub-folder without shock2.exe is passed over.
  WriteDiskFile(dir / "steam/Other/readme.txt", "");
  EXPECT_EQ(Guess(), dir / "steam/SS2/");
  WriteDiskFile(dir / "d/games/shock2/shock2.exe", "");
  EXPECT_EQ(Guess(), dir / "d/games/shock2/");
  WriteDiskFile(dir / "c/sshock2/shock2.exe", "");  // a later folder, but on an earlier drive
  EXPECT_EQ(Guess(), dir / "c/sshock2/");
  WriteDiskFile(dir / "c/shock2/shock2.exe", "");
  EXPECT_EQ(Guess(), dir / "c/shock2/");
}

TEST_F(GameSearchTest, NamesMatchWithoutRegardToCaseAndComeBackAsOnDisk) {
  WriteDiskFile(dir / "c/Games/SS2/SHOCK2.EXE", "");
  EXPECT_EQ(Guess(), dir / "c/Games/SS2/");
  // A folder called shock2.exe is no game.
  places.drive_roots = {dir / "e/"};
  std::filesystem::create_directories(dir / "e/shock2/shock2.exe");
  EXPECT_EQ(Guess(), "");
}

TEST(FolderOfChosenFile, CutsTheFileNameAndKeepsTheRoot) {
  EXPECT_EQ(FolderOfChosenFile("/games/SS2/shock2.exe"), "/games/SS2");
  EXPECT_EQ(FolderOfChosenFile("/shock2.exe"), "/");
  EXPECT_EQ(FolderOfChosenFile("shock2.exe"), "");
}

}  // namespace
}  // namespace kovra
