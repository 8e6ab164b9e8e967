/*
 * Tests FreedesktopTrash on real disk folders. Each test gets a fresh temporary folder, puts the
 * home trash under its data subfolder, creates files, calls MoveToTrash and checks what lands in
 * files/ and info/. The cases cover percent-encoded records, name clashes, links, refusals and a
 * file on a second file system.
 */
#include "platform/trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "support/fakes.h"

namespace kovra {
namespace {

namespace fs = std::filesystem;
using testing::DiskExists;
using testing::ReadDiskFile;
using testing::WriteDiskFile;

class TrashTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::string data_home = dir / "data";
  // This is built from data_home, which is declared just above it. Members initialize in
  // declaration order, so putting trash first would pass an empty string and fall back to
  // DataHome().
  FreedesktopTrash trash{data_home};
};

TEST_F(TrashTest, MovesTheFileIntoTheHomeTrashWithItsRecord) {
  WriteDiskFile(dir / "game/obj/new 1%.bin", "added");
  ASSERT_TRUE(trash.MoveToTrash(dir / "game/obj/new 1%.bin"));
  EXPECT_FALSE(DiskExists(dir / "game/obj/new 1%.bin"));
  EXPECT_EQ(ReadDiskFile(data_home + "/Trash/files/new 1%.bin"), "added");
  std::string info = ReadDiskFile(data_home + "/Trash/info/new 1%.bin.trashinfo");
  // The space becomes %20 and the % becomes %25, while / and . stay. The expected text uses
  // dir.path() unencoded, so it must hold only unreserved characters.
  EXPECT_NE(info.find("[Trash Info]\nPath=" + dir.path() + "/game/obj/new%201%25.bin\n"),
            std::string::npos)
      << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:"
                                                 "\\d\\d:\\d\\d\n")))
      << info;
}

TEST_F(TrashTest, KeepsBothFilesOfTheSameName) {
  WriteDiskFile(dir / "game/a/readme.txt", "first");
  WriteDiskFile(dir / "game/b/readme.txt", "second");
  ASSERT_TRUE(trash.MoveToTrash(dir / "game/a/readme.txt"));
  ASSERT_TRUE(trash.MoveToTrash(dir / "game/b/readme.txt"));
  EXPECT_EQ(ReadDiskFile(data_home + "/Trash/files/readme.txt"), "first");
  // The second readme.txt finds readme.txt.trashinfo already taken. TrashInto then moves on to n =
  // 2, which gives the .2 suffix to both the file and its record.
  EXPECT_EQ(ReadDiskFile(data_home + "/Trash/files/readme.txt.2"), "second");
  EXPECT_NE(ReadDiskFile(data_home + "/Trash/info/readme.txt.2.trashinfo").find("/game/b/"),
            std::string::npos);
}

TEST_F(TrashTest, TrashesALinkAndNotWhatItPointsTo) {
  WriteDiskFile(dir / "target.bin", "keep me");
  fs::create_directories(dir / "game");
  fs::create_symlink(dir / "target.bin", dir / "game/link.bin");
  ASSERT_TRUE(trash.MoveToTrash(dir / "game/link.bin"));
  EXPECT_EQ(ReadDiskFile(dir / "target.bin"), "keep me");
  EXPECT_TRUE(fs::is_symlink(data_home + "/Trash/files/link.bin"));
}

TEST_F(TrashTest, LeavesTheFileWhereItIsWhenThereIsNoTrash) {
  // A plain file in place of the data folder makes MakeParents fail: stat succeeds, but the path
  // is not a folder.
  WriteDiskFile(dir / "data", "a file where the data folder should be");
  WriteDiskFile(dir / "game/new.bin", "added");
  EXPECT_FALSE(trash.MoveToTrash(dir / "game/new.bin"));
  EXPECT_EQ(ReadDiskFile(dir / "game/new.bin"), "added");
  // Nor are folders, missing files or relative paths trashed.
  fs::create_directories(dir / "game/folder");
  EXPECT_FALSE(trash.MoveToTrash(dir / "game/folder"));
  EXPECT_FALSE(trash.MoveToTrash(dir / "game/missing.bin"));
  EXPECT_FALSE(trash.MoveToTrash("game/new.bin"));
  // Nor does anything land in the working folder in place of the trash.
  EXPECT_FALSE(DiskExists((fs::current_path() / "files/new.bin").string()));
}

// A trash that cannot take the file's record refuses at once (it must not wait forever).
TEST_F(TrashTest, RefusesATrashThatCannotKeepTheRecord) {
  // With info present as a file, OwnFolder fails for Trash/info, so TrashInto returns before its
  // naming loop.
  WriteDiskFile(data_home + "/Trash/info", "a file where the records should go");
  WriteDiskFile(dir / "game/new.bin", "added");
  EXPECT_FALSE(trash.MoveToTrash(dir / "game/new.bin"));
  EXPECT_EQ(ReadDiskFile(dir / "game/new.bin"), "added");
  EXPECT_FALSE(DiskExists(data_home + "/Trash/files/new.bin"));
}

// A link whose target is gone is still a file of the folder, and goes as one.
TEST_F(TrashTest, TrashesALinkWhoseTargetIsGone) {
  fs::create_directories(dir / "game");
  fs::create_symlink(dir / "gone.bin", dir / "game/dangling.bin");
  ASSERT_TRUE(trash.MoveToTrash(dir / "game/dangling.bin"));
  EXPECT_FALSE(fs::is_symlink(dir / "game/dangling.bin"));
  EXPECT_TRUE(fs::is_symlink(data_home + "/Trash/files/dangling.bin"));
}

// A file on another file system goes to that file system's own trash, never copied home.
TEST_F(TrashTest, UsesTheTrashOfTheFilesOwnFileSystem) {
  struct stat shm {};
  struct stat tmp {};
  if (stat("/dev/shm", &shm) != 0 || stat(dir.path().c_str(), &tmp) != 0 ||
      shm.st_dev == tmp.st_dev || access("/dev/shm", W_OK) != 0) {
    // The test needs a writable /dev/shm on a different device from the temporary folder.
    GTEST_SKIP() << "no second writable file system";
  }
  // The expected trash is the per-user .Trash-uid one, so this assumes /dev/shm has no sticky
  // .Trash folder that would be tried first.
  std::string top_trash = "/dev/shm/.Trash-" + std::to_string(geteuid());
  bool trash_was_there = DiskExists(top_trash);
  std::string folder = "/dev/shm/kovra-trash-test-" + std::to_string(getpid());
  std::string name = "elsewhere-" + std::to_string(getpid()) + ".bin";
  WriteDiskFile(folder + "/" + name, "other disk");
  ASSERT_TRUE(trash.MoveToTrash(folder + "/" + name));
  EXPECT_EQ(ReadDiskFile(top_trash + "/files/" + name), "other disk");
  EXPECT_NE(ReadDiskFile(top_trash + "/info/" + name + ".trashinfo")
                .find("Path=kovra-trash-test-" + std::to_string(getpid()) + "/" + name),
            std::string::npos);
  EXPECT_FALSE(DiskExists(data_home + "/Trash/files/" + name));
  fs::remove(top_trash + "/files/" + name);
  fs::remove(top_trash + "/info/" + name + ".trashinfo");
  // The user's trash folder is removed only when this test created it.
  if (!trash_was_there) fs::remove_all(top_trash);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kovra
