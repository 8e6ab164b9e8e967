#include "engine/placement_check.h"

#include <gtest/gtest.h>

#include "engine/engine_test_world.h"

namespace kovra {
namespace {

using testing::EngineTest;

// Sizes come from the mod's folder whatever the case of the listed names; each file takes
// whole blocks; files that activation skips count for nothing.
TEST_F(EngineTest, BytesNeededCountsWholeBlocksOfThePlacedFiles) {
  fixture::MakeMod(InProgram(""), "m",
                   {{"obj/a.bin", std::string(1, 'a')},
                    {"obj/b.bin", std::string(4097, 'b')},
                    {"top.txt", ""},
                    {"new/deep/c.bin", std::string(4096, 'c')}});
  ModRecord record;
  record.name = "m";
  record.SetFiles({"OBJ\\A.BIN", "obj\\b.bin", "top.txt", "new\\deep\\c.bin", "obj\\missing.bin",
                   "..\\outside.bin", "KOVRA\\kovra.ini"});
  EXPECT_EQ(BytesNeeded(fs, record, folders.program), (1u << 20) + 4096 + 8192 + 0 + 4096);
}

// The files are added up only when the disk might be too full: while more is free than all
// that the disk holds, the mod kept on it fits (the files here take more than the disk says it
// holds, as compressed files do, to show which way was taken).
TEST_F(EngineTest, RoomIsAddedUpOnlyWhenTheDiskMightBeTooFull) {
  constexpr uint64_t kMiB = 1 << 20;
  fixture::MakeMod(InProgram(""), "m", {{"obj/big.bin", std::string(3 * kMiB, 'b')}});
  ModRecord record;
  record.name = "m";
  record.SetFiles({"obj\\big.bin"});  // needs 4 MB with the margin
  struct Case {
    uint64_t free, used;
    bool refused;
  } cases[] = {{2 * kMiB, kMiB, false},
               {2 * kMiB, kMiB + 1, true},
               {4 * kMiB, 100 * kMiB, false},
               {4 * kMiB - 1, 100 * kMiB, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.free) + " free, " + std::to_string(c.used) + " used");
    fs.SetFreeBytes(c.free);
    fs.SetUsedBytes(c.used);
    EXPECT_EQ(WhyNoRoom(fs, record, folders.program).has_value(), c.refused);
  }
}

// Each folder once, however the mod spells it.
TEST_F(EngineTest, FoldersWrittenAreTheNearestExistingOnes) {
  ModRecord record;
  record.name = "m";
  // files run in the reverse order of the list
  record.SetFiles({"book\\new\\x.bin", "newdir\\a\\b.bin", "obj\\o.bin", "top.txt",
                   "OBJ\\second.bin", "newdir\\c.bin"});
  EXPECT_EQ(FoldersWritten(fs, record, folders.program),
            (std::vector<std::string>{"", "OBJ", "book"}));
}

TEST_F(EngineTest, PlaceableWhenThereIsRoomAndTheFoldersCanBeWritten) {
  ModRecord record;
  record.name = "m";
  record.SetFiles({"obj\\o.bin"});
  EXPECT_EQ(WhyNotPlaceable(fs, record, folders.program), std::nullopt);
  fs.SetFreeBytes((1u << 20) - 1);
  EXPECT_EQ(WhyNotPlaceable(fs, record, folders.program),
            "its files need 1 MB on the game's disk, and only 1023 KB are free.");
  fs.Reset();
  fs.MakeReadOnly(InGame("obj"));
  EXPECT_EQ(WhyNotPlaceable(fs, record, folders.program),
            "the game's folder \"obj\" can't be written to (Read-only file system).");
}

}  // namespace
}  // namespace kovra
