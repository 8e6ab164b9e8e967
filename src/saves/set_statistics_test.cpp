/*
 * Tests the statistics on small worlds. OneSet holds one set: a named savegame, a slot without a
 * campaign, a short campaign and a slot that is a file. A sparse 5 GiB file covers sizes past 32
 * bits.
 */
#include "saves/set_statistics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "saves/saves_test_support.h"

namespace kovra {
namespace {

using testing::SavesWorld;
namespace stdfs = std::filesystem;

TEST(SavegameName, TakesTheZeroEndedNameAtOffset296) {
  struct Case {
    const char* what;
    std::string head;
    std::string name;
  };
  // 552 bytes with no zero byte, so the name runs the full 256 bytes from offset 296.
  std::string no_zero(552, 'x');
  const Case cases[] = {
      {"a name", fixture::CampaignBytes("Medical", 552), "Medical"},
      {"bytes after 552 are not read", fixture::CampaignBytes("Ops", 4096), "Ops"},
      {"Windows-1252 bytes stay bytes",
       fixture::CampaignBytes("M\xE9"
                              "dical"),
       "M\xE9"
       "dical"},
      {"an empty name", fixture::CampaignBytes("", 552), ""},
      {"no zero byte: all 256 bytes", no_zero, std::string(256, 'x')},
      {"shorter than 552 bytes", fixture::CampaignBytes("Medical", 551), ""},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SavegameName(c.head), c.name) << c.what;
  }
}

TEST(FormatMegabytes, ShowsWholeMebibytesBeyondFourGigabytes) {
  EXPECT_EQ(FormatMegabytes(0), "0 MB");
  // One byte under a mebibyte still shows 0.
  EXPECT_EQ(FormatMegabytes((1u << 20) - 1), "0 MB");
  EXPECT_EQ(FormatMegabytes(1u << 20), "1 MB");
  EXPECT_EQ(FormatMegabytes(uint64_t{5} << 30), "5120 MB");
}

// A set folder with a savegame in current, a slot without campaign (a file and a folder), a
// savegame whose campaign is too short for a name, and a slot that is a file.
struct OneSet : SavesWorld {
  OneSet() {
    Save("set/current", "Medical", 1000);
    fixture::WriteFile(game + "/set/save_2/leftover.bin", std::string(500, 'l'));
    stdfs::create_directories(game + "/set/save_2/sub");
    fixture::WriteFile(game + "/set/save_14/campaign", std::string(100, 'c'));
    fixture::WriteFile(game + "/set/save_0", "a file, not a slot folder");
  }
  uint64_t Size(const std::string& path) const { return stdfs::file_size(game + "/" + path); }
};

TEST(ListSetSaves, ShowsSixteenLinesAndCountsEveryFileOfTheSlots) {
  OneSet world;
  // The path is relative to the program folder the disk is rooted at, so it reaches game/set.
  SetListing set = ListSetSaves(world.disk, "..\\set\\");

  std::vector<std::string> expected(16, "--");
  expected[0] = "0 Medical";
  expected[15] = "15 ";  // a savegame, but no name in a short campaign file
  EXPECT_EQ(set.lines, expected);
  EXPECT_EQ(set.savegames, 2);
  // The 500 bytes in save_2 count although it holds no savegame; its sub folder and the save_0
  // file add nothing.
  EXPECT_EQ(set.bytes, world.Size("set/current/campaign") + 1000 + 500 + 100);
}

TEST(CountSetSaves, CountsOnlySlotsHoldingASavegameWithEveryEntry) {
  OneSet world;
  StoreTotals totals;
  CountSetSaves(world.disk, "..\\set\\", totals);
  CountSetSaves(world.disk, "..\\missing\\", totals);

  // The missing folder adds a set but no savegame, so -1 plus two calls gives 1.
  EXPECT_EQ(totals.sets, 1);
  EXPECT_EQ(totals.savegames, 2);
  // Unlike the listing, the 500 bytes of save_2 are left out because that slot has no campaign.
  EXPECT_EQ(totals.bytes, world.Size("set/current/campaign") + 1000 + 100);
}

TEST(SetStatistics, CountSetsLargerThanFourGigabytes) {
  SavesWorld world;
  world.Save("big/save_4", "Huge", 10);
  // Grown to 5 GiB without writing data; both sums must hold it in 64 bits.
  std::filesystem::resize_file(world.game + "/big/save_4/game.sav", uint64_t{5} << 30);  // sparse

  SetListing set = ListSetSaves(world.disk, "..\\big");
  StoreTotals totals;
  CountSetSaves(world.disk, "..\\big", totals);

  EXPECT_EQ(FormatMegabytes(set.bytes), "5120 MB");
  EXPECT_EQ(FormatMegabytes(totals.bytes), "5120 MB");
}

}  // namespace
}  // namespace kovra
