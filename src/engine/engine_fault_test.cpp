// A disk that fails mid-way: whatever operation fails, no original game file is lost.
#include <gtest/gtest.h>

#include "engine/engine_test_world.h"

namespace kovra {
namespace {

using fixture::MakeMod;
using testing::EngineTest;
using testing::WriteDiskFile;

using Scene = testing::SharedFilesWorld;

enum class Fault { kAnyOperation, kStat };

// Makes the k-th operation (of any kind, or the k-th Stat) fail.
void Arm(FaultyFileSystem& fs, Fault fault, int k) {
  if (fault == Fault::kAnyOperation) {
    fs.FailNthOperation(k);
  } else {
    fs.FailCall(FsOp::kStat, k);
  }
}

class FaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(FaultTest, AnyFailureDuringActivationIsUndoneByDeactivation) {
  int k = 1;
  for (;; ++k) {
    SCOPED_TRACE("failing operation " + std::to_string(k));
    Scene scene;
    Arm(scene.fs, GetParam(), k);
    int failures = scene.fs.failures();
    scene.engine.Activate(&scene.Mod("beta"));
    bool failed = scene.fs.failures() > failures;
    scene.fs.Reset();

    scene.engine.DeactivateMod(scene.Mod("beta"));
    // alpha's copy of obj0.bin stays while alpha is active.
    EXPECT_EQ(scene.LostOriginals(/*backup_counts=*/true), "");
    EXPECT_EQ(scene.Game("obj/obj0.bin"), "a0");
    EXPECT_EQ(testing::ReadDiskFile(scene.dir / "victim.bin"), "<missing>");
    scene.engine.DeactivateMod(scene.Mod("alpha"));
    EXPECT_TRUE(scene.Backups().empty());
    EXPECT_EQ(testing::Differences(scene.GameFiles(), scene.originals), "");
    if (!failed) break;  // k lies beyond the activation's last operation
    ASSERT_LT(k, 1000);
  }
  EXPECT_GT(k, 5);  // the failures did reach the files
}

TEST_P(FaultTest, AnyFailureDuringDeactivationKeepsEachOriginalInPlaceOrInItsBackup) {
  int k = 1;
  for (;; ++k) {
    SCOPED_TRACE("failing operation " + std::to_string(k));
    Scene scene;
    scene.engine.Activate(&scene.Mod("beta"));
    Arm(scene.fs, GetParam(), k);
    int failures = scene.fs.failures();
    scene.engine.DeactivateMod(scene.Mod("beta"));
    bool failed = scene.fs.failures() > failures;
    scene.fs.Reset();
    EXPECT_EQ(scene.LostOriginals(/*backup_counts=*/true), "");

    // Activating and deactivating the mod again on a healthy disk puts every original back.
    scene.engine.Activate(&scene.Mod("beta"));
    scene.engine.DeactivateMod(scene.Mod("beta"));
    scene.engine.DeactivateMod(scene.Mod("alpha"));
    EXPECT_EQ(scene.LostOriginals(/*backup_counts=*/false), "");
    EXPECT_TRUE(scene.Backups().empty());
    if (!failed) break;
    ASSERT_LT(k, 1000);
  }
  EXPECT_GT(k, 5);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::Values(Fault::kAnyOperation, Fault::kStat),
                         [](const auto& info) {
                           return info.param == Fault::kStat ? "Stat" : "AnyOperation";
                         });

class UnrecordableTest : public EngineTest, public ::testing::WithParamInterface<FsOp> {};

TEST_P(UnrecordableTest, ActivationThatCannotBeRecordedLeavesTheGameAlone) {
  WriteDiskFile(InProgram("activemod.dta"), "ghost\r\n");
  MakeMod(InProgram(""), "m", {{"obj/obj0.bin", "m"}, {"obj/new.bin", "n"}});
  catalogue.LoadMods();
  auto before = GameFiles();
  fs.FailCall(GetParam(), 1);
  engine.Activate(&Mod("m"));
  EXPECT_EQ(testing::Differences(GameFiles(), before), "");
  EXPECT_EQ(ActiveMods(), "ghost\r\n");
  EXPECT_FALSE(Mod("m").active);
  EXPECT_EQ(std::count(screen.lines.begin(), screen.lines.end(),
                       "Unexpected: problems with activemod.dta"),
            1);
  EXPECT_EQ(progress.shows, 0);
  EXPECT_EQ(view.enabled_calls, (std::vector<bool>{false, true}));
}

INSTANTIATE_TEST_SUITE_P(ReadOrWrite, UnrecordableTest,
                         ::testing::Values(FsOp::kReadFile, FsOp::kWriteFile),
                         [](const auto& info) {
                           return info.param == FsOp::kReadFile ? "Unreadable" : "Unwritable";
                         });

TEST_F(EngineTest, AFileThatCannotBeBackedUpUndoesTheActivation) {
  MakeMod(InProgram(""), "m", {{"obj/new.bin", "n"}, {"obj/obj0.bin", "m"}});
  catalogue.LoadMods();
  fs.FailCall(FsOp::kMoveFile, 1);
  engine.Activate(&Mod("m"));
  EXPECT_EQ(Game("obj/obj0.bin"), "original obj 0\n");
  EXPECT_FALSE(GameHas("obj/new.bin"));  // taken out again
  EXPECT_FALSE(Mod("m").active);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("could not be kept as a backup"), std::string::npos);
  // A later deactivation finds nothing of the mod's to take out.
  engine.DeactivateMod(Mod("m"));
  EXPECT_EQ(Game("obj/obj0.bin"), "original obj 0\n");
}

// A file of the player's own (not one of the game's) that a mod also brings: whichever copy
// fails (the first try, which never replaces, or the copy after the backup was made), the
// player's file is in place afterwards and nothing is said to have been placed.
TEST_F(EngineTest, AFailedCopyLeavesThePlayersOwnFileOfThatName) {
  for (int failing_copy : {1, 2}) {
    SCOPED_TRACE("failing copy " + std::to_string(failing_copy));
    WriteDiskFile(InGame("obj/mine.bin"), "the player's own");
    MakeMod(InProgram(""), "m" + std::to_string(failing_copy), {{"obj/mine.bin", "the mod's"}});
    catalogue.LoadMods();
    fs.FailCall(FsOp::kCopyFile, failing_copy);
    boxes.shown.clear();
    engine.Activate(&Mod("m" + std::to_string(failing_copy)));
    fs.Reset();
    EXPECT_EQ(Game("obj/mine.bin"), "the player's own");
    EXPECT_FALSE(GameHas("obj/mine.bin.kovrabak"));
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
}

}  // namespace
}  // namespace kovra
