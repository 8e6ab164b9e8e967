// Activations that cannot be completed are refused before the first change, or undone; the
// player is told why in a box.
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/engine_test_world.h"

namespace kovra {
namespace {

namespace stdfs = std::filesystem;
using fixture::MakeMod;
using testing::Differences;
using testing::EngineTest;

constexpr uint64_t kMiB = 1 << 20;
constexpr char kReadOnlyRefusal[] =
    "Can not activate the mod \"Big Mod\":\rthe game folder can't be written to (Read-only file "
    "system).\rNothing in the game folder was changed.";

// A mod of 100 files of 40 KB (4 MB): new files in old and new folders, and game files that
// it replaces. Another active mod places one of its files too.
class SafetyTest : public EngineTest {
 protected:
  SafetyTest() {
    fixture::Entries files;
    for (int i = 0; i < 100; ++i) {
      std::string folder = i % 3 == 0 ? "obj" : i % 3 == 1 ? "book" : "newstuff/deep";
      files.emplace_back(folder + "/big" + std::to_string(i) + ".bin",
                         std::string(40 * 1024, static_cast<char>('a' + i % 26)));
    }
    files.emplace_back("obj/obj0.bin", "big obj0");
    files.emplace_back("book/book0.bin", "big book0");
    files.emplace_back("obj/shared.bin", "big shared");
    MakeMod(InProgram(""), "big", files, "[modName]\r\nBig Mod\r\n");
    MakeMod(InProgram(""), "small", {{"obj/shared.bin", "small shared"}});
    catalogue.LoadMods();
    engine.Activate(&Mod("small"));
    before = GameFiles();
    warning.answer = true;
  }

  // Nothing of the big mod in the game, and it is not recorded.
  void ExpectUnchanged() {
    EXPECT_EQ(Differences(GameFiles(), before), "");
    EXPECT_FALSE(GameHas("newstuff"));
    EXPECT_EQ(ActiveMods(), "small\r\n");
    EXPECT_FALSE(Mod("big").active);
    EXPECT_TRUE(Mod("small").active);
    EXPECT_EQ(view.enabled_calls.back(), true);
  }

  std::map<std::string, std::string> before;
};

TEST_F(SafetyTest, TooLittleRoomOnTheGameDiskRefusesBeforeAnyChange) {
  fs.SetFreeBytes(3 * kMiB);
  fs.LimitRoom(3 * kMiB);
  engine.Activate(&Mod("big"));
  ExpectUnchanged();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(boxes.shown[0].text,
            "Can not activate the mod \"Big Mod\":\rits files need 5 MB on the game's disk, and "
            "only 3 MB are free.\rNothing in the game folder was changed.");
  EXPECT_EQ(progress.shows, 1);  // small's activation only

  // With room enough it goes in.
  fs.Reset();
  fs.SetFreeBytes(5 * kMiB);
  engine.Activate(&Mod("big"));
  EXPECT_EQ(Game("obj/obj0.bin"), "big obj0");
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(SafetyTest, ReadOnlyGameFolderRefusesBeforeAnyChange) {
  fs.MakeReadOnly(InGame(""));
  for (const auto& entry : stdfs::recursive_directory_iterator(InGame(""))) {
    if (entry.is_directory() && entry.path().string().find("/KOVRA") == std::string::npos) {
      fs.MakeReadOnly(entry.path().string());
    }
  }
  engine.Activate(&Mod("big"));
  ExpectUnchanged();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, kReadOnlyRefusal);
}

// The disk fills up while the mod goes in (another program writes, or the free space was
// misreported): at each point, what was placed goes again and the other mod keeps its copy.
TEST_F(SafetyTest, CopyFailingMidwayUndoesTheActivationAndNamesTheFile) {
  for (uint64_t room : {uint64_t{0}, 30 * 1024 * uint64_t{41}, 3 * kMiB + 17}) {
    SCOPED_TRACE("room " + std::to_string(room));
    fs.SetFreeBytes(1024 * kMiB);
    fs.LimitRoom(room);
    boxes.shown.clear();
    engine.Activate(&Mod("big"));
    fs.Reset();
    ExpectUnchanged();
    EXPECT_EQ(Game("obj/shared.bin"), "small shared");
    EXPECT_TRUE(Backups().empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.starts_with("Can not activate the mod \"Big Mod\":\r\""))
        << boxes.shown[0].text;
    EXPECT_TRUE(
        boxes.shown[0].text.ends_with("\" could not be copied into the game folder: No space left "
                                      "on device.\rThe files it had put into the game "
                                      "were taken out again."))
        << boxes.shown[0].text;
  }
  // Nothing is left that would stand in the way of the next try.
  engine.Activate(&Mod("big"));
  EXPECT_TRUE(Mod("big").active);
  EXPECT_EQ(Game("obj/shared.bin"), "big shared");
  engine.Deactivate(&Mod("big"));
  EXPECT_EQ(Differences(GameFiles(), before), "");
}

TEST_F(SafetyTest, DeactivationThatCannotRestoreAFileSaysSoInABox) {
  engine.Activate(&Mod("big"));
  ASSERT_TRUE(boxes.shown.empty());
  fs.FailAlways(FsOp::kMoveFile);
  engine.Deactivate(&Mod("big"));
  fs.Reset();
  EXPECT_FALSE(Mod("big").active);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "warning");
  EXPECT_EQ(boxes.shown[0].text,
            "The mod \"Big Mod\" was deactivated, but these game files could not be put back:"
            "\robj\\obj0.bin (Input/output error)\rbook\\book0.bin (Input/output error)"
            "\rTheir backups (\".kovrabak\") stay in the game folder.");
  EXPECT_EQ(Game("obj/obj0.bin.kovrabak"), "original obj 0\n");
}

// A small ext4 disk image, loop-mounted over a folder whose content it takes over.
class SmallDisk {
 public:
  /// Empty when mounted, else why not.
  std::string MountOver(const std::string& folder, const std::string& image, int mib) {
    if (geteuid() != 0) return "not root";
    std::string q = "'" + folder + "'";
    std::string img = "'" + image + "'";
    std::string mnt = "'" + image + ".mnt'";
    std::string script = "set -e; exec >/dev/null 2>&1; truncate -s " + std::to_string(mib) + "M " +
                         img + "; mkfs.ext4 -q -F -m 0 " + img + "; mkdir " + mnt +
                         "; mount -o loop " + img + " " + mnt + "; cp -a " + q + "/. " + mnt +
                         "; umount " + mnt + "; mount -o loop " + img + " " + q;
    if (std::system(("sh -c \"" + script + "\"").c_str()) != 0) {
      return "mkfs.ext4 or a loop mount failed (no loop devices in this container?)";
    }
    folder_ = folder;
    return "";
  }
  bool RemountReadOnly() {
    return std::system(("mount -o remount,ro '" + folder_ + "'").c_str()) == 0;
  }
  ~SmallDisk() {
    if (!folder_.empty()) std::system(("umount -l '" + folder_ + "'").c_str());
  }

 private:
  std::string folder_;
};

uint64_t FreeOnDisk(const std::string& path) {
  struct statvfs st {};
  return statvfs(path.c_str(), &st) == 0 ? st.f_bavail * st.f_frsize : 0;
}

// The same cases on a real disk: 3 MB free refuses; a disk that fills midway (the free space
// misreported) is undone with the system's own reason; a read-only mount refuses.
TEST_F(SafetyTest, OnASmallExt4DiskFullAndReadOnlyActivationsChangeNothing) {
  SmallDisk disk;
  std::string why = disk.MountOver(InGame(""), dir / "disk.img", 24);
  if (!why.empty()) GTEST_SKIP() << "no loop-mounted ext4 disk: " << why;
  ASSERT_EQ(Differences(GameFiles(), before), "");
  uint64_t free = FreeOnDisk(InGame(""));
  ASSERT_GT(free, 3 * kMiB);
  ASSERT_EQ(std::system(("fallocate -l " + std::to_string(free - 3 * kMiB) + " '" +
                         InProgram("filler") + "'")
                            .c_str()),
            0);

  engine.Activate(&Mod("big"));
  ExpectUnchanged();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("on the game's disk, and only 3 MB are free."),
            std::string::npos)
      << boxes.shown[0].text;

  fs.SetFreeBytes(1024 * kMiB);
  engine.Activate(&Mod("big"));
  fs.Reset();
  ExpectUnchanged();
  EXPECT_TRUE(Backups().empty());
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_NE(boxes.shown[1].text.find(
                "could not be copied into the game folder: No space left on device."),
            std::string::npos)
      << boxes.shown[1].text;

  std::filesystem::remove(InProgram("filler"));
  ASSERT_TRUE(disk.RemountReadOnly());
  engine.Activate(&Mod("big"));
  ExpectUnchanged();
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[2].text, kReadOnlyRefusal);
}

}  // namespace
}  // namespace kovra
