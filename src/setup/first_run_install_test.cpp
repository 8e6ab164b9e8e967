/*
 * Drives first-run setup against a real temporary disk. The fixture builds a game folder and a
 * distribution folder and makes the distribution the current folder. It wraps the disk in a
 * FaultyFileSystem so that single calls can be made to fail. Each test runs RunSetup or a helper
 * through the scripted dialog. It then checks the files on disk, the boxes and screen lines the
 * fakes collected, the log text and the Folders left behind. FailCall's number picks which call of
 * that kind fails, so those tests depend on the order in which RunSetup makes its calls.
 */
#include "setup/first_run_install.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fixture/game_fixture.h"
#include "platform/faulty_file_system.h"
#include "platform/posix_file_system.h"
#include "setup/setup_test_fakes.h"
#include "support/fakes.h"

namespace kovra {
namespace {

namespace stdfs = std::filesystem;
using testing::DiskExists;
using testing::ReadDiskFile;
using testing::WriteDiskFile;

// A distribution folder (started from, with the marker) and a game folder to install into.
class FirstRunInstallTest : public ::testing::Test {
 protected:
  FirstRunInstallTest() {
    fixture::MakeGameFolder(game);
    MakeDistribution(dist);
    stdfs::create_directories(dir / "Desktop");
    // Program and start folders both name the distribution, as when started from it; the current
    // directory is the distribution too, where RunSetup deletes the marker.
    folders = {dist, dist, ""};
    disk.ChangeDir(dist);
    log.Open(dir / "kovra.log");
    dialog.chosen_path = game;
  }
  static void MakeDistribution(const std::string& folder) {
    WriteDiskFile(folder + "/kovra", "#!/bin/sh\n");
    // Owner permissions make the script executable, so the setup test can check that the copy kept
    // that bit.
    stdfs::permissions(folder + "/kovra", stdfs::perms::owner_all);
    WriteDiskFile(folder + "/unrar.so", std::string(3000, 'r'));
    WriteDiskFile(folder + "/kovra.ini", ";comment\r\n");
    WriteDiskFile(folder + "/FAQ.html", "<html></html>");
    WriteDiskFile(folder + "/activemod.dta", "");
    WriteDiskFile(folder + "/MODS/mod.ini.template", "[authors]\r\n");
    // An empty folder, to show that CopyAll copies folders that hold no files.
    stdfs::create_directories(folder + "/SAVES/Default savegameset");
    WriteDiskFile(folder + "/43787", "");
  }
  std::string LogText() {
    log.Flush();
    return ReadDiskFile(dir / "kovra.log");
  }
  bool Run() { return RunSetup(ctx, dialog, desktop); }

  testing::TempDir dir;
  std::string dist = dir / "download/kovra-1.10";
  std::string game = dir / "Games/SS2";
  std::string install = dir / "Games/SS2/KOVRA";
  PosixFileSystem disk{"/"};
  FaultyFileSystem fs{disk};
  testing::FakeScreenLog screen;
  testing::FakeMessageBoxes boxes;
  testing::CountingPump pump;
  Log log{fs, &screen, &boxes};
  Folders folders;
  Context ctx{fs, log, folders, pump, boxes};
  testing::ScriptedSetupDialog dialog;
  testing::NoTools tools;
  XdgDesktop desktop{fs, {dir / "data", dir / "config", dir / "Desktop"}, tools};
};

TEST_F(FirstRunInstallTest, InstallClickChecksTheChosenFolder) {
  fixture::MakeGameFolder(dir / "Installed");
  WriteDiskFile(dir / "Installed/KOVRA/kovra", "");
  fixture::MakeGameFolder(dir / "Uninstalled");
  stdfs::create_directories(dir / "Uninstalled/KOVRA/MODS");  // left over, without the program
  stdfs::create_directories(dir / "Empty");
  struct Case {
    std::string typed;
    bool accepted;
    std::string path_after;
    std::string caption;
  } cases[] = {
      {game, true, game + "/", ""},
      {game + "/", true, game + "/", ""},
      {dir / "Uninstalled", true, dir / "Uninstalled/", ""},
      {dir / "Installed", false, dir / "Installed/",
       "KOVRA already installed to:" + (dir / "Installed/")},
      {dir / "Empty", false, dir / "Empty/", "Ivalid path:" + (dir / "Empty/")},
      {"", false, "", "Ivalid path:"},
  };
  // path is passed by reference, so path_after records how AcceptGameFolder rewrote the typed
  // text.
  for (const Case& c : cases) {
    boxes.shown.clear();
    std::string path = c.typed;
    EXPECT_EQ(AcceptGameFolder(ctx, path), c.accepted) << c.typed;
    EXPECT_EQ(path, c.path_after);
    if (c.accepted) {
      EXPECT_TRUE(boxes.shown.empty());
      continue;
    }
    ASSERT_EQ(boxes.shown.size(), 1u) << c.typed;
    EXPECT_EQ(boxes.shown[0].kind, "stop");
    EXPECT_EQ(boxes.shown[0].caption, c.caption);
  }
  // boxes.shown was cleared for each case, so this is the box of the last, empty case.
  EXPECT_EQ(boxes.shown[0].text, "Given system shock 2 path doesn't exist !");
}

TEST_F(FirstRunInstallTest, CmpSizeAddsEveryFileIn64Bits) {
  std::string root = dir / "sizes";
  WriteDiskFile(root + "/a", "123");
  WriteDiskFile(root + "/sub/b", "12345");
  stdfs::create_directories(root + "/sub/empty");
  {
    std::ofstream big(root + "/sub/big.bin");  // sparse: no disk space taken
  }
  // A sparse 5 000 000 000-byte file overflows 32 bits, so the sum must be 64-bit: 3 + 5 + 5 000
  // 000 000 = 5 000 000 008, plus the link.
  stdfs::resize_file(root + "/sub/big.bin", 5'000'000'000ULL);
  stdfs::create_symlink(root + "/sub", root + "/link");  // counted as itself, not followed
  // A symlink's own size is the length of its target path.
  int64_t link_size = static_cast<int64_t>(stdfs::read_symlink(root + "/link").string().size());
  EXPECT_EQ(CMPSize(ctx, root + "/"), 5'000'000'008LL + link_size);
  std::string text = LogText();
  size_t calls = 0;
  for (size_t at = text.find("##Call: CMPSize"); at != std::string::npos;
       at = text.find("##Call: CMPSize", at + 1)) {
    ++calls;
  }
  EXPECT_EQ(calls, 3u);  // sizes, sub, sub/empty
  EXPECT_TRUE(screen.lines.empty());
  // A missing folder lists nothing, sums to 0 and reports its error on screen.
  EXPECT_EQ(CMPSize(ctx, dir / "missing/"), 0);
  EXPECT_EQ(screen.lines.at(0), "Unexpected: Error in CMPSize!");
}

TEST_F(FirstRunInstallTest, CancelDeletesTheMarkerAndInstallsNothing) {
  dialog.accept = false;
  EXPECT_FALSE(Run());
  EXPECT_EQ(dialog.shows, 1);
  // The marker is deleted before the answer is awaited, so it is gone even after Cancel.
  EXPECT_FALSE(DiskExists(dist + "/43787"));
  EXPECT_FALSE(DiskExists(install));
  EXPECT_FALSE(DiskExists(dir / "data"));
  EXPECT_FALSE(DiskExists(dir / "Desktop/Kovra.desktop"));
  EXPECT_FALSE(DiskExists(dir / "config/kovra/installation"));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(folders.program, dist);
}

TEST_F(FirstRunInstallTest, SetupCopiesBindsAndGoesOnInTheInstallation) {
  ASSERT_TRUE(Run());
  for (const char* file :
       {"kovra", "unrar.so", "kovra.ini", "FAQ.html", "activemod.dta", "MODS/mod.ini.template"}) {
    EXPECT_EQ(ReadDiskFile(install + "/" + file), ReadDiskFile(dist + "/" + file)) << file;
  }
  EXPECT_TRUE(stdfs::is_directory(install + "/SAVES/Default savegameset"));
  EXPECT_FALSE(DiskExists(install + "/43787"));
  // The copy keeps the executable bit of the distribution's script.
  EXPECT_EQ(access((install + "/kovra").c_str(), X_OK), 0);
  EXPECT_EQ(folders.program, install);
  EXPECT_EQ(folders.start, install);
  EXPECT_EQ(fs.CurrentDir(), install);
  EXPECT_TRUE(dialog.hidden);
  EXPECT_EQ(dialog.progress.back(), 100);
  // Progress never goes back, since copied bytes only add up.
  EXPECT_TRUE(std::is_sorted(dialog.progress.begin(), dialog.progress.end()));
  // Advance sets the progress and pumps events once per file, so the two counts match.
  EXPECT_EQ(pump.calls, static_cast<int>(dialog.progress.size()));

  EXPECT_NE(ReadDiskFile(dir / "data/applications/kovra.desktop")
                .find("\nExec=\"" + install + "/kovra\" %f\n"),
            std::string::npos);
  EXPECT_NE(ReadDiskFile(dir / "Desktop/Kovra.desktop").find("\nExec=\"" + install + "/kovra\"\n"),
            std::string::npos);
  EXPECT_EQ(ReadDiskFile(dir / "config/kovra/installation"), install + "\n");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "info-box");
  EXPECT_EQ(boxes.shown[0].caption, "Setup complete :)");
  EXPECT_EQ(boxes.shown[0].text,
            "You can run Mod Manager from shortcut on your desktop\ror from : " + install +
                "/\r\r           have fun!");
  std::string text = LogText();
  // The log keeps the order of the steps: the setup call, then the install, then the binding.
  EXPECT_LT(text.find("##Call: Cool_A_New_User"), text.find("Going to install..."));
  EXPECT_LT(text.find("Going to install..."), text.find("##Call: RegisterExtension:.ss2mod"));
}

// The package's distribution folder is read-only: its marker stays, and is not installed.
TEST_F(FirstRunInstallTest, AMarkerThatCannotBeDeletedStaysOutOfTheInstallation) {
  // Fails only the first DeleteFile, the one in the distribution; the marker is then copied and
  // removed from the installation by the second delete.
  fs.FailCall(FsOp::kDeleteFile, 1);
  ASSERT_TRUE(Run());
  EXPECT_TRUE(DiskExists(dist + "/43787"));
  EXPECT_TRUE(DiskExists(install + "/kovra"));
  EXPECT_FALSE(DiskExists(install + "/43787"));
  EXPECT_EQ(ReadDiskFile(dir / "config/kovra/installation"), install + "\n");
}

TEST_F(FirstRunInstallTest, UncheckedRunItInstallsAndQuits) {
  dialog.start_after = false;
  EXPECT_FALSE(Run());
  EXPECT_TRUE(DiskExists(install + "/kovra"));
  EXPECT_EQ(boxes.shown.at(0).caption, "Setup complete :)");
  // Installed and announced, but Folders still names the distribution because RunSetup returned
  // false.
  EXPECT_EQ(folders.program, dist);
}

TEST_F(FirstRunInstallTest, LeftoversOfAnEarlierInstallationAreFilledIn) {
  WriteDiskFile(install + "/MODS/kept mod/MOD/obj/a.bin", "mod");
  WriteDiskFile(install + "/kovra.ini", "old options");
  ASSERT_TRUE(Run());
  // KOVRA exists already, so the first MakeDir fails and is only logged.
  EXPECT_NE(LogText().find("Unexpected: mkdir failed... (possibly from previous version)"),
            std::string::npos);
  // Distribution files replace old ones, while files that exist only in the installation stay.
  EXPECT_EQ(ReadDiskFile(install + "/kovra.ini"), ";comment\r\n");
  EXPECT_EQ(ReadDiskFile(install + "/MODS/kept mod/MOD/obj/a.bin"), "mod");
  EXPECT_EQ(boxes.shown.size(), 1u);  // the success box only
}

TEST_F(FirstRunInstallTest, AGameFolderInsideTheDistributionIsNotCopiedIntoItself) {
  std::string inner = dist + "/SS2";
  fixture::MakeGameFolder(inner);
  dialog.chosen_path = inner;
  ASSERT_TRUE(Run());
  EXPECT_TRUE(DiskExists(inner + "/KOVRA/kovra"));
  // The inner game folder is copied with the distribution, but its own KOVRA, which is the
  // installation, is skipped.
  EXPECT_TRUE(DiskExists(inner + "/KOVRA/SS2/shock2.exe"));
  EXPECT_FALSE(DiskExists(inner + "/KOVRA/SS2/KOVRA"));
}

TEST_F(FirstRunInstallTest, AFolderThatCannotBeMadeFailsTheSetup) {
  fs.FailCall(FsOp::kMakeDir, 2);  // the first folder below KOVRA
  EXPECT_FALSE(Run());
  // Only CopyAll's box appears, because RunSetup adds the copy-file box only when a file failed.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(boxes.shown[0].text, "Setup failed!\rCopyAll error - can't create folder.");
  EXPECT_FALSE(DiskExists(dir / "data/applications/kovra.desktop"));
  EXPECT_FALSE(DiskExists(dir / "Desktop/Kovra.desktop"));
  EXPECT_EQ(folders.program, dist);
}

TEST_F(FirstRunInstallTest, AFileThatCannotBeCopiedFailsTheSetup) {
  fs.FailCall(FsOp::kCopyFile, 1);
  EXPECT_FALSE(Run());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Setup failed!\rCopyAll error - can't copy file.");
  // The failed file is logged on screen exactly once.
  EXPECT_EQ(std::count_if(screen.lines.begin(), screen.lines.end(),
                          [](const std::string& line) {
                            return line.rfind("Unexpected: can't copy ", 0) == 0;
                          }),
            1);
  EXPECT_FALSE(DiskExists(dir / "Desktop/Kovra.desktop"));
  EXPECT_FALSE(DiskExists(dir / "config/kovra/installation"));  // a half copy is not opened
}

}  // namespace
}  // namespace kovra
