// Activation and deactivation killed at any file operation: after a restart the player
// finishes the work with the usual commands, and every original file is back exactly once
// with its content, with nothing left over that needs fixing by hand.
#include <gtest/gtest.h>

#include "engine/engine_test_world.h"

namespace kovra {
namespace {

using testing::Differences;
using testing::SharedFilesWorld;

// What a restart does: the mod list and the inventory are read again from the disk.
void Restart(SharedFilesWorld& world) {
  world.catalogue.LoadMods();
  world.inventory.LoadOriginals(world.ctx);
}

// After the restart: a mod shown active is deactivated (the player takes it out); then
// both mods go in and out once more, and nothing of them stays.
void TakeOutAndCheck(SharedFilesWorld& world) {
  Restart(world);
  if (world.Mod("beta").active) world.engine.Deactivate(&world.Mod("beta"));
  EXPECT_TRUE(world.Mod("alpha").active);
  EXPECT_EQ(world.LostOriginals(/*backup_counts=*/true), "");
  EXPECT_EQ(world.Game("obj/obj0.bin"), "a0");
  EXPECT_EQ(world.Game("obj/shared.bin"), "a-shared");

  world.engine.Activate(&world.Mod("beta"));
  EXPECT_EQ(world.Game("obj/obj0.bin"), "b0");
  world.engine.Deactivate(&world.Mod("beta"));
  world.engine.Deactivate(&world.Mod("alpha"));
  EXPECT_EQ(Differences(world.GameFiles(), world.originals), "");
  EXPECT_FALSE(world.GameHas("newdir"));
  EXPECT_EQ(world.ActiveMods(), "");
  EXPECT_TRUE(world.boxes.shown.empty());
}

enum class Work { kActivation, kDeactivation };

class EngineKillTest : public ::testing::TestWithParam<Work> {};

TEST_P(EngineKillTest, KilledAtAnyOperationTheRestartedWorkLeavesEveryOriginal) {
  int k = 1;
  for (;; ++k) {
    SCOPED_TRACE("killed at operation " + std::to_string(k));
    SharedFilesWorld world;
    if (GetParam() == Work::kDeactivation) world.engine.Activate(&world.Mod("beta"));
    ChildEnd end = RunInChild([&world, k] {
      world.fs.KillAtOperation(k);
      if (GetParam() == Work::kActivation) {
        world.engine.Activate(&world.Mod("beta"));
      } else {
        world.engine.Deactivate(&world.Mod("beta"));
      }
    });
    ASSERT_NE(end, ChildEnd::kFailed);
    TakeOutAndCheck(world);
    if (end == ChildEnd::kFinished) break;
    ASSERT_LT(k, 1000);
  }
  EXPECT_GT(k, 10);
}

INSTANTIATE_TEST_SUITE_P(Work, EngineKillTest,
                         ::testing::Values(Work::kActivation, Work::kDeactivation),
                         [](const auto& info) {
                           return info.param == Work::kActivation ? "Activation" : "Deactivation";
                         });

}  // namespace
}  // namespace kovra
