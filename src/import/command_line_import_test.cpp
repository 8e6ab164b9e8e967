/*
 * Tests the command-line import end to end on archives written to real disk folders: the mod name
 * taken from an archive path, the new mod folder and its checked layout, the refusal to import
 * over an existing mod, and the rule that a failed import leaves MODS empty and shows exactly one
 * box. ImportProgram supplies the context, folders, log and recorded boxes; each test calls Import
 * and then inspects TreeOf(MODS), file contents and program.boxes.shown. The damaged-archive tests
 * need the shared fixture archives and the unrar library, and are skipped when the fixtures are
 * not found. A last test checks that AbandonStaging puts moved game files back.
 */
#include "import/command_line_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixture/game_fixture.h"
#include "import/import_staging.h"
#include "import/import_test_util.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::ImportProgram;
using testing::ReadDiskFile;
using testing::SharedFixtures;
using testing::TreeOf;
using testing::WriteDiskFile;

TEST(ModNameOfArchiveTest, TakesTheFileNameUpToItsFirstDot) {
  // A dot inside a folder name does not count, since only the file name is searched ("v1.2/noext"
  // gives ""); a file name that starts with "." gives an empty name because nothing comes before
  // its first dot.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\Downloads\\mymod.v2.ss2mod", "mymod"},
      {"/home/me/Big Mod.zip", "Big Mod"},
      {"d:other.rar", "other"},
      {"/home/me/v1.2/noext", ""},
      {"/home/me/.hidden.zip", ""},
  };
  for (const auto& [archive, name] : cases) EXPECT_EQ(ModNameOfArchive(archive), name) << archive;
}

// Every test gets a fresh ImportProgram, an Extractor bound to its context and progress, and an
// existing "downloads" folder to write archives into.
class CommandLineImportTest : public ::testing::Test {
 protected:
  std::string Mods() { return program.folders.program + "/MODS"; }
  bool Import(const std::string& argument) {
    return ImportCommandLineArchive(program.context, extractor, argument);
  }

  // Members are built in the order they are declared, so program must come first: extractor and
  // made both use it in their initialisers.
  ImportProgram program;
  Extractor extractor{program.context, program.progress};
  // Runs at construction so the downloads folder exists before any test body writes an archive
  // into it.
  bool made = std::filesystem::create_directories(program.Path("downloads"));
};

TEST_F(CommandLineImportTest, ArchiveIsExtractedIntoANewModFolderAndChecked) {
  std::string archive = program.Path("downloads/shock.fix.ss2mod");
  fixture::MakeZip(archive, {{"Shock Fix/obj/a.bin", "a"}, {"Shock Fix/readme.txt", "read"}});
  Import(archive);
  // The target and staging paths use "\" separators, exactly as the import builds them, so they
  // can be compared with the log lines as text.
  std::string target = program.folders.program + "\\MODS\\shock";
  std::string staging = program.folders.program + "\\MODS\\.kovra-import-shock";
  std::vector<std::string> log = program.LogLines();
  // Indexing log[0] and log[1] below needs at least two lines, so a shorter log stops the test
  // here.
  ASSERT_GE(log.size(), 2u);
  // Start-up has logged that an argument was found; the import does not say it again.
  EXPECT_EQ(log[0], "  " + archive + " " + target);
  // Unpacked and checked in a hidden folder, which becomes the mod once it is whole.
  EXPECT_EQ(log[1], "##Call: MyExtract: " + archive + " to " + staging);
  // CheckMod is logged for the staging folder with a trailing "\", showing the check ran before
  // the folder was renamed to the target.
  EXPECT_TRUE(std::find(log.begin(), log.end(), "##Call: CheckMod :" + staging + "\\") !=
              log.end());
  // The checked layout: the top-level "obj" folder from inside "Shock Fix" is now under MOD, the
  // readme's folder stays beside it, and a mod.ini was generated.
  EXPECT_EQ(TreeOf(Mods()),
            (std::vector<std::string>{"shock/", "shock/MOD/", "shock/MOD/obj/",
                                      "shock/MOD/obj/a.bin", "shock/Shock Fix/",
                                      "shock/Shock Fix/readme.txt", "shock/mod.ini"}));
  EXPECT_EQ(ReadDiskFile(Mods() + "/shock/MOD/obj/a.bin"), "a");
  EXPECT_EQ(ReadDiskFile(Mods() + "/shock/Shock Fix/readme.txt"), "read");
  EXPECT_TRUE(DiskExists(Mods() + "/shock/mod.ini"));
  // A successful import shows no box at all.
  EXPECT_TRUE(program.boxes.shown.empty());
}

TEST_F(CommandLineImportTest, ExistingModIsNotImportedAgain) {
  std::string archive = program.Path("shock.zip");
  fixture::MakeZip(archive, {{"obj/a.bin", "new"}});
  WriteDiskFile(Mods() + "/Shock/MOD/obj/a.bin", "old");  // matched without regard to case
  Import(archive);
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  EXPECT_EQ(program.boxes.shown[0].kind, "information");
  EXPECT_EQ(program.boxes.shown[0].text, "Mod is allready installed:\r" + archive);
  // The existing mod's file still holds "old", so nothing from the new archive was written over
  // it.
  EXPECT_EQ(ReadDiskFile(Mods() + "/Shock/MOD/obj/a.bin"), "old");

  // A file name without "." names MODS itself, which exists.
  program.boxes.shown.clear();
  // The file name has no ".", so the mod name is "" and the target is the program folder plus
  // "\MODS\", which already exists.
  Import(program.Path("noextension"));
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  EXPECT_EQ(program.boxes.shown[0].text,
            "Mod is allready installed:\r" + program.Path("noextension"));
}

TEST_F(CommandLineImportTest, FailedExtractionIsNotChecked) {
  std::string archive = program.Path("broken.zip");
  WriteDiskFile(archive, "not an archive");
  Import(archive);
  EXPECT_FALSE(DiskExists(Mods() + "/broken"));
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  // The box text starts with the reason and ends with the archive path after a "\r".
  EXPECT_EQ(program.boxes.shown[0].text, "Can't extract file - unknown format.\r" + archive);
}

TEST_F(CommandLineImportTest, SevenZipArchiveBecomesAModAndADamagedOneLeavesNothing) {
  std::string archive = program.Path("downloads/seven.7z");
  testing::MakeTestArchive(archive, {{"Seven/obj/a.bin", "a"}, {"Seven/readme.txt", "read"}}, "7z");
  std::string bytes = ReadDiskFile(archive);
  std::string cut = program.Path("downloads/cut.7z");
  // The same 7z archive with its last 20 bytes cut off, so the import must notice damage near the
  // end of the archive.
  WriteDiskFile(cut, bytes.substr(0, bytes.size() - 20));
  // The failed import leaves MODS empty and shows a single error box.
  EXPECT_FALSE(Import(cut));
  EXPECT_EQ(TreeOf(Mods()), std::vector<std::string>{});
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  EXPECT_EQ(program.boxes.shown[0].kind, "error");

  // The intact archive still imports after the damaged one, so the failed import left nothing
  // behind that blocks it.
  EXPECT_TRUE(Import(archive));
  EXPECT_EQ(ReadDiskFile(Mods() + "/seven/MOD/obj/a.bin"), "a");
  EXPECT_EQ(ReadDiskFile(Mods() + "/seven/Seven/readme.txt"), "read");
  EXPECT_TRUE(DiskExists(Mods() + "/seven/mod.ini"));
  // Still one box: it is the one from the damaged copy, which was not cleared, so the good import
  // added none.
  EXPECT_EQ(program.boxes.shown.size(), 1u);
}

TEST_F(CommandLineImportTest, RelativeArchivePathIsTakenFromTheStartFolder) {
  // With the start folder set to downloads, the bare argument "rel.zip" is joined to it, as the
  // program folder is not where the archive lies.
  program.folders.start = program.Path("downloads");
  fixture::MakeZip(program.Path("downloads/rel.zip"), {{"snd/x.wav", "x"}});
  Import("rel.zip");
  EXPECT_EQ(ReadDiskFile(Mods() + "/rel/MOD/snd/x.wav"), "x");
}

// One import of a damaged archive, seen as the player sees it: either it fails with one error
// box and MODS is as before, or every entry came out and the mod holds them.
struct DamagedCopy {
  std::string name;   // what was done to the archive
  std::string bytes;  // the archive's bytes
  bool must_fail;     // a damage no reader can miss
};

class DamagedArchiveImportTest : public CommandLineImportTest {
 protected:
  void SetUp() override {
    // Skips rather than fails on machines without the shared fixture archives.
    if (SharedFixtures().empty()) GTEST_SKIP() << "shared fixture archives not found";
    // The RAR fixtures need the unrar library loaded from the distribution folder; without it the
    // test stops here.
    ASSERT_TRUE(extractor.LoadUnRarLib(KOVRA_DIST_DIR));
  }
  std::string Fixture(const std::string& file) {
    return ReadDiskFile(SharedFixtures() + "/" + file);
  }
  // Copies cut at several lengths and with a byte flipped at several places.
  void AddDamagedCopies(const std::string& file, std::vector<DamagedCopy>& copies) {
    std::string bytes = Fixture(file);
    // Cuts at or below half the size must fail; longer cuts may still install. For a 1000-byte
    // file the cuts are 4, 7, 20, 40, 333, 500, 750 and 970, and the first six are marked
    // must_fail.
    for (size_t cut : {size_t{4}, size_t{7}, size_t{20}, size_t{40}, bytes.size() / 3,
                       bytes.size() / 2, bytes.size() * 3 / 4, bytes.size() - 30}) {
      copies.push_back(
          {file + " cut to " + std::to_string(cut), bytes.substr(0, cut), cut <= bytes.size() / 2});
    }
    // Flipped copies are never marked must_fail: a flipped byte may land where the reader does not
    // notice it, so they are only held to the general rule of failing cleanly or installing real
    // entries.
    for (size_t at : {size_t{8}, size_t{12}, size_t{30}, bytes.size() / 2, bytes.size() - 40}) {
      std::string flipped = bytes;
      // XOR with 0xFF flips every bit of the byte, so the byte always differs from the original.
      flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
      copies.push_back({file + " flipped at " + std::to_string(at), flipped, false});
    }
  }
};

TEST_F(DamagedArchiveImportTest, DamagedArchivesLeaveModsAsBeforeAndSayWhy) {
  // The first three copies are only the opening bytes of a RAR archive; the four fixtures are
  // archive kinds the import refuses. All seven must fail.
  std::vector<DamagedCopy> copies = {
      {"signature-only rar", "Rar!", true},
      {"rar 4 marker only", std::string("Rar!\x1a\x07\x00", 7), true},
      {"rar 5 marker only", std::string("Rar!\x1a\x07\x01\x00", 8), true},
      {"solid RAR 4", Fixture("rar4-solid-encrypted.rar"), true},
      {"first volume of a set", Fixture("rar4-multivolume.part1.rar"), true},
      {"some entries encrypted", Fixture("rar5-encrypted-some-entries.rar"), true},
      {"truncated rar", Fixture("rar5-truncated.rar"), true},
  };
  for (const char* file : {"rar5-several-files.rar", "rar4-compressed-folders-symlink.rar",
                           "rar4-stored-windows-folders.rar"}) {
    AddDamagedCopies(file, copies);
  }
  std::string zip_path = program.Path("made.zip");
  std::string big;
  // Builds a long comma-separated text so that the two zip entries fill a good share of the
  // archive and the cuts below land inside compressed data.
  for (int i = 0; i < 3000; ++i) big += std::to_string(i * 7919 % 10007) + ",";
  fixture::MakeZip(zip_path, {{"obj/a.bin", big}, {"obj/b.bin", big + big}, {"c.mis", "level"}});
  std::string zip = ReadDiskFile(zip_path);
  // Cutting to two thirds of its length drops the end of the zip file, where the central directory
  // is written.
  copies.push_back({"truncated zip", zip.substr(0, zip.size() * 2 / 3), true});
  // The first match of the entry name is in the second entry's local header, so cutting 100 bytes
  // after it stops the archive inside that entry's data.
  copies.push_back(
      {"zip cut inside the second entry", zip.substr(0, zip.find("obj/b.bin") + 100), true});

  int failed = 0;
  for (const DamagedCopy& copy : copies) {
    SCOPED_TRACE(copy.name);
    // Every copy is written to the same path, so every import aims at the mod name "damaged".
    std::string archive = program.Path("downloads/damaged.ss2mod");
    WriteDiskFile(archive, copy.bytes);
    program.boxes.shown.clear();
    bool installed = Import(archive);
    if (!installed) {
      ++failed;
      // A failed import must leave MODS empty: no half-filled mod folder and no staging folder.
      EXPECT_EQ(TreeOf(Mods()), std::vector<std::string>{});
      ASSERT_EQ(program.boxes.shown.size(), 1u);
      EXPECT_EQ(program.boxes.shown[0].kind, "error");
    } else {
      EXPECT_FALSE(copy.must_fail);
      EXPECT_TRUE(program.boxes.shown.empty());
      // Never a mod of nothing but the generated mod.ini.
      EXPECT_GT(TreeOf(Mods() + "/damaged").size(), 2u);
      // Removed so that the next copy, which has the same mod name, is not refused as already
      // installed.
      std::filesystem::remove_all(Mods() + "/damaged");
    }
  }
  // More than half of all copies must fail, so the readers cannot pass this test by accepting most
  // damage.
  EXPECT_GT(failed, static_cast<int>(copies.size()) / 2);

  // The good archive of the same name is not taken for installed.
  std::string good = program.Path("downloads/damaged.ss2mod");
  // After all the damaged copies, an intact archive of the same name installs, so no failed
  // attempt left a "damaged" folder behind.
  WriteDiskFile(good, Fixture("rar5-several-files.rar"));
  program.boxes.shown.clear();
  EXPECT_TRUE(Import(good));
  EXPECT_TRUE(program.boxes.shown.empty());
  EXPECT_EQ(ReadDiskFile(Mods() + "/damaged/test4.bin").size(), 4096u);
}

TEST_F(DamagedArchiveImportTest, BoxNamesTheReasonInPlainWords) {
  struct Case {
    std::string fixture;
    std::string box_start;
  };
  const std::vector<Case> cases = {
      {"rar4-solid-encrypted.rar",
       "This archive is a solid RAR 4 archive, which Kovra cannot unpack. Unpack it with "
       "another tool and drop the folder on Kovra."},
      {"rar4-multivolume.part1.rar",
       "This archive is one part of a multi-part RAR archive, which Kovra cannot unpack."},
      {"rar4-encrypted-some-entries.rar", "This archive is protected by a password"},
      {"rar5-truncated.rar", "Kovra could not unpack this archive: it is damaged or incomplete."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    std::string archive = program.Path("downloads/" + c.fixture);
    WriteDiskFile(archive, Fixture(c.fixture));
    program.boxes.shown.clear();
    EXPECT_FALSE(Import(archive));
    ASSERT_EQ(program.boxes.shown.size(), 1u);
    // rfind with position 0 can only match at the start, so this checks that the box text begins
    // with the expected sentence.
    EXPECT_EQ(program.boxes.shown[0].text.rfind(c.box_start, 0), 0u) << program.boxes.shown[0].text;
    EXPECT_EQ(TreeOf(Mods()), std::vector<std::string>{});
  }
  // An archive of folders only installs nothing.
  std::string empty = program.Path("downloads/empty.zip");
  // An archive holding a single folder entry and no files.
  testing::MakeTestArchive(empty, {{"obj", "", testing::TestEntry::kFolder}});
  program.boxes.shown.clear();
  EXPECT_FALSE(Import(empty));
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  EXPECT_EQ(program.boxes.shown[0].text,
            ExtractFailureText(ExtractFailure::kNothingCameOut, empty));
  EXPECT_EQ(TreeOf(Mods()), std::vector<std::string>{});
}

}  // namespace
}  // namespace kovra

namespace kovra::testing {
namespace {

// A package that moved a game file into the mod and then copied its own file to that place:
// when the import is given up, the game file goes back and the package's copy is kept aside.
TEST(AbandonStagingTest, PutsAMovedGameFileBackEvenWhereThePackageCopiedAFile) {
  ImportProgram program;
  std::string staging = StagingFolder(program.folders, "pack");
  std::string on_disk = program.Path("game/KOVRA/MODS/.kovra-import-pack");
  WriteDiskFile(program.folders.game + "/obj/x.bin", "the package's copy");
  WriteDiskFile(on_disk + "/MOD/keep/x.bin", "original");
  // The moves list holds one line per moved file: the game path, a tab, the path inside staging,
  // then "\r\n".
  WriteDiskFile(on_disk + ".moves",
                program.folders.game + "\\obj\\x.bin\t" + staging + "\\MOD\\keep\\x.bin\r\n");
  // Abandoning moves the original back to the game folder, keeps the package's copy under a
  // ".kovra-displaced" name, and removes both the staging folder and its moves list.
  EXPECT_TRUE(AbandonStaging(program.context, staging));
  EXPECT_EQ(ReadDiskFile(program.folders.game + "/obj/x.bin"), "original");
  EXPECT_EQ(ReadDiskFile(program.folders.game + "/obj/x.bin.kovra-displaced"),
            "the package's copy");
  EXPECT_FALSE(DiskExists(on_disk));
  EXPECT_FALSE(DiskExists(on_disk + ".moves"));
}

}  // namespace
}  // namespace kovra::testing
