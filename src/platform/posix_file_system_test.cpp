#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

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

TEST_F(PosixFileSystemTest, AReplacingMoveTakesAFilesPlaceButNeverAFolders) {
  WriteDiskFile(dir / "obj/a.bin.kovrabak", "original");
  WriteDiskFile(dir / "obj/a.bin", "mod");
  WriteDiskFile(dir / "obj/target.bin", "target");
  std::filesystem::create_symlink(dir / "obj/target.bin", dir / "obj/link.bin");
  WriteDiskFile(dir / "obj/folder/inside.bin", "inside");
  EXPECT_TRUE(fs.MoveFile("obj\\a.bin.kovrabak", "obj\\A.BIN", /*replace=*/true));
  EXPECT_EQ(ReadDiskFile(dir / "obj/a.bin"), "original");
  EXPECT_FALSE(DiskExists(dir / "obj/a.bin.kovrabak"));
  // A link is replaced, never written through.
  EXPECT_TRUE(fs.MoveFile("obj\\a.bin", "obj\\link.bin", /*replace=*/true));
  EXPECT_EQ(ReadDiskFile(dir / "obj/link.bin"), "original");
  EXPECT_EQ(ReadDiskFile(dir / "obj/target.bin"), "target");
  EXPECT_FALSE(fs.MoveFile("obj\\link.bin", "obj\\folder", /*replace=*/true));
  EXPECT_FALSE(fs.MoveFile("obj\\folder", "obj\\target.bin", /*replace=*/true));
  EXPECT_EQ(ReadDiskFile(dir / "obj/folder/inside.bin"), "inside");
  EXPECT_EQ(ReadDiskFile(dir / "obj/target.bin"), "target");
  EXPECT_EQ(ReadDiskFile(dir / "obj/link.bin"), "original");
  // Two names of one file: the source name goes, as any other replaced file's would.
  std::filesystem::create_hard_link(dir / "obj/target.bin", dir / "obj/target.bin.kovrabak");
  EXPECT_TRUE(fs.MoveFile("obj\\target.bin.kovrabak", "obj\\target.bin", /*replace=*/true));
  EXPECT_FALSE(DiskExists(dir / "obj/target.bin.kovrabak"));
  EXPECT_EQ(ReadDiskFile(dir / "obj/target.bin"), "target");
}

TEST_F(PosixFileSystemTest, APreparedFileTakesItsPlaceOnlyWhenCommitted) {
  WriteDiskFile(dir / "KOVRA/activemod.dta", "old\r\n");
  std::filesystem::permissions(dir / "KOVRA/activemod.dta", std::filesystem::perms(0600));
  auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "KOVRA")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  };
  {
    std::unique_ptr<PreparedFile> dropped = fs.PrepareFile("kovra\\activemod.dta", "dropped");
    ASSERT_TRUE(dropped);
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"activemod.dta"});
  std::unique_ptr<PreparedFile> ready = fs.PrepareFile("kovra\\activemod.dta", "new\r\n");
  ASSERT_TRUE(ready);
  EXPECT_EQ(ReadDiskFile(dir / "KOVRA/activemod.dta"), "old\r\n");
  EXPECT_TRUE(ready->Commit());
  EXPECT_FALSE(ready->Commit());
  EXPECT_EQ(ReadDiskFile(dir / "KOVRA/activemod.dta"), "new\r\n");
  EXPECT_EQ(std::filesystem::status(dir / "KOVRA/activemod.dta").permissions(),
            std::filesystem::perms(0600));
  EXPECT_EQ(entries(), std::vector<std::string>{"activemod.dta"});
  EXPECT_FALSE(fs.PrepareFile("missing\\activemod.dta", "x"));
  EXPECT_EQ(fs.TakePendingError(), ENOENT);
}

// The commit comes long after the look-ups of other operations: another program's file made
// meanwhile beside the record is still found afterwards.
TEST_F(PosixFileSystemTest, APreparedFilesCommitLooksAtItsFolderAfresh) {
  WriteDiskFile(dir / "KOVRA/x.txt", "x");
  std::unique_ptr<PreparedFile> ready = fs.PrepareFile("kovra\\activemod.dta", "new\r\n");
  ASSERT_TRUE(ready);
  ASSERT_TRUE(fs.FileExists("kovra\\x.txt"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // past the settling time
  WriteDiskFile(dir / "KOVRA/Foo.txt", "player");
  ASSERT_TRUE(ready->Commit());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(fs.Resolve("kovra\\foo.txt"), dir / "KOVRA/Foo.txt");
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

// Every way of copying, forced in turn: the byte copy must hold for each of them.
struct CopyWay {
  const char* name;
  CopyMethods methods;
};
const CopyWay kCopyWays[] = {
    {"clone first", {true, true}},
    {"kernel copy", {false, true}},
    {"read and write", {false, false}},
};
void PrintTo(const CopyWay& way, std::ostream* out) {
  *out << way.name;
}

// Files may not grow past `bytes` while the object lives; the write that would fails with
// EFBIG, as a full disk fails mid-way (root is bound by this limit too).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_ = SIG_DFL;
};

class CopyWays : public ::testing::TestWithParam<CopyWay> {
 protected:
  void SetUp() override { fs.copier().set_methods(GetParam().methods); }
  testing::TempDir dir;
  PosixFileSystem fs{dir.path()};
  const std::string big = std::string(3 << 20, 'm') + "end";
};

TEST_P(CopyWays, CopiesKeepTimeAndModeAndStaySeparateFiles) {
  WriteDiskFile(dir / "MOD/tex.bin", big);
  ASSERT_EQ(chmod((dir / "MOD/tex.bin").c_str(), 0750), 0);
  auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(30);
  std::filesystem::last_write_time(dir / "MOD/tex.bin", old);
  ASSERT_TRUE(fs.CopyFile("mod\\tex.bin", "game.bin", /*replace=*/false));
  EXPECT_EQ(ReadDiskFile(dir / "game.bin"), big);
  EXPECT_EQ(std::filesystem::last_write_time(dir / "game.bin"), old);
  struct stat copy {};
  struct stat source {};
  ASSERT_EQ(stat((dir / "game.bin").c_str(), &copy), 0);
  ASSERT_EQ(stat((dir / "MOD/tex.bin").c_str(), &source), 0);
  EXPECT_EQ(copy.st_mode & 07777, 0750u);
  EXPECT_NE(copy.st_ino, source.st_ino);
  EXPECT_EQ(copy.st_nlink, 1u);
  // The game writes into its copy (a clone un-shares the blocks): the mod's file stays.
  {
    std::FILE* file = std::fopen((dir / "game.bin").c_str(), "r+");
    ASSERT_NE(file, nullptr);
    std::fputs("patched by the game", file);
    std::fclose(file);
  }
  EXPECT_EQ(ReadDiskFile(dir / "MOD/tex.bin"), big);
  // An empty file is a copy too.
  WriteDiskFile(dir / "empty.txt", "");
  EXPECT_TRUE(fs.CopyFile("empty.txt", "empty2.txt", false));
  EXPECT_EQ(ReadDiskFile(dir / "empty2.txt"), "");
}

TEST_P(CopyWays, ReplacesOnlyWhenAsked) {
  WriteDiskFile(dir / "src.bin", big);
  WriteDiskFile(dir / "dst.bin", "game's own");
  ASSERT_EQ(chmod((dir / "dst.bin").c_str(), 0600), 0);
  EXPECT_FALSE(fs.CopyFile("src.bin", "DST.BIN", /*replace=*/false));
  EXPECT_EQ(fs.TakePendingError(), EEXIST);
  EXPECT_EQ(ReadDiskFile(dir / "dst.bin"), "game's own");
  ASSERT_TRUE(fs.CopyFile("src.bin", "DST.BIN", /*replace=*/true));
  EXPECT_EQ(ReadDiskFile(dir / "dst.bin"), big);
  struct stat copy {};
  ASSERT_EQ(stat((dir / "dst.bin").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mode & 07777, 0644u);  // the source's mode, not the replaced file's
  // Nothing else is left in the folder: no temporary file, no second name.
  EXPECT_EQ(fs.List(".").size(), 2u);
}

TEST_P(CopyWays, AFailedCopyLeavesNoPartialFile) {
  WriteDiskFile(dir / "src.bin", big);
  WriteDiskFile(dir / "old.bin", "game's own");
  {
    FileSizeLimit limit(64 * 1024);
    EXPECT_FALSE(fs.CopyFile("src.bin", "new.bin", /*replace=*/false));
    EXPECT_EQ(fs.TakePendingError(), EFBIG);
    EXPECT_FALSE(fs.CopyFile("src.bin", "old.bin", /*replace=*/true));
    EXPECT_EQ(fs.TakePendingError(), EFBIG);
  }
  EXPECT_FALSE(DiskExists(dir / "new.bin"));
  EXPECT_FALSE(fs.FileExists("new.bin"));
  EXPECT_EQ(ReadDiskFile(dir / "old.bin"), "game's own");
  EXPECT_EQ(fs.List(".").size(), 2u);
  // The same copies succeed once the disk has room.
  EXPECT_TRUE(fs.CopyFile("src.bin", "new.bin", false));
  EXPECT_EQ(ReadDiskFile(dir / "new.bin"), big);
}

INSTANTIATE_TEST_SUITE_P(EachWay, CopyWays, ::testing::ValuesIn(kCopyWays), [](const auto& info) {
  std::string name = info.param.name;
  std::erase(name, ' ');
  return name;
});

TEST(PosixFileSystemCopy, UsesTheFirstWayThatWorksAndRemembersARefusedClone) {
  testing::TempDir dir;
  testing::WriteDiskFile(dir / "a.bin", "content");
  testing::WriteDiskFile(dir / "b.bin", "content");
  PosixFileSystem fs(dir.path());
  ASSERT_TRUE(fs.CopyFile("a.bin", "a2.bin", false));
  ASSERT_TRUE(fs.CopyFile("b.bin", "b2.bin", false));
  const ByteCopier& copier = fs.copier();
  EXPECT_EQ(copier.count(CopyMethod::kClone) + copier.count(CopyMethod::kKernelCopy) +
                copier.count(CopyMethod::kReadWrite),
            2u);
  if (copier.count(CopyMethod::kClone) == 0) {
    // A disk that cannot clone (the test folder's, most often ext4 or tmpfs) is asked once.
    EXPECT_EQ(copier.clone_attempts(), 1u);
  } else {
    EXPECT_EQ(copier.clone_attempts(), 2u);
  }
  fs.copier().set_methods({false, false});
  ASSERT_TRUE(fs.CopyFile("a.bin", "a3.bin", false));
  EXPECT_EQ(copier.count(CopyMethod::kReadWrite), 1u);
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

// Folder paths resolved once are remembered; what other programs do afterwards must still
// be seen, through the folders' modification times.
class RememberedFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteDiskFile(dir / "Game/OBJ/Sub/a.bin", "a");
    WriteDiskFile(dir / "Game/Mesh/b.bin", "b");
    Age();
  }
  // Sets every folder's modification time well into the past, as for folders that nobody
  // has touched for a while (a listing of a folder changed just now is never trusted).
  void Age() {
    auto old = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10);
    std::filesystem::last_write_time(dir.path(), old);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      if (entry.is_directory()) std::filesystem::last_write_time(entry.path(), old);
    }
  }
  testing::TempDir dir;
  PosixFileSystem fs{dir.path()};
};

TEST_F(RememberedFolders, ANewFolderOfTheExactNameWinsFromThenOn) {
  EXPECT_EQ(fs.Resolve("game\\obj\\sub\\a.bin"), dir / "Game/OBJ/Sub/a.bin");
  EXPECT_EQ(fs.Resolve("game\\obj\\sub\\c.bin"), dir / "Game/OBJ/Sub/c.bin");
  WriteDiskFile(dir / "Game/obj/sub/a.bin", "theirs");
  EXPECT_EQ(fs.Resolve("game\\obj\\sub\\a.bin"), dir / "Game/obj/sub/a.bin");
  EXPECT_EQ(fs.Resolve("GAME\\OBJ\\SUB\\A.BIN"), dir / "Game/OBJ/Sub/a.bin");  // exact again
  // A folder in other letter case that comes first in byte order takes over a folded name.
  Age();
  EXPECT_EQ(fs.Resolve("game\\mesh\\b.bin"), dir / "Game/Mesh/b.bin");
  WriteDiskFile(dir / "Game/MESH/b.bin", "first");
  EXPECT_EQ(fs.Resolve("game\\mesh\\b.bin"), dir / "Game/MESH/b.bin");
}

TEST_F(RememberedFolders, FilesAndFoldersRenamedByAnotherProgramAreSeen) {
  EXPECT_EQ(fs.Resolve("game\\obj\\sub\\a.bin"), dir / "Game/OBJ/Sub/a.bin");
  std::filesystem::rename(dir / "Game/OBJ/Sub/a.bin", dir / "Game/OBJ/Sub/A.BIN");
  EXPECT_EQ(fs.Resolve("game\\obj\\sub\\a.bin"), dir / "Game/OBJ/Sub/A.BIN");
  Age();
  EXPECT_EQ(fs.Resolve("game\\obj\\sub\\a.bin"), dir / "Game/OBJ/Sub/A.BIN");
  std::filesystem::rename(dir / "Game/OBJ", dir / "Game/Obj");
  EXPECT_EQ(fs.Resolve("game\\obj\\sub\\a.bin"), dir / "Game/Obj/Sub/A.BIN");
  std::filesystem::rename(dir / "Game/Obj", dir / "Game/Other");
  EXPECT_EQ(fs.Resolve("game\\obj\\sub\\a.bin"), dir / "Game/obj/sub/a.bin");  // as spelled
  EXPECT_FALSE(fs.FileExists("game\\obj\\sub\\a.bin"));
}

TEST_F(RememberedFolders, KovrasOwnChangesAreSeenToo) {
  EXPECT_EQ(fs.Resolve("game\\obj\\sub\\a.bin"), dir / "Game/OBJ/Sub/a.bin");
  ASSERT_TRUE(fs.MoveFile("game\\obj", "game\\Gone"));
  EXPECT_FALSE(fs.FileExists("game\\obj\\sub\\a.bin"));
  ASSERT_TRUE(fs.MakeDirs("game\\obj\\sub"));
  ASSERT_TRUE(fs.MoveFile("game\\gone\\sub\\a.bin", "game\\obj\\sub\\a.bin"));
  EXPECT_EQ(ReadDiskFile(dir / "Game/obj/sub/a.bin"), "a");
  EXPECT_EQ(fs.Resolve("game\\OBJ\\sub\\a.bin"), dir / "Game/obj/sub/a.bin");
}

TEST(PosixFileSystemRoom, TellsTheFreeSpaceAndWhetherAFolderCanBeWritten) {
  testing::TempDir dir;
  PosixFileSystem fs{dir.path()};
  WriteDiskFile(dir / "Game/x", "x");
  std::optional<DiskSpace> space = fs.SpaceOn("game");
  ASSERT_TRUE(space.has_value());
  EXPECT_GT(space->free, 0u);
  EXPECT_GT(space->used, 0u);
  std::optional<DiskSpace> file_space = fs.SpaceOn("game\\X");
  ASSERT_TRUE(file_space.has_value());
  EXPECT_EQ(file_space->device, space->device);
  EXPECT_TRUE(fs.CanWriteIn("GAME"));
  EXPECT_EQ(fs.TakePendingError(), 0);
  EXPECT_FALSE(fs.CanWriteIn("missing"));
  EXPECT_EQ(fs.TakePendingError(), ENOENT);
  EXPECT_FALSE(fs.SpaceOn("missing\\deeper").has_value());
  EXPECT_EQ(fs.TakePendingError(), ENOENT);
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

// A folder made a moment ago by another program: listing it must not stop later look-ups
// of its entries in other letter case.
TEST(PosixFileSystemLookUp, AFreshFolderListedFirstIsStillSearchedWithoutRegardToCase) {
  testing::TempDir dir;
  WriteDiskFile(dir / "Mods/Rival/MOD/OBJ/Obj0.bin", "rival");
  PosixFileSystem fs{dir.path()};
  EXPECT_EQ(fs.List("mods\\rival\\MOD\\obj").size(), 1u);
  EXPECT_EQ(fs.Resolve("mods\\rival\\MOD\\obj\\obj0.bin"), dir / "Mods/Rival/MOD/OBJ/Obj0.bin");
  EXPECT_TRUE(fs.FileExists("mods\\rival\\MOD\\obj\\obj0.bin"));
}

// A copy tool that keeps times (cp -a, rsync -a) sets a folder's modification time back after
// it adds a file: the change is still seen.
TEST(PosixFileSystemLookUp, AFolderWhoseTimeWasSetBackIsListedAfresh) {
  testing::TempDir dir;
  WriteDiskFile(dir / "Game/OBJ/a.bin", "a");
  auto old = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10);
  std::filesystem::last_write_time(dir / "Game/OBJ", old);
  PosixFileSystem fs{dir.path()};
  EXPECT_FALSE(fs.FileExists("game\\obj\\b.bin"));
  WriteDiskFile(dir / "Game/OBJ/B.BIN", "b");
  std::filesystem::last_write_time(dir / "Game/OBJ", old);
  EXPECT_TRUE(fs.FileExists("game\\obj\\b.bin"));
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

// Folders looked at once per command: the command's own changes are seen at once, another
// program's changes made meanwhile at the latest when the command ends.
class Commands : public ::testing::Test {
 protected:
  Commands() {
    WriteDiskFile(dir / "Game/OBJ/a.bin", "a");
    WriteDiskFile(dir / "Game/OBJ/b.bin", "b");
    WriteDiskFile(dir / "mod.bin", "mod");
    // Settled folders, so that their listings are trusted between commands too.
    auto old = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10);
    std::filesystem::last_write_time(dir / "Game/OBJ", old);
    std::filesystem::last_write_time(dir / "Game", old);
  }
  testing::TempDir dir;
  PosixFileSystem fs{dir.path()};
};

TEST_F(Commands, OwnChangesAreSeenAtOnceAndOthersWhenTheCommandEnds) {
  {
    FileCommand command(fs);
    ASSERT_TRUE(fs.FileExists("game\\obj\\a.bin"));
    ASSERT_TRUE(fs.CopyFile("mod.bin", "game\\obj\\New.bin", /*replace=*/false));
    ASSERT_TRUE(fs.DeleteFile("game\\obj\\a.bin"));
    ASSERT_TRUE(fs.MoveFile("game\\obj\\b.bin", "game\\obj\\b.bin.kovrabak"));
    ASSERT_TRUE(fs.MakeDir("game\\obj\\Sub"));
    EXPECT_EQ(fs.Resolve("game\\obj\\new.bin"), dir / "Game/OBJ/New.bin");
    EXPECT_FALSE(fs.Exists("game\\obj\\a.bin"));
    EXPECT_FALSE(fs.Exists("game\\obj\\b.bin"));
    EXPECT_TRUE(fs.FileExists("game\\obj\\B.BIN.KOVRABAK"));
    EXPECT_TRUE(fs.DirExists("game\\obj\\sub"));
    {
      FileCommand nested(fs);
      ASSERT_TRUE(fs.CopyFile("mod.bin", "game\\obj\\sub\\c.bin", /*replace=*/false));
    }
    EXPECT_TRUE(fs.FileExists("game\\obj\\sub\\C.bin"));
    // Another program changes folders the command has looked at.
    WriteDiskFile(dir / "Game/OBJ/Player.bin", "player");
    std::filesystem::remove(dir / "Game/OBJ/New.bin");
    std::filesystem::create_directory(dir / "Game/obj");
  }
  EXPECT_EQ(fs.Resolve("game\\obj\\player.bin"), dir / "Game/obj/player.bin");
  EXPECT_EQ(fs.Resolve("game\\OBJ\\player.bin"), dir / "Game/OBJ/Player.bin");
  EXPECT_FALSE(fs.Exists("game\\OBJ\\new.bin"));
  EXPECT_TRUE(fs.FileExists("game\\OBJ\\sub\\c.bin"));
}

TEST_F(Commands, AChangeTheDiskRefusesShowsWhatAnotherProgramDid) {
  FileCommand command(fs);
  ASSERT_FALSE(fs.Exists("game\\obj\\same.bin"));
  WriteDiskFile(dir / "Game/OBJ/same.bin", "player");
  WriteDiskFile(dir / "Game/OBJ/Other.bin", "player");
  EXPECT_FALSE(fs.CopyFile("mod.bin", "game\\obj\\same.bin", /*replace=*/false));
  EXPECT_EQ(fs.TakePendingError(), EEXIST);
  EXPECT_EQ(ReadDiskFile(dir / "Game/OBJ/same.bin"), "player");
  // The refusal sent the folder's listing away: the next look-ups see both new files.
  EXPECT_TRUE(fs.FileExists("game\\obj\\same.bin"));
  EXPECT_EQ(fs.Resolve("game\\obj\\other.bin"), dir / "Game/OBJ/Other.bin");
  std::filesystem::remove(dir / "Game/OBJ/a.bin");
  EXPECT_FALSE(fs.DeleteFile("game\\obj\\a.bin"));
  EXPECT_EQ(fs.TakePendingError(), ENOENT);
  EXPECT_FALSE(fs.Exists("game\\obj\\a.bin"));
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

TEST(PosixFileSystemRead, ReadsWholeFilesAndHeadsOfEverySize) {
  testing::TempDir dir;
  PosixFileSystem fs{dir.path()};
  const std::string big = std::string(200000, 'b') + "end";
  struct Case {
    std::string content;
    size_t head;
  };
  for (const Case& c : {Case{"", 10}, Case{"abc", 0}, Case{"abc", 2}, Case{"abc", 3},
                        Case{big, 70000}, Case{big, big.size() + 5}}) {
    WriteDiskFile(dir / "f.bin", c.content);
    EXPECT_EQ(fs.ReadFile("F.BIN"), c.content);
    EXPECT_EQ(fs.ReadFileHead("f.bin", c.head), c.content.substr(0, c.head));
  }
  EXPECT_FALSE(fs.ReadFile("missing.bin").has_value());
  EXPECT_EQ(fs.TakePendingError(), ENOENT);
}

}  // namespace
}  // namespace kovra
