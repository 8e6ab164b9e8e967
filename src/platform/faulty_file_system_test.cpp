/*
 * Tests FaultyFileSystem over a real PosixFileSystem in a temporary folder. They cover faked disk
 * space, a room limit that ends in ENOSPC, read-only folders, and RunInChild telling a SIGKILL
 * from a normal or aborted end.
 */
#include "platform/faulty_file_system.h"

#include <gtest/gtest.h>

#include "platform/posix_file_system.h"
#include "support/fakes.h"

namespace kovra {
namespace {

using testing::ReadDiskFile;
using testing::WriteDiskFile;

TEST(FaultyFileSystemRoom, FakesFreeSpaceAFullDiskAndReadOnlyFolders) {
  testing::TempDir dir;
  PosixFileSystem disk{dir.path()};
  FaultyFileSystem fs{disk};
  WriteDiskFile(dir / "src", std::string(100, 's'));
  WriteDiskFile(dir / "ro/old", "old");
  fs.SetFreeBytes(42);
  fs.SetUsedBytes(7);
  EXPECT_EQ(fs.SpaceOn(".")->free, 42u);
  EXPECT_EQ(fs.SpaceOn(".")->used, 7u);
  fs.LimitRoom(150);
  EXPECT_TRUE(fs.CopyFile("src", "a"));
  // The first copy took 100 of the 150 bytes of room, and the 100-byte source does not fit in what
  // is left.
  EXPECT_FALSE(fs.CopyFile("src", "b"));  // 50 bytes left
  EXPECT_EQ(fs.TakePendingError(), ENOSPC);
  EXPECT_FALSE(testing::DiskExists(dir / "b"));  // a failed copy leaves no partial file
  // MakeReadOnly stores the Resolve spelling, so "RO" is found as the existing folder "ro".
  fs.MakeReadOnly("RO");
  EXPECT_FALSE(fs.CanWriteIn("ro"));
  EXPECT_FALSE(fs.MoveFile("ro\\old", "moved"));
  EXPECT_EQ(fs.TakePendingError(), EROFS);
  EXPECT_TRUE(fs.CanWriteIn("."));
  fs.Reset();
  EXPECT_TRUE(fs.MoveFile("ro\\old", "moved"));
}

TEST(RunInChild, TellsAKillFromAFinishedRun) {
  testing::TempDir dir;
  PosixFileSystem disk{dir.path()};
  FaultyFileSystem fs{disk};
  auto work = [&fs] {
    fs.MakeDir("a");
    fs.MakeDir("b");
  };
  // The second counted operation, MakeDir("b"), kills the child before it reaches the disk, while
  // "a" was already made.
  fs.KillAtOperation(2);
  EXPECT_EQ(RunInChild(work), ChildEnd::kKilled);
  EXPECT_TRUE(testing::DiskExists(dir / "a"));
  EXPECT_FALSE(testing::DiskExists(dir / "b"));
  fs.Reset();
  EXPECT_EQ(RunInChild(work), ChildEnd::kFinished);
  EXPECT_TRUE(testing::DiskExists(dir / "b"));
  // An abort ends the child by a signal other than SIGKILL, so it counts as neither killed nor
  // finished.
  EXPECT_EQ(RunInChild([] { std::abort(); }), ChildEnd::kFailed);
}

}  // namespace
}  // namespace kovra
