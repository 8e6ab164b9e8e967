#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/faulty_file_system.h"
#include "support/fakes.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::ReadDiskFile;
using testing::WriteDiskFile;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  PosixFileSystem fs{dir.path()};
};

TEST_F(PosixFileSystemTest, ResolvesNamesWithoutRegardToCase) {
  WriteDiskFile(dir / "Game/OBJ/Foo.Bin", "x");
  EXPECT_EQ(fs.Resolve("game\\obj\\foo.bin"), dir / "Game/OBJ/Foo.Bin");
  EXPECT_TRUE(fs.FileExists("GAME\\obj\\FOO.BIN"));
  // Missing components are kept as spelled, after the part that exists.
  EXPECT_EQ(fs.Resolve("game\\obj\\New\\file.txt"), dir / "Game/OBJ/New/file.txt");
}

TEST_F(PosixFileSystemTest, ExactNameWinsThenFirstInByteOrder) {
  WriteDiskFile(dir / "a/readme.TXT", "upper");
  WriteDiskFile(dir / "a/README.txt", "lower");
  WriteDiskFile(dir / "a/readme.txt", "exact");
  EXPECT_EQ(fs.Resolve("a\\readme.txt"), dir / "a/readme.txt");
  // "README.txt" < "readme.TXT" in byte order.
  EXPECT_EQ(fs.Resolve("a\\Readme.Txt"), dir / "a/README.txt");
  ASSERT_TRUE(fs.DeleteFile("a\\README.txt"));
  EXPECT_EQ(fs.Resolve("a\\Readme.Txt"), dir / "a/readme.TXT");
}

TEST_F(PosixFileSystemTest, SeesFilesMadeBehindItsBack) {
  WriteDiskFile(dir / "obj/A.bin", "a");
  EXPECT_EQ(fs.Resolve("obj\\a.bin"), dir / "obj/A.bin");
  WriteDiskFile(dir / "obj/B.bin", "b");
  EXPECT_EQ(fs.Resolve("obj\\b.bin"), dir / "obj/B.bin");
  std::filesystem::remove(dir / "obj/B.bin");
  EXPECT_FALSE(fs.FileExists("obj\\b.bin"));
}

TEST_F(PosixFileSystemTest, KeepsItsOwnCurrentDirectory) {
  WriteDiskFile(dir / "KOVRA/kovra.ini", "x");
  WriteDiskFile(dir / "shock2.exe", "game");
  ASSERT_TRUE(fs.ChangeDir("kovra"));
  EXPECT_EQ(fs.CurrentDir(), dir / "KOVRA");
  EXPECT_EQ(ReadDiskFile(fs.Resolve("..\\shock2.exe")), "game");
  EXPECT_FALSE(fs.ChangeDir("nowhere"));
  EXPECT_NE(fs.TakePendingError(), 0);
  EXPECT_EQ(fs.TakePendingError(), 0);  // reading the slot clears it
}

TEST_F(PosixFileSystemTest, MoveNeverReplaces) {
  WriteDiskFile(dir / "a.txt", "a");
  WriteDiskFile(dir / "b.txt", "b");
  EXPECT_FALSE(fs.MoveFile("a.txt", "B.TXT"));
  EXPECT_EQ(ReadDiskFile(dir / "b.txt"), "b");
  EXPECT_TRUE(fs.MoveFile("a.txt", "c.txt"));
  EXPECT_EQ(ReadDiskFile(dir / "c.txt"), "a");
  EXPECT_FALSE(DiskExists(dir / "a.txt"));
}

TEST_F(PosixFileSystemTest, CopyReplacesKeepsTimeAndNeverWritesThroughLinks) {
  WriteDiskFile(dir / "src.bin", "new");
  WriteDiskFile(dir / "outside.txt", "precious");
  std::filesystem::last_write_time(
      dir / "src.bin", std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
  ASSERT_EQ(symlink((dir / "outside.txt").c_str(), (dir / "dst.bin").c_str()), 0);
  ASSERT_TRUE(fs.CopyFile("src.bin", "dst.bin"));
  EXPECT_EQ(ReadDiskFile(dir / "outside.txt"), "precious");
  EXPECT_EQ(ReadDiskFile(dir / "dst.bin"), "new");
  EXPECT_EQ(std::filesystem::last_write_time(dir / "dst.bin"),
            std::filesystem::last_write_time(dir / "src.bin"));
  EXPECT_FALSE(fs.CopyFile("src.bin", "dst.bin", /*replace=*/false));
}

TEST_F(PosixFileSystemTest, ListsDotFilesAndLinksWithoutFollowingThem) {
  WriteDiskFile(dir / "d/.hidden", "h");
  std::filesystem::create_directory(dir / "target");
  ASSERT_EQ(symlink((dir / "target").c_str(), (dir / "d/link").c_str()), 0);
  std::vector<DirEntry> entries = fs.List("d");
  ASSERT_EQ(entries.size(), 2u);
  for (const DirEntry& entry : entries) {
    EXPECT_EQ(entry.kind, entry.name == "link" ? EntryKind::kLink : EntryKind::kFile);
  }
  EXPECT_TRUE(fs.DeleteFile("d\\link"));
  EXPECT_TRUE(DiskExists(dir / "target"));
}

TEST(FaultyFileSystem, FailsTheChosenCallAndForwardsTheRest) {
  testing::TempDir dir;
  PosixFileSystem real(dir.path());
  FaultyFileSystem fs(real);
  fs.FailCall(FsOp::kMakeDir, 2);
  EXPECT_TRUE(fs.MakeDir("a"));
  EXPECT_FALSE(fs.MakeDir("b"));
  EXPECT_NE(fs.TakePendingError(), 0);
  EXPECT_TRUE(fs.MakeDir("c"));
  EXPECT_FALSE(DiskExists(dir / "b"));
  fs.FailNthOperation(1);
  EXPECT_FALSE(fs.WriteFile("x", "y", true));
  EXPECT_TRUE(fs.WriteFile("x", "y", true));
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

// A folder listed long ago, then changed by another program, then by Kovra: the other
// program's file must still be found without regard to case.
TEST(PosixFileSystemCache, OwnChangeAfterSomeoneElsesDoesNotHideTheirs) {
  testing::TempDir dir;
  testing::WriteDiskFile(dir / "obj/a.bin", "a");
  auto old = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10);
  std::filesystem::last_write_time(dir / "obj", old);
  PosixFileSystem fs(dir.path());
  EXPECT_FALSE(fs.FileExists("obj\\none.bin"));  // lists obj
  testing::WriteDiskFile(dir / "obj/Foo.bin", "player");
  ASSERT_TRUE(fs.DeleteFile("obj\\a.bin"));
  EXPECT_TRUE(fs.FileExists("obj\\foo.bin"));
}

TEST(PosixFileSystemCopy, ACopyOntoTheSameFileLeavesItWhole) {
  testing::TempDir dir;
  testing::WriteDiskFile(dir / "a.bin", "content");
  ASSERT_EQ(link((dir / "a.bin").c_str(), (dir / "b.bin").c_str()), 0);
  PosixFileSystem fs(dir.path());
  EXPECT_FALSE(fs.CopyFile("a.bin", "b.bin"));
  EXPECT_EQ(testing::ReadDiskFile(dir / "a.bin"), "content");
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

TEST(PosixFileSystemRoom, TellsTheFreeSpaceAndWhetherAFolderCanBeWritten) {
  testing::TempDir dir;
  PosixFileSystem fs{dir.path()};
  WriteDiskFile(dir / "Game/x", "x");
  std::optional<uint64_t> free = fs.FreeBytes("game");
  ASSERT_TRUE(free.has_value());
  EXPECT_GT(*free, 0u);
  EXPECT_TRUE(fs.CanWriteIn("GAME"));
  EXPECT_EQ(fs.TakePendingError(), 0);
  EXPECT_FALSE(fs.CanWriteIn("missing"));
  EXPECT_EQ(fs.TakePendingError(), ENOENT);
  EXPECT_FALSE(fs.FreeBytes("missing\\deeper").has_value());
  EXPECT_EQ(fs.TakePendingError(), ENOENT);
}

}  // namespace
}  // namespace kovra
