#include "engine/game_paths.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

// The slot folders deactivation leaves in place: the game's names in any letter case, and no
// look-alike (a leading zero, a slot past the last, a longer name).
TEST(GamePaths, SaveSlotNames) {
  const struct {
    const char* name;
    bool slot;
  } cases[] = {
      {"current", true},  {"CURRENT", true},   {"save_0", true},    {"Save_9", true},
      {"SAVE_14", true},  {"save_10", true},   {"save_15", false},  {"save_00", false},
      {"save_01", false}, {"save_", false},    {"save", false},     {"save_1a", false},
      {"save_-1", false}, {"save_014", false}, {"currents", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSaveSlotName(c.name), c.slot) << c.name;
  for (const std::string& slot : kSaveSlots) EXPECT_TRUE(IsSaveSlotName(slot)) << slot;
  EXPECT_EQ(kSaveSlots.size(), 16u);
}

// A backup's name is the kept file's name and the suffix in any letter case; the suffix alone
// keeps nothing.
TEST(GamePaths, BackupNames) {
  const struct {
    const char* name;
    const char* kept;  // null: no backup's name
  } cases[] = {
      {"a.bin.kovrabak", "a.bin"}, {"obj\\A.BIN.KovraBak", "obj\\A.BIN"},
      {"x.KOVRABAK", "x"},         {".kovrabak", nullptr},
      {"a.bin", nullptr},          {"a.kovrabak.bin", nullptr},
      {"a.kovrabakx", nullptr},    {"", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsBackupName(c.name), c.kept != nullptr) << c.name;
    EXPECT_EQ(BackedUpPath(c.name), c.kept ? c.kept : c.name) << c.name;
  }
}

}  // namespace
}  // namespace kovra
