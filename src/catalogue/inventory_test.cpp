/*
 * Tests the inventory of game files. ListFiles walks a folder tree into lines of
 * backslash-separated, lower-cased paths, and WriteInventory stores those lines as files.dta in
 * the program folder. An Inventory then loads that file with LoadOriginals and answers
 * FileIsOriginal. Each test uses the ProgramTest fixture's file system, context and screen.
 */
#include "catalogue/inventory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/text_file.h"
#include "support/program_fixture.h"

namespace kovra {
namespace {

using testing::ReadDiskFile;
using testing::WriteDiskFile;

class InventoryTest : public testing::ProgramTest {};

// Only the letter case changes: a name with a non-ASCII byte comes back exactly as written. A
// folder named "KOVRA" in capitals is left out with everything under it, but "Kovra" is listed,
// and an empty folder gives no line.
TEST_F(InventoryTest, ListsEveryFileLowerCasedAndLeavesOutKovraFolders) {
  testing::TempDir tree;
  WriteDiskFile(tree / "Shock2.EXE", "");
  WriteDiskFile(tree / "RES/Obj.crf", "");
  WriteDiskFile(tree / "RES/.hidden", "");
  WriteDiskFile(tree / "a/KOVRA/inside.txt", "");
  WriteDiskFile(tree / "a/Kovra/listed.txt", "");
  WriteDiskFile(tree / "\xC4pfel.txt", "");
  std::filesystem::create_directories(tree / "empty");
  ASSERT_TRUE(fs.ChangeDir(tree.path()));
  std::string lines;
  ListFiles(fs, "", lines);
  std::vector<std::string> got = SplitLines(lines);
  // The listing's order is not checked, only its content.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"a\\kovra\\listed.txt", "res\\.hidden", "res\\obj.crf",
                                           "shock2.exe", "\xC4pfel.txt"}));
}

TEST_F(InventoryTest, WrittenInventoryAnswersOriginalQuestions) {
  WriteInventory(ctx);
  std::string written = ReadDiskFile(InProgram("files.dta"));
  EXPECT_NE(written.find("obj\\obj0.bin\r\n"), std::string::npos);
  EXPECT_EQ(written.find("kovra.ini"), std::string::npos);  // the program folder is left out

  // Adds three odd lines to the written file: one with capitals, one of 300 bytes and an empty
  // one.
  WriteDiskFile(InProgram("files.dta"),
                written + "Upper\\Case.bin\r\n" + std::string(300, 'x') + "\r\n\r\n");
  Inventory inventory;
  inventory.LoadOriginals(ctx);
  struct Case {
    std::string path;
    bool original;
  } cases[] = {
      {"OBJ\\Obj0.BIN", true},     // only the query is folded
      {"upper\\case.bin", false},  // a stored line with capitals never matches
      {"Upper\\Case.bin", false},
      {std::string(300, 'x'), false},  // stored cut to 255
      {"obj\\new.bin", false},
      {"", false},
      // Asked in files.dta's own form, or in another form of the same path.
      {"obj\\obj0.bin", true},
      {"obj/obj0.bin", true},
      {".\\obj\\\\obj0.bin", true},
      {std::string(255, 'x'), true},
  };
  // Each case is streamed into its failure message so that a failing path can be told apart from
  // the others.
  for (const Case& c : cases) EXPECT_EQ(inventory.FileIsOriginal(c.path), c.original) << c.path;
  // Lines that can never match do not make the inventory unusable.
  EXPECT_TRUE(inventory.usable());
}

TEST_F(InventoryTest, MissingInventoryIsReportedAndMatchesNothing) {
  Inventory inventory;
  inventory.LoadOriginals(ctx);
  // A missing files.dta is reported on screen rather than failing. The inventory then stays
  // unusable and answers false for every path, even one that is surely in the game.
  EXPECT_EQ(screen.lines.front(), "Unexpected: Can't load files.dta!");
  EXPECT_FALSE(inventory.usable());
  EXPECT_FALSE(inventory.FileIsOriginal("shock2.exe"));
}

}  // namespace
}  // namespace kovra
