#include "import/command_line_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixture/game_fixture.h"
#include "import/import_test_util.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::ImportProgram;
using testing::ReadDiskFile;
using testing::TreeOf;
using testing::WriteDiskFile;

TEST(ModNameOfArchiveTest, TakesTheFileNameUpToItsFirstDot) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\Downloads\\mymod.v2.ss2mod", "mymod"},
      {"/home/me/Big Mod.zip", "Big Mod"},
      {"d:other.rar", "other"},
      {"/home/me/v1.2/noext", ""},
      {"/home/me/.hidden.zip", ""},
  };
  for (const auto& [archive, name] : cases) EXPECT_EQ(ModNameOfArchive(archive), name) << archive;
}

class CommandLineImportTest : public ::testing::Test {
 protected:
  std::string Mods() { return program.folders.program + "/MODS"; }
  void Import(const std::string& argument) {
    ImportCommandLineArchive(program.context, extractor, argument);
  }

  ImportProgram program;
  Extractor extractor{program.context, program.progress};
  bool made = std::filesystem::create_directories(program.Path("downloads"));
};

TEST_F(CommandLineImportTest, ArchiveIsExtractedIntoANewModFolderAndChecked) {
  std::string archive = program.Path("downloads/shock.fix.ss2mod");
  fixture::MakeZip(archive, {{"Shock Fix/obj/a.bin", "a"}, {"Shock Fix/readme.txt", "read"}});
  Import(archive);
  std::string target = program.folders.program + "\\MODS\\shock";
  std::string staging = program.folders.program + "\\MODS\\.kovra-import-shock";
  std::vector<std::string> log = program.LogLines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "  " + archive + " " + target);
  // Unpacked and checked in a hidden folder, which becomes the mod once it is whole.
  EXPECT_EQ(log[1], "##Call: MyExtract: " + archive + " to " + staging);
  EXPECT_TRUE(std::find(log.begin(), log.end(), "##Call: CheckMod :" + staging + "\\") !=
              log.end());
  EXPECT_EQ(TreeOf(Mods()),
            (std::vector<std::string>{"shock/", "shock/MOD/", "shock/MOD/obj/",
                                      "shock/MOD/obj/a.bin", "shock/Shock Fix/",
                                      "shock/Shock Fix/readme.txt", "shock/mod.ini"}));
  EXPECT_EQ(ReadDiskFile(Mods() + "/shock/MOD/obj/a.bin"), "a");
  EXPECT_EQ(ReadDiskFile(Mods() + "/shock/Shock Fix/readme.txt"), "read");
  EXPECT_TRUE(DiskExists(Mods() + "/shock/mod.ini"));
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
  EXPECT_EQ(ReadDiskFile(Mods() + "/Shock/MOD/obj/a.bin"), "old");

  // A file name without "." names MODS itself, which exists.
  program.boxes.shown.clear();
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
  EXPECT_EQ(program.boxes.shown[0].text, "Can't extract file - unknown format.\r" + archive);
}

TEST_F(CommandLineImportTest, RelativeArchivePathIsTakenFromTheStartFolder) {
  program.folders.start = program.Path("downloads");
  fixture::MakeZip(program.Path("downloads/rel.zip"), {{"snd/x.wav", "x"}});
  Import("rel.zip");
  EXPECT_EQ(ReadDiskFile(Mods() + "/rel/MOD/snd/x.wav"), "x");
}

}  // namespace
}  // namespace kovra
