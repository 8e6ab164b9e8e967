/*
 * Tests the folder and archive imports against a fresh temporary program layout built by
 * ImportProgram, and checks what ends up on disk. The fixture records each shown box in
 * boxes.shown and each progress position in progress, so the tests can assert what the user would
 * see. FaultyFileSystem wraps the fixture's file system to make chosen operations fail, which
 * exercises the failure paths. ShowImportResult is called separately in each test to check which
 * kind of box, if any, follows each outcome.
 */
#include "import/folder_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixture/game_fixture.h"
#include "import/import_test_util.h"
#include "platform/faulty_file_system.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::ImportProgram;
using testing::ReadDiskFile;
using testing::WriteDiskFile;
namespace stdfs = std::filesystem;

class FolderImportTest : public ::testing::Test {
 protected:
  // Builds a path under the fixture's MODS folder with forward slashes, for the disk helpers. An
  // empty relative path gives MODS itself.
  std::string Mods(const std::string& relative = "") {
    return program.folders.program + "/MODS" + (relative.empty() ? "" : "/" + relative);
  }
  // Everything under a folder, as relative paths, sorted.
  std::vector<std::string> Tree(const std::string& root) {
    // recursive_directory_iterator does not follow symlinks by default, so a link appears as
    // itself. Sorting makes the comparison independent of listing order. A missing root throws.
    std::vector<std::string> paths;
    for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
      paths.push_back(stdfs::relative(entry.path(), root).string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  // A new ImportProgram is built for each test, so no test sees another's files or boxes.
  ImportProgram program;
};

TEST_F(FolderImportTest, KovraPackageIsCopiedUnderItsNameAndChecked) {
  std::string source = program.Path("downloads/Better HUD");
  WriteDiskFile(source + "/mod.ini",
                "[modName]\r\nBetter HUD\r\n[copy&move]\r\ncopy \\MOD\\iface\\hud.bin "
                "\\MOD\\iface\\hud2.bin\r\n");
  WriteDiskFile(source + "/MOD/iface/hud.bin", "hud");
  WriteDiskFile(source + "/readme.txt", "read");

  // The trailing "/" checks that the mod name is still taken from the last path part.
  ImportResult result = ImportModFolder(program.context, source + "/");
  EXPECT_TRUE(result.installed());
  EXPECT_EQ(result.folder, "Better HUD");
  EXPECT_EQ(ReadDiskFile(Mods("Better HUD/MOD/iface/hud.bin")), "hud");
  // The [copy&move] line runs on the copy in MODS, so hud2.bin must not appear in the source
  // folder.
  EXPECT_EQ(ReadDiskFile(Mods("Better HUD/MOD/iface/hud2.bin")), "hud");  // [copy&move] ran
  EXPECT_EQ(ReadDiskFile(Mods("Better HUD/readme.txt")), "read");
  EXPECT_EQ(ReadDiskFile(source + "/MOD/iface/hud.bin"), "hud");  // the original stays
  EXPECT_FALSE(DiskExists(source + "/MOD/iface/hud2.bin"));
  EXPECT_TRUE(program.boxes.shown.empty());
}

TEST_F(FolderImportTest, CopyShowsItsProgress) {
  std::string source = program.Path("Four");
  // Four files give four positions: 250, 500, 750 and 1000.
  for (const char* file : {"MOD/obj/a", "MOD/obj/b", "MOD/mesh/c", "readme.txt"}) {
    WriteDiskFile(source + "/" + file, "x");
  }
  ASSERT_TRUE(ImportModFolder(program.context, source, &program.progress).installed());
  EXPECT_EQ(program.progress.caption, "Copying: " + source);
  EXPECT_EQ(program.progress.positions.size(), 4u);
  EXPECT_EQ(program.progress.positions.back(), 1000);
  // Finish hides the window once the copy ends.
  EXPECT_FALSE(program.progress.visible);
}

TEST_F(FolderImportTest, PlainFolderOfGameFilesIsNormalised) {
  std::string source = program.Path("Plain Levels");
  WriteDiskFile(source + "/Mesh/new.bin", "mesh");
  WriteDiskFile(source + "/medsci1.mis", "level");
  WriteDiskFile(source + "/readme.txt", "read");
  // The link points outside the mod folder. Copy leaves it out and logs a line naming it with a
  // backslash, because JoinPath joins with one.
  stdfs::create_symlink("/etc/passwd", source + "/passwords");

  ImportResult result = ImportModFolder(program.context, source);
  ASSERT_TRUE(result.installed());
  EXPECT_EQ(Tree(Mods("Plain Levels")),
            (std::vector<std::string>{"MOD", "MOD/Mesh", "MOD/Mesh/new.bin", "MOD/medsci1.mis",
                                      "mod.ini", "readme.txt"}));
  std::vector<std::string> log = program.LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "Unexpected: " + source + "\\passwords is not a plain file - left out."),
            log.end());
}

TEST_F(FolderImportTest, RefusalsChangeNothing) {
  // An installed mod "Shock"; the source folder "shock" differs from it only in case, and the test
  // expects it to be refused.
  WriteDiskFile(Mods("Shock/MOD/obj/a.bin"), "old");
  std::string same_name = program.Path("downloads/shock");
  WriteDiskFile(same_name + "/MOD/obj/a.bin", "new");
  struct Case {
    std::string folder;
    std::string message;
  };
  // The program folder holds MODS itself, and the game folder holds the program folder, so both
  // must be refused.
  for (const Case& c : {
           Case{same_name, "Mod is allready installed:\r" + same_name},
           Case{program.folders.program,
                "This folder holds Kovra's own mods and can't be installed as a mod:\r" +
                    program.folders.program},
           Case{program.folders.game,
                "This folder holds Kovra's own mods and can't be "
                "installed as a mod:\r" +
                    program.folders.game},
       }) {
    SCOPED_TRACE(c.folder);
    std::vector<std::string> before = Tree(Mods());
    ImportResult result = ImportModFolder(program.context, c.folder);
    EXPECT_EQ(result.outcome, ImportResult::Outcome::kRefused);
    EXPECT_EQ(result.message, c.message);
    // A refusal must leave MODS unchanged, and the same holds for the installed mod's file checked
    // after the loop.
    EXPECT_EQ(Tree(Mods()), before);
    program.boxes.shown.clear();
    ShowImportResult(program.context, result);
    ASSERT_EQ(program.boxes.shown.size(), 1u);
    // Refusals are shown as information boxes.
    EXPECT_EQ(program.boxes.shown[0].kind, "information");
    EXPECT_EQ(program.boxes.shown[0].text, c.message);
  }
  EXPECT_EQ(ReadDiskFile(Mods("Shock/MOD/obj/a.bin")), "old");
}

TEST_F(FolderImportTest, CopyThatFailsHalfwayLeavesNothingBehind) {
  std::string source = program.Path("Big Mod");
  // Five files plus mod.ini, so the installed tree at the end holds eight entries.
  for (int i = 0; i < 5; ++i) WriteDiskFile(source + "/MOD/obj/f" + std::to_string(i), "x");
  WriteDiskFile(source + "/mod.ini", "[modName]\r\nBig\r\n");
  // Each of the three operations is made to fail once, at its first or its third call, in six
  // separate runs.
  for (FsOp op : {FsOp::kCopyFile, FsOp::kMakeDir, FsOp::kList}) {
    for (int n : {1, 3}) {
      // The trace label tells the six runs apart: the operation's value times ten plus the call
      // number.
      SCOPED_TRACE(static_cast<int>(op) * 10 + n);
      FaultyFileSystem faulty(program.fs);
      faulty.FailCall(op, n);
      // The context uses the faulty file system but shares the fixture's log, folders, pump and
      // boxes.
      Context context{faulty, program.log, program.folders, program.pump, program.boxes};
      ImportResult result = ImportModFolder(context, source);
      EXPECT_EQ(result.outcome, ImportResult::Outcome::kFailed);
      // rfind at position 0 is a prefix test, because the path after the prefix depends on where
      // the copy failed.
      EXPECT_EQ(result.message.rfind("Can't install the mod folder:\r" + source + "\r", 0), 0u)
          << result.message;
      // A failed copy leaves no mod folder behind.
      EXPECT_FALSE(DiskExists(Mods("Big Mod")));
      program.boxes.shown.clear();
      // Failures are shown as error boxes.
      ShowImportResult(program.context, result);
      ASSERT_EQ(program.boxes.shown.size(), 1u);
      EXPECT_EQ(program.boxes.shown[0].kind, "error");
    }
  }
  // After all six failures the same source still installs, so no leftover staging folder gets in
  // the way.
  EXPECT_TRUE(ImportModFolder(program.context, source).installed());
  EXPECT_EQ(Tree(Mods("Big Mod")).size(), 8u);  // mod.ini, MOD, MOD/obj, five files
}

TEST_F(FolderImportTest, MissingFolderFails) {
  ImportResult result = ImportModFolder(program.context, program.Path("gone"));
  EXPECT_EQ(result.outcome, ImportResult::Outcome::kFailed);
  EXPECT_EQ(result.message, "Can't find the mod folder:\r" + program.Path("gone"));
}

TEST_F(FolderImportTest, ArchiveImportTellsItsOutcome) {
  Extractor extractor(program.context, program.progress);
  // The test expects the mod folder "hud" from this file name.
  std::string archive = program.Path("hud.v2.ss2mod");
  fixture::MakeZip(archive, {{"MOD/iface/hud.bin", "hud"}});
  ImportResult installed = ImportModArchive(program.context, extractor, archive);
  EXPECT_TRUE(installed.installed());
  EXPECT_EQ(installed.folder, "hud");
  EXPECT_EQ(ReadDiskFile(Mods("hud/MOD/iface/hud.bin")), "hud");

  // The second import is refused, and the box comes from the archive import itself.
  ImportResult again = ImportModArchive(program.context, extractor, archive);
  EXPECT_EQ(again.outcome, ImportResult::Outcome::kRefused);
  ASSERT_EQ(program.boxes.shown.size(), 1u);  // the box of the archive import itself
  EXPECT_EQ(program.boxes.shown[0].text, "Mod is allready installed:\r" + archive);

  std::string broken = program.Path("broken.7z");
  WriteDiskFile(broken, "not an archive");
  // A file that is not an archive fails; the archive import shows its own box, which is the second
  // box.
  ImportResult failed = ImportModArchive(program.context, extractor, broken);
  EXPECT_EQ(failed.outcome, ImportResult::Outcome::kFailed);
  EXPECT_EQ(program.boxes.shown.size(), 2u);
  program.boxes.shown.clear();
  // The message of a failed archive import is empty, so ShowImportResult shows nothing more.
  ShowImportResult(program.context, failed);  // shown already
  EXPECT_TRUE(program.boxes.shown.empty());
}

TEST_F(FolderImportTest, ImportModTakesAFolderAsAFolderAndAnythingElseAsAnArchive) {
  Extractor extractor(program.context, program.progress);
  // A folder whose name ends in ".zip" is still imported as a folder.
  std::string folder = program.Path("downloads/Big Mod.zip");  // a folder, whatever its name
  WriteDiskFile(folder + "/MOD/obj/a.bin", "a");
  std::string archive = program.Path("hud.ss2mod");
  fixture::MakeZip(archive, {{"MOD/iface/hud.bin", "hud"}});

  EXPECT_EQ(ImportMod(program.context, extractor, folder).folder, "Big Mod.zip");
  EXPECT_EQ(ReadDiskFile(Mods("Big Mod.zip/MOD/obj/a.bin")), "a");
  EXPECT_EQ(ImportMod(program.context, extractor, archive).folder, "hud");
  EXPECT_EQ(ReadDiskFile(Mods("hud/MOD/iface/hud.bin")), "hud");

  // A refused folder's box is shown here, unlike after ImportModFolder alone.
  EXPECT_EQ(ImportMod(program.context, extractor, folder).outcome, ImportResult::Outcome::kRefused);
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  EXPECT_EQ(program.boxes.shown[0].text, "Mod is allready installed:\r" + folder);
}

}  // namespace
}  // namespace kovra
