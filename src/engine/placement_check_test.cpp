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
