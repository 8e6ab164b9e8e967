/*
 * Runs CheckMod on packages written to a real disk under a test program's game folder. Each test
 * builds the package with Put, runs Check, and compares the mod folder's tree, file contents or
 * screen lines with what the layout and command rules require. The last test wraps the disk in one
 * whose file writes and folder creation always fail.
 */
#include "import/check_mod.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "import/import_test_util.h"
#include "platform/faulty_file_system.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::ImportProgram;
using testing::ReadDiskFile;
using testing::TreeOf;
using testing::WriteDiskFile;

// kForeignModIni as JoinLines writes it: every line ends in "\r\n", the last one included.
const char kGeneratedIni[] =
    "[description]\r\n"
    "--------------\r\n"
    "This mod was not a ss2mod - therefore it could happen that it won't work exactly as the "
    "aouthor of the mod had in mind.\r\n"
    "In case of problems - reffer to mods readme (if present) and also read the kovra FAQ.\r\n";

class CheckModTest : public ::testing::Test {
 protected:
  // The mod folder lies in the program folder's MODS, and the program folder lies inside the game
  // folder, so game-folder commands can name Kovra's files.
  std::string Mod() { return program.folders.program + "/MODS/newmod"; }
  std::string Game() { return program.folders.game; }
  void Put(const std::string& relative, const std::string& bytes = "x") {
    WriteDiskFile(Mod() + "/" + relative, bytes);
  }
  void Check() { CheckMod(program.context, Mod()); }

  ImportProgram program;
};

TEST_F(CheckModTest, ForeignPackageGetsGeneratedIniAndItsGameFilesMoveIntoMod) {
  Put("iface/a.pcx");
  Put("Strings/b.str");  // names match in any case
  Put("new.mis");
  Put("readme.txt");
  // Found three folders deep, yet moved to the top of MOD rather than under extras.
  Put("extras/A/B/mesh/m.bin");
  Put("extras/A/notes.txt");
  Put("extras/A/level2.GAM");
  Put("extras/Mod/obj/skipped.bin");  // anything named mod is left alone, contents and all
  Check();
  EXPECT_EQ(ReadDiskFile(Mod() + "/mod.ini"), kGeneratedIni);
  // The emptied extras/A/B/ stays behind, as do readme.txt and notes.txt, which are neither game
  // folders nor level files.
  EXPECT_EQ(TreeOf(Mod()),
            (std::vector<std::string>{
                "MOD/", "MOD/Strings/", "MOD/Strings/b.str", "MOD/iface/", "MOD/iface/a.pcx",
                "MOD/level2.GAM", "MOD/mesh/", "MOD/mesh/m.bin", "MOD/new.mis", "extras/",
                "extras/A/", "extras/A/B/", "extras/A/notes.txt", "extras/Mod/", "extras/Mod/obj/",
                "extras/Mod/obj/skipped.bin", "mod.ini", "readme.txt"}));
  std::vector<std::string> log = program.LogLines();
  ASSERT_FALSE(log.empty());
  // The call log ends the folder with a backslash whatever separators Mod() uses.
  EXPECT_EQ(log[0], "##Call: CheckMod :" + Mod() + "\\");
}

TEST_F(CheckModTest, ExistingLayoutIsKept) {
  // MOD without mod.ini: an empty mod.ini, nothing moved.
  Put("mod/obj/a.bin");
  Put("snd/b.wav");
  Check();
  EXPECT_EQ(ReadDiskFile(Mod() + "/mod.ini"), "");
  EXPECT_TRUE(DiskExists(Mod() + "/snd/b.wav"));
  EXPECT_FALSE(DiskExists(Mod() + "/MOD"));  // the folder "mod" was taken as MOD

  // mod.ini without MOD: the file stays as it is and the package is normalised.
  std::filesystem::remove_all(Mod());
  Put("mod.ini", "[description]\r\nMine\r\n");
  Put("snd/b.wav");
  Check();
  EXPECT_EQ(ReadDiskFile(Mod() + "/mod.ini"), "[description]\r\nMine\r\n");
  EXPECT_TRUE(DiskExists(Mod() + "/MOD/snd/b.wav"));
}

TEST_F(CheckModTest, CopyAndMoveSectionsRunInFileOrder) {
  Put("MOD/a.txt", "payload");
  Put("MOD/moved.txt", "moving");
  Put("MOD/stays.txt", "mine");
  WriteDiskFile(Game() + "/taken.txt", "game's own");
  // The first command sits under [description] and must not run; inside the sections, comments and
  // blank lines are skipped, surrounding blanks are trimmed, and "copy" and "move" count by their
  // first letter.
  Put("mod.ini",
      "[description]\r\nc \\MOD\\a.txt never.txt\r\n"
      "[copy&move]\r\n"
      "; a comment\r\n"
      "\r\n"
      "  copy \\MOD\\a.txt b.txt  \r\n"
      "c \\MOD\\stays.txt taken.txt\r\n"  // an existing file is not replaced
      "[copy&move]\r\n"                   // an empty section that another one ends
      "[other]\r\n"
      "m \\MOD\\a.txt nothing.txt\r\n"
      "[copy&move]\r\n"
      "move \\MOD\\moved.txt \\MOD\\strings\\with blank.txt");  // last line, no line end
  // The folder that the last move goes into is made beforehand; no command of this mod.ini makes
  // it.
  std::filesystem::create_directories(Mod() + "/MOD/strings");
  Check();
  EXPECT_EQ(ReadDiskFile(Game() + "/b.txt"), "payload");
  EXPECT_EQ(ReadDiskFile(Game() + "/taken.txt"), "game's own");
  EXPECT_EQ(ReadDiskFile(Mod() + "/MOD/strings/with blank.txt"), "moving");
  EXPECT_FALSE(DiskExists(Mod() + "/MOD/moved.txt"));
  EXPECT_FALSE(DiskExists(Game() + "/never.txt"));
  EXPECT_FALSE(DiskExists(Game() + "/nothing.txt"));
  // No line was refused: the copy that would replace taken.txt fails quietly instead of being
  // logged as a Bug.
  EXPECT_TRUE(program.screen.lines.empty());
}

TEST_F(CheckModTest, BadCommandLinesAreLoggedAndNotCarriedOut) {
  Put("MOD/a.txt", "payload");
  // Each of the first five lines fails a different check. The last one is not refused: its leading
  // "/" makes the target a mod-folder path, so nothing reaches /tmp.
  Put("mod.ini",
      "[copy&move]\r\n"
      "xcopy \\MOD\\a.txt b.txt\r\n"
      "c \\MOD\\a.txt\r\n"                       // two fields only
      "c  \\MOD\\a.txt c.txt\r\n"                // two blanks in a row: an empty source
      "c \\MOD\\a.txt ..\\escaped.txt\r\n"       // would leave the game folder
      "m \\MOD\\..\\..\\..\\x d.txt\r\n"         // would leave the mod folder
      "c \\MOD\\a.txt /tmp/kovra-abs.txt\r\n");  // "/" starts under the mod folder too
  Check();
  std::string game = Game();
  std::string mod = Mod();
  // The screen lines come in the reverse order of the mod.ini lines. A missing field shows as the
  // bare game folder plus "\\". With two blanks in a row, the rest of the line, blank included,
  // becomes the target.
  EXPECT_EQ(program.screen.lines,
            (std::vector<std::string>{
                "MMCopyMove: Bug [m," + mod + "\\MOD\\..\\..\\..\\x," + game + "\\d.txt]",
                "MMCopyMove: Bug [c," + mod + "\\MOD\\a.txt," + game + "\\..\\escaped.txt]",
                "MMCopyMove: Bug [c," + game + "\\," + mod + "\\MOD\\a.txt c.txt]",
                "MMCopyMove: Bug [c," + mod + "\\MOD\\a.txt," + game + "\\]",
                "MMCopyMove: Bug [xcopy," + mod + "\\MOD\\a.txt," + game + "\\b.txt]"}));
  for (const char* name : {"b.txt", "c.txt", "d.txt", "../escaped.txt"}) {
    EXPECT_FALSE(DiskExists(Game() + "/" + name)) << name;
  }
  EXPECT_FALSE(DiskExists("/tmp/kovra-abs.txt"));
  EXPECT_TRUE(DiskExists(Mod() + "/MOD/a.txt"));
}

TEST_F(CheckModTest, CommandsLeaveKovrasFolderAndTheSavegamesAlone) {
  WriteDiskFile(Game() + "/save_0/campaign", "player's save");
  // KOVRA and kovra both name the program folder, and Save_0 names a savegame slot in any case;
  // current is a slot too, here as the copy's target.
  Put("mod.ini",
      "[copy&move]\r\n"
      "m KOVRA\\SAVES \\MOD\\x\r\n"
      "m kovra\\files.dta \\MOD\\y\r\n"
      "m Save_0 \\MOD\\z\r\n"
      "c \\MOD\\a.txt current\\a.txt\r\n");
  Put("MOD/a.txt", "payload");
  Check();
  EXPECT_EQ(program.screen.lines.size(), 4u);
  for (const std::string& line : program.screen.lines) {
    EXPECT_EQ(line.rfind("MMCopyMove: Bug [", 0), 0u) << line;
  }
  EXPECT_EQ(ReadDiskFile(Game() + "/save_0/campaign"), "player's save");
  EXPECT_FALSE(DiskExists(Mod() + "/MOD/x"));
  EXPECT_FALSE(DiskExists(Mod() + "/MOD/z"));
}

TEST_F(CheckModTest, LinesSpelledWithDotsOrOtherSeparatorsAreCheckedInTheirNormalForm) {
  struct Case {
    const char* line;
    const char* kept;     // under the game folder: still there, unchanged
    const char* missing;  // must not exist afterwards
  };
  // Each line is spelled with "./", ".\" or doubled separators. In normal form, each one reaches
  // Kovra's folder or a savegame slot, or holds a name that ConfinePath refuses.
  const std::vector<Case> cases = {
      {"m ./KOVRA/kovra.ini \\x", "KOVRA/kovra.ini", "KOVRA/MODS/newmod/x"},
      {"m .\\KOVRA\\SAVES \\x", "KOVRA/SAVES/Default/save_0/campaign", "KOVRA/MODS/newmod/x"},
      {"m ./save_0 \\x", "save_0/campaign", "KOVRA/MODS/newmod/x"},
      {"m ./current \\x", "current/campaign", "KOVRA/MODS/newmod/x"},
      {"m .//Current/campaign \\x", "current/campaign", "KOVRA/MODS/newmod/x"},
      {"c ./KOVRA/activemod.dta \\x", "KOVRA/activemod.dta", "KOVRA/MODS/newmod/x"},
      {"m \\payload ./KOVRA/MODS/othermod/MOD/planted.bin", "KOVRA/MODS/newmod/payload",
       "KOVRA/MODS/othermod/MOD/planted.bin"},
      {"c \\payload .\\kovra\\MODS\\othermod\\planted.bin", "KOVRA/MODS/newmod/payload",
       "KOVRA/MODS/othermod/planted.bin"},
      {"m \\payload ./save_1/campaign", "KOVRA/MODS/newmod/payload", "save_1/campaign"},
      {"c \\payload ./a\x01.bin", "KOVRA/MODS/newmod/payload", "a\x01.bin"},
  };
  // The game files the lines aim at, each holding "original " plus its path, so any change shows.
  for (const char* file :
       {"KOVRA/kovra.ini", "KOVRA/activemod.dta", "KOVRA/SAVES/Default/save_0/campaign",
        "save_0/campaign", "current/campaign", "KOVRA/MODS/othermod/MOD/obj/a.bin"}) {
    WriteDiskFile(Game() + "/" + file, std::string("original ") + file);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case starts from a fresh mod folder and an empty screen log; the game files above are
    // shared by all cases and must keep their first contents.
    std::filesystem::remove_all(Mod());
    program.screen.lines.clear();
    Put("payload", "payload");
    Put("mod.ini", std::string("[copy&move]\r\n") + c.line + "\r\n");
    Check();
    EXPECT_EQ(program.screen.lines.size(), 1u);
    EXPECT_EQ(program.screen.lines.empty() ? "" : program.screen.lines[0].substr(0, 17),
              "MMCopyMove: Bug [");
    std::string kept = ReadDiskFile(Game() + "/" + c.kept);
    // The kept file is either the mod's payload, left unmoved, or a game file still holding its
    // original text.
    EXPECT_TRUE(kept == "payload" || kept == std::string("original ") + c.kept) << kept;
    EXPECT_FALSE(DiskExists(Game() + "/" + c.missing));
  }
  // The same lines without the dots that mean nothing still do their work inside the game.
  std::filesystem::remove_all(Mod());
  program.screen.lines.clear();
  Put("payload", "payload");
  Put("mod.ini", "[copy&move]\r\nc \\payload ././/new.bin\r\nm ./current/campaign \\.\\MOD\\c\r\n");
  Check();
  EXPECT_EQ(program.screen.lines.size(), 1u);  // the second line reaches a savegame slot
  // "././/new.bin" normalises to new.bin in the game folder, so the copy lands there.
  EXPECT_EQ(ReadDiskFile(Game() + "/new.bin"), "payload");
}

TEST_F(CheckModTest, FailingDiskDoesNotStopTheCheck) {
  Put("obj/a.bin");
  FaultyFileSystem faulty(program.fs);
  // Only file writes and folder making fail, so mod.ini cannot be written and MOD cannot be made.
  faulty.FailAlways(FsOp::kWriteFile);
  faulty.FailAlways(FsOp::kMakeDir);
  Context context{faulty, program.log, program.folders, program.pump, program.boxes};
  CheckMod(context, Mod());
  // CheckMod returns normally; with no MOD folder made, the move of obj fails and the package
  // stays as it was.
  EXPECT_EQ(TreeOf(Mod()), (std::vector<std::string>{"obj/", "obj/a.bin"}));
}

}  // namespace
}  // namespace kovra
