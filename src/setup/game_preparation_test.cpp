/*
 * Tests SetupKOVRA and RewriteResnameLine against a game folder on disk inside a made-up Wine
 * prefix. The hooks are faked so that each call to set the replace answer or to unpack an archive
 * is recorded in order. Each test runs SetupKOVRA and then checks the disk, the recorded calls,
 * the log, the screen and the message boxes.
 */
#include "setup/game_preparation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fixture/game_fixture.h"
#include "platform/faulty_file_system.h"
#include "support/program_fixture.h"

namespace kovra {
namespace {

namespace stdfs = std::filesystem;
using testing::DiskExists;
using testing::ReadDiskFile;
using testing::WriteDiskFile;

// The keyword and the RES folder replace everything before the first "+". So in ";resname_base
// x+y+z" the comment sign and x go, and +y+z stays; a rewritten line comes back unchanged.
TEST(RewriteResnameLine, PutsResFirstAndKeepsTheOtherFolders) {
  struct Case {
    std::string line;
    std::string rewritten;
  } cases[] = {
      {"resname_base c:\\games\\ss2\\+d:\\", "resname_base C:\\Games\\SS2\\RES+d:\\"},
      {"resname_base C:\\Games\\SS2\\RES+d:\\", "resname_base C:\\Games\\SS2\\RES+d:\\"},
      {";resname_base x+y+z", "resname_base C:\\Games\\SS2\\RES+y+z"},
      {"resname_base d:\\", "resname_base C:\\Games\\SS2\\RES"},  // no "+": no further folder
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewriteResnameLine(c.line, "C:\\Games\\SS2"), c.rewritten) << c.line;
  }
  EXPECT_EQ(RewriteResnameLine("resname_base a+b", "D:\\"), "resname_base D:\\RES+b");
}

// The game lies on drive D: of a made-up Wine prefix.
class GamePreparationTest : public testing::ProgramTest {
 protected:
  GamePreparationTest() {
    stdfs::create_directories(dir / "wine/dosdevices");
    // d: points at the temp folder itself, so the game folder under it is D:\game to the rewrite
    // of install.cfg.
    stdfs::create_symlink(dir.path(), dir / "wine/dosdevices/d:");
    stdfs::create_symlink("/", dir / "wine/dosdevices/z:");
    log.Open(dir / "kovra.log");
    hooks.set_replace_answer = [this](int answer) {
      calls.push_back("replace " + std::to_string(answer));
    };
    // Unpacks for real, so the patched files can be checked on disk; a failed unzip gives 1.
    hooks.extract = [this](const std::string& archive, const std::string& target) {
      calls.push_back(archive + " -> " + target);
      return fixture::UnpackZip(archive, target) ? 0 : 1;
    };
  }
  std::string LogText() {
    log.Flush();
    return ReadDiskFile(dir / "kovra.log");
  }

  testing::ScopedEnv wine_prefix{"WINEPREFIX", (dir / "wine").c_str()};
  Options options;
  InstallationHooks hooks;
  std::vector<std::string> calls;
};

TEST_F(GamePreparationTest, PreparesTheGameOnce) {
  SetupKOVRA(ctx, options, hooks);
  EXPECT_TRUE(options.installed_marker_seen);
  for (const char* crf : {"obj.crf", "mesh.crf", "snd.crf"}) {
    EXPECT_TRUE(DiskExists(InGame(std::string("RES/") + crf))) << crf;
    EXPECT_FALSE(DiskExists(InGame(crf))) << crf;
  }
  // The replace answer goes to 0 before the first patch archive is unpacked and back to 1 after
  // the last. Each archive is unpacked into the game folder of its own name.
  std::vector<std::string> expected = {"replace 0"};
  for (const std::string& name : fixture::kPatchArchives) {
    expected.push_back(InGame("patch/" + name + ".crf") + " -> " + InGame(name));
  }
  expected.push_back("replace 1");
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(ReadDiskFile(InGame("obj/obj_patch.bin")), "patched obj\n");
  EXPECT_FALSE(DiskExists(InGame("patch")));
  EXPECT_TRUE(DiskExists(InGame("origpatch/strings.crf")));

  // files.dta is taken after the move and the rename. Its paths are relative to the game folder,
  // with backslashes and CR LF, and the patch folder shows only as origpatch.
  std::string inventory = ReadDiskFile(InProgram("files.dta"));
  for (const char* line : {"shock2.exe\r\n", "res\\obj.crf\r\n", "obj\\obj_patch.bin\r\n",
                           "origpatch\\iface.crf\r\n", "install.cfg\r\n"}) {
    EXPECT_NE(inventory.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(inventory.find("kovra.ini"), std::string::npos);
  EXPECT_EQ(inventory.find("\npatch\\"), std::string::npos);

  // The game sees itself on D:, where the prefix puts the temp folder.
  EXPECT_EQ(ReadDiskFile(InGame("install.cfg")),
            "cd_path d:\\\r\ninstall_path c:\\games\\ss2\\\r\n"
            "resname_base D:\\game\\RES+d:\\\r\nlanguage english\r\n");
  EXPECT_EQ(fs.CurrentDir(), program());
  for (const auto& entry : stdfs::directory_iterator(game())) {  // no scratch file left behind
    EXPECT_EQ(entry.path().filename().string().find(".install.cfg"), std::string::npos);
  }

  // A second run changes nothing but logs the RES folder that is there.
  std::string config = ReadDiskFile(InGame("install.cfg"));
  // The patch folder is gone after the first run, so the second unpacks nothing, and rewriting
  // install.cfg gives the same text.
  calls.clear();
  SetupKOVRA(ctx, options, hooks);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ReadDiskFile(InGame("install.cfg")), config);
  EXPECT_NE(LogText().find("hm... RES dir seems to exist allready ... preceeding anyway."),
            std::string::npos);
}

TEST_F(GamePreparationTest, LeavesWhatItCannotMoveAndSkipsAMissingPatch) {
  // Sets up no patch folder, an archive already in RES, and an install.cfg whose keyword is in
  // capitals and whose lines end in LF alone.
  stdfs::remove_all(InGame("patch"));
  WriteDiskFile(InGame("RES/snd.crf"), "already there");
  WriteDiskFile(InGame("install.cfg"), "RESNAME_BASE x+y\nlanguage english");
  SetupKOVRA(ctx, options, hooks);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ReadDiskFile(InGame("RES/snd.crf")), "already there");
  // A name already taken in RES is not overwritten: the archive stays at the game's top and is
  // inventoried there.
  EXPECT_TRUE(DiskExists(InGame("snd.crf")));
  EXPECT_NE(ReadDiskFile(InProgram("files.dta")).find("\r\nsnd.crf\r\n"), std::string::npos);
  // The keyword counts only as spelled; line ends become CR LF.
  EXPECT_EQ(ReadDiskFile(InGame("install.cfg")), "RESNAME_BASE x+y\r\nlanguage english\r\n");
}

TEST_F(GamePreparationTest, AMissingOrUnwritableInstallCfgIsLeftAlone) {
  stdfs::remove(InGame("install.cfg"));
  SetupKOVRA(ctx, options, hooks);
  EXPECT_EQ(screen.lines.at(0), "Unexpected: ee... what? install.cfg not found!");
  EXPECT_TRUE(options.installed_marker_seen);
  EXPECT_FALSE(DiskExists(InGame("install.cfg")));

  WriteDiskFile(InGame("install.cfg"), "resname_base a+b\r\n");
  FaultyFileSystem faulty(fs);
  // Every file write fails, so the new install.cfg cannot be written and the old one must stay as
  // it was.
  faulty.FailAlways(FsOp::kWriteFile);
  Context failing{faulty, log, folders, pump, boxes};
  SetupKOVRA(failing, options, hooks);
  EXPECT_EQ(screen.lines.at(0), "Unexpected: problems with newinstall.cfg");
  EXPECT_EQ(ReadDiskFile(InGame("install.cfg")), "resname_base a+b\r\n");
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

TEST_F(GamePreparationTest, AFolderWithoutTheGameIsNotPrepared) {
  // Without shock2.exe the folder is not taken as the game: one error box, nothing moved, no
  // inventory, and the marker stays unset.
  stdfs::remove(InGame("shock2.exe"));
  SetupKOVRA(ctx, options, hooks);
  EXPECT_FALSE(options.installed_marker_seen);  // it is tried again at the next start
  EXPECT_FALSE(DiskExists(InGame("RES")));
  EXPECT_TRUE(DiskExists(InGame("obj.crf")));
  EXPECT_FALSE(DiskExists(InProgram("files.dta")));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
}

}  // namespace
}  // namespace kovra
