// An import killed at any file operation leaves either no trace of the archive in MODS or the
// whole mod, and the player's next step (starting Kovra again, or importing the archive again)
// ends with the whole mod. A game file that the package moves into the mod is, at every point,
// in exactly one of the two places.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "fixture/game_fixture.h"
#include "import/command_line_import.h"
#include "import/import_staging.h"
#include "import/import_test_util.h"
#include "platform/faulty_file_system.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::ImportProgram;
using testing::ReadDiskFile;
using testing::TreeOf;
using testing::WriteDiskFile;

// A plain archive of game files, the usual kind: extraction, then CheckMod's generated
// mod.ini and its moves into MOD.
void MakePlainArchive(ImportProgram& program, const std::string& path) {
  fixture::MakeZip(path, {{"Kill Mod/obj/a.bin", std::string(3000, 'a')},
                          {"Kill Mod/obj/sub/b.bin", "b"},
                          {"Kill Mod/strings/c.str", "c"},
                          {"Kill Mod/level.mis", "level"},
                          {"Kill Mod/readme.txt", "read me"}});
  (void)program;
}

// A package whose [copy&move] lines take a game file into the mod and copy one of its own
// files into the game.
void MakePackage(ImportProgram& program, const std::string& path) {
  WriteDiskFile(program.folders.game + "/obj/orig.bin", "original");
  fixture::MakeZip(path, {{"mod.ini",
                           "[copy&move]\r\nm obj\\orig.bin \\MOD\\obj\\orig.bin\r\n"
                           "c \\MOD\\obj\\new.bin obj\\copied.bin\r\n"},
                          {"MOD/obj/new.bin", "new"},
                          {"readme.txt", "read me"}});
}

using MakeArchive = std::function<void(ImportProgram&, const std::string&)>;

std::string Archive(ImportProgram& program) {
  return program.Path("killmod.zip");
}

std::string Mods(ImportProgram& program) {
  return program.folders.program + "/MODS";
}

// The package's game file is in the game or in the mod, never in both or neither.
void ExpectOriginalOnce(ImportProgram& program) {
  std::string in_game = program.folders.game + "/obj/orig.bin";
  std::string in_mod = Mods(program) + "/killmod/MOD/obj/orig.bin";
  std::string staged = Mods(program) + "/.kovra-import-killmod/MOD/obj/orig.bin";
  int copies = DiskExists(in_game) + DiskExists(in_mod) + DiskExists(staged);
  EXPECT_EQ(copies, 1);
  for (const std::string& path : {in_game, in_mod, staged}) {
    if (DiskExists(path)) {
      EXPECT_EQ(ReadDiskFile(path), "original");
    }
  }
}

// Runs the import in a child process over a file system that kills it at its `kill_at`-th
// operation. True when the child was killed.
bool ImportKilledAt(ImportProgram& program, int kill_at) {
  return RunInChild([&program, kill_at] {
           FaultyFileSystem killing(program.fs);
           killing.KillAtOperation(kill_at);
           Context context{killing, program.log, program.folders, program.pump, program.boxes};
           Extractor extractor(context, program.progress);
           ImportCommandLineArchive(context, extractor, Archive(program));
         }) == ChildEnd::kKilled;
}

void KillAtEveryOperation(const MakeArchive& make, bool moves_a_game_file) {
  // A run that is not killed: how many operations an import takes, and the whole mod.
  int operations = 0;
  std::vector<std::string> whole;
  {
    ImportProgram program;
    make(program, Archive(program));
    FaultyFileSystem counting(program.fs);
    Context context{counting, program.log, program.folders, program.pump, program.boxes};
    Extractor extractor(context, program.progress);
    ASSERT_TRUE(ImportCommandLineArchive(context, extractor, Archive(program)));
    operations = counting.total();
    whole = TreeOf(Mods(program));
  }
  ASSERT_GT(operations, 5);

  int step = std::max(1, operations / 40);
  for (int kill_at = 1; kill_at <= operations; kill_at += step) {
    SCOPED_TRACE("killed before operation " + std::to_string(kill_at));
    ImportProgram program;
    make(program, Archive(program));
    ASSERT_TRUE(ImportKilledAt(program, kill_at));
    if (moves_a_game_file) ExpectOriginalOnce(program);

    // The player's next step, in a new Kovra (a file system that knows nothing yet).
    PosixFileSystem fs(program.folders.program);
    Context context{fs, program.log, program.folders, program.pump, program.boxes};
    Extractor extractor(context, program.progress);
    bool restarted = kill_at % 2 == 1;
    if (restarted) {
      RemoveUnfinishedImports(context);
      std::vector<std::string> after_start = TreeOf(Mods(program));
      EXPECT_TRUE(after_start.empty() || after_start == whole);
      if (moves_a_game_file) ExpectOriginalOnce(program);
    }
    bool was_whole = TreeOf(Mods(program)) == whole;
    program.boxes.shown.clear();
    bool installed = ImportCommandLineArchive(context, extractor, Archive(program));
    if (was_whole) {
      // Only a whole mod is "installed already".
      EXPECT_FALSE(installed);
      ASSERT_EQ(program.boxes.shown.size(), 1u);
      EXPECT_EQ(program.boxes.shown[0].kind, "information");
    } else {
      EXPECT_TRUE(installed);
      EXPECT_TRUE(program.boxes.shown.empty());
    }
    EXPECT_EQ(TreeOf(Mods(program)), whole);
    if (moves_a_game_file) ExpectOriginalOnce(program);
  }
}

TEST(ImportKillTest, KilledImportOfAPlainArchiveLeavesNothingOrTheWholeMod) {
  KillAtEveryOperation(&MakePlainArchive, false);
}

TEST(ImportKillTest, KilledImportOfAPackageGivesBackTheGameFileItTook) {
  KillAtEveryOperation(&MakePackage, true);
}

}  // namespace
}  // namespace kovra
