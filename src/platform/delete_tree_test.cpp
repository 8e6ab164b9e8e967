/*
 * Builds a small save tree beside an outside folder. It checks that DeleteTree removes exactly the
 * named folder, deletes links without touching their targets, leaves names holding a backslash,
 * and treats a missing folder as done.
 */
#include "platform/delete_tree.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixture/game_fixture.h"
#include "platform/posix_file_system.h"
#include "support/fakes.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::ReadDiskFile;
using testing::TempDir;
namespace stdfs = std::filesystem;

// A SAVES folder holding an Old set of nested folders, a dot-file and an empty folder, plus a file
// beside the set and an outside folder that links may point to.
struct Store {
  TempDir dir;
  std::string saves = dir / "SAVES";
  std::string outside = dir / "outside";
  PosixFileSystem fs{dir.path()};
  Store() {
    fixture::WriteFile(outside + "/precious.txt", "keep me");
    fixture::WriteFile(dir / "SAVES/victim", "a file beside the set");
    fixture::WriteFile(saves + "/Old/current/campaign", "campaign");
    fixture::WriteFile(saves + "/Old/save_3/deep/er/file.bin", "deep");
    fixture::WriteFile(saves + "/Old/.hidden", "dot-file");
    stdfs::create_directories(saves + "/Old/save_4");
  }
};

TEST(DeleteTree, RemovesTheWholeFolder) {
  Store store;
  // Paths use backslashes and a trailing separator, as Kovra names folders.
  EXPECT_TRUE(DeleteTree(store.fs, "SAVES\\Old\\"));
  EXPECT_FALSE(DiskExists(store.saves + "/Old"));
  EXPECT_EQ(ReadDiskFile(store.saves + "/victim"), "a file beside the set");
}

TEST(DeleteTree, DeletesLinksWithoutFollowingThem) {
  Store store;
  // One link to a folder and one to a file, both inside the tree.
  stdfs::create_directory_symlink(store.outside, store.saves + "/Old/save_5");
  stdfs::create_symlink(store.outside + "/precious.txt", store.saves + "/Old/current/link.txt");

  EXPECT_TRUE(DeleteTree(store.fs, "SAVES\\Old\\"));
  EXPECT_FALSE(DiskExists(store.saves + "/Old"));
  EXPECT_EQ(ReadDiskFile(store.outside + "/precious.txt"), "keep me");
}

TEST(DeleteTree, DeletesOnlyTheLinkWhenTheFolderIsALink) {
  Store store;
  // The folder to delete is itself the link, so only the link goes.
  stdfs::create_directory_symlink(store.outside, store.saves + "/Linked");

  EXPECT_TRUE(DeleteTree(store.fs, "SAVES\\Linked\\"));
  EXPECT_FALSE(DiskExists(store.saves + "/Linked"));
  EXPECT_EQ(ReadDiskFile(store.outside + "/precious.txt"), "keep me");
}

TEST(DeleteTree, LeavesNamesThatWouldReadAsPathsAndNeverLeavesTheFolder) {
  Store store;
  // On Linux "\" is an ordinary character; Kovra would read these names as paths.
  testing::WriteDiskFile(store.saves + "/Old/save_3/..\\..\\victim", "odd name");
  testing::WriteDiskFile(store.saves + "/Old/a\\b", "odd name");

  // False because Old still holds the two odd entries; the walk still removed current and save_4.
  EXPECT_FALSE(DeleteTree(store.fs, "SAVES\\Old\\"));
  EXPECT_EQ(ReadDiskFile(store.saves + "/victim"), "a file beside the set");
  EXPECT_TRUE(DiskExists(store.saves + "/Old/save_3/..\\..\\victim"));
  EXPECT_FALSE(DiskExists(store.saves + "/Old/current"));
  EXPECT_FALSE(DiskExists(store.saves + "/Old/save_4"));
}

TEST(DeleteTree, MissingFolderIsNothingToDo) {
  Store store;
  EXPECT_TRUE(DeleteTree(store.fs, "SAVES\\Nothing\\"));
  EXPECT_TRUE(DiskExists(store.saves + "/Old/current/campaign"));
}

}  // namespace
}  // namespace kovra
