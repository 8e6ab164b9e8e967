/*
 * Checks the freedesktop.org binding in three layers: the text builders against exact strings,
 * XdgDesktop against a temporary folder on the real disk with RecordingTools in place of the
 * database tools, and the whole path from a file manager to the program with the real tools.
 * FaultyFileSystem makes chosen writes fail, to show which path BindFileType reports and that it
 * stops there. The tests that need xdg-user-dir, update-mime-database, update-desktop-database or
 * gio skip when one of them is not installed.
 */
#include "platform/xdg_desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "fixture/game_fixture.h"
#include "platform/faulty_file_system.h"
#include "platform/posix_file_system.h"
#include "support/fakes.h"

namespace kovra {
namespace {

namespace fs = std::filesystem;
using testing::DiskExists;
using testing::ReadDiskFile;
using testing::WriteDiskFile;

// Keeps every call as one string, the tool and its arguments joined by blanks, so a test can
// compare the exact calls in order. Run reports success each time; Output records the tool with
// "(output)" and returns whatever `output` holds, nullopt meaning the tool gave nothing.
class RecordingTools : public ToolRunner {
 public:
  bool Run(const std::string& tool, const std::vector<std::string>& arguments) override {
    std::string call = tool;
    for (const std::string& argument : arguments) call += " " + argument;
    calls.push_back(call);
    return true;
  }
  std::optional<std::string> Output(const std::string& tool,
                                    const std::vector<std::string>& arguments) override {
    calls.push_back(tool + " (output)");
    return output;
  }
  std::vector<std::string> calls;
  std::optional<std::string> output;
};

// Each expected string passes two layers: the Exec rule puts a backslash before a double quote,
// backtick, $ or backslash, then the string-value escaping doubles every backslash. So a double
// quote in the path becomes two backslashes and the quote in the file, and one backslash becomes
// four in the file, eight in this source. A % is only doubled, and a blank needs nothing beyond
// the surrounding quotes.
TEST(DesktopEntryText, ExecArgumentsSurviveQuotingAndEscaping) {
  struct Case {
    std::string path;
    std::string written;
  } cases[] = {
      {"/games/SS2/KOVRA/kovra", "\"/games/SS2/KOVRA/kovra\""},
      {"/Program Files/SS2/kovra", "\"/Program Files/SS2/kovra\""},
      {"/a\"b/$HOME/`x`/kovra", "\"/a\\\\\"b/\\\\$HOME/\\\\`x\\\\`/kovra\""},
      {"/100%/kovra", "\"/100%%/kovra\""},
      {"/back\\slash/kovra", "\"/back\\\\\\\\slash/kovra\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteExecArgument(c.path), c.written) << c.path;
}

TEST(DesktopEntryText, DefaultApplicationIsSetOnceAndOtherLinesStay) {
  std::string first = SetDefaultApplication("", "application/x-ss2mod", "kovra.desktop");
  EXPECT_EQ(first,
            "[Default Applications]\napplication/x-ss2mod=kovra.desktop;\n\n"
            "[Added Associations]\napplication/x-ss2mod=kovra.desktop;\n");
  std::string theirs =
      "[Default Applications]\r\ntext/plain=gedit.desktop;\r\napplication/x-ss2mod=ark.desktop;\r\n"
      "\r\n[Added Associations]\r\napplication/x-ss2mod=ark.desktop;kovra.desktop;\r\n"
      "[Removed Associations]\r\nimage/png=gimp.desktop;\r\n";
  std::string mine = SetDefaultApplication(theirs, "application/x-ss2mod", "kovra.desktop");
  EXPECT_EQ(mine,
            "[Default Applications]\ntext/plain=gedit.desktop;\n"
            "application/x-ss2mod=kovra.desktop;\n\n[Added Associations]\n"
            "application/x-ss2mod=kovra.desktop;ark.desktop;\n"
            "[Removed Associations]\nimage/png=gimp.desktop;\n");
  // Running it on its own result changes nothing, so binding twice leaves the list as it is.
  EXPECT_EQ(SetDefaultApplication(mine, "application/x-ss2mod", "kovra.desktop"), mine);
}

// Every folder and path lies in the temporary folder, reached through PosixFileSystem rooted at
// "/". The Desktop folder is named but not made, so CreateShortcut first finds no desktop.
class XdgDesktopTest : public ::testing::Test {
 protected:
  XdgDesktopTest() {
    folders = {dir / "data", dir / "config", dir / "Desktop"};
    binding = {".ss2mod", "application/x-ss2mod", "ss2 mod file", dir / "game/KOVRA/kovra",
               dir / "game/KOVRA/mod.ico"};
  }
  testing::TempDir dir;
  PosixFileSystem fs{"/"};
  RecordingTools tools;
  XdgFolders folders;
  FileTypeBinding binding;
};

TEST_F(XdgDesktopTest, BindingWritesPackageEntryAndDefaultThenRefreshesTheDatabases) {
  XdgDesktop desktop(fs, folders, tools);
  ASSERT_EQ(desktop.BindFileType(binding), "");
  std::string package = ReadDiskFile(dir / "data/mime/packages/kovra-ss2mod.xml");
  EXPECT_NE(package.find("<mime-type type=\"application/x-ss2mod\">"), std::string::npos);
  EXPECT_NE(package.find("<comment>ss2 mod file</comment>"), std::string::npos);
  EXPECT_NE(package.find("<glob pattern=\"*.ss2mod\"/>"), std::string::npos);
  std::string entry = ReadDiskFile(dir / "data/applications/kovra.desktop");
  EXPECT_NE(entry.find("\nExec=\"" + binding.executable + "\" %f\n"), std::string::npos);
  EXPECT_NE(entry.find("\nIcon=" + binding.icon + "\n"), std::string::npos);
  EXPECT_NE(entry.find("\nMimeType=application/x-ss2mod;\n"), std::string::npos);
  EXPECT_NE(ReadDiskFile(dir / "config/mimeapps.list")
                .find("[Default Applications]\napplication/x-ss2mod=kovra.desktop;\n"),
            std::string::npos);
  // The MIME database is refreshed before the desktop database, each given its own folder under
  // data_home.
  EXPECT_EQ(tools.calls,
            (std::vector<std::string>{"update-mime-database " + (dir / "data/mime"),
                                      "update-desktop-database " + (dir / "data/applications")}));
  // Binding again writes the same files: no second set.
  std::string list = ReadDiskFile(dir / "config/mimeapps.list");
  // A second BindFileType leaves mimeapps.list and the entry byte for byte as they were, and the
  // applications folder still holds only the one entry.
  ASSERT_EQ(desktop.BindFileType(binding), "");
  EXPECT_EQ(ReadDiskFile(dir / "config/mimeapps.list"), list);
  EXPECT_EQ(ReadDiskFile(dir / "data/applications/kovra.desktop"), entry);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data/applications"), {}), 1);
}

TEST_F(XdgDesktopTest, BindingNamesTheFileItCouldNotWrite) {
  FaultyFileSystem faulty(fs);
  // The expected result shows the failed write is the desktop entry's, so the MIME package is
  // written first. Nothing after that write runs: no database refresh and no mimeapps.list.
  faulty.FailCall(FsOp::kWriteFile, 2);
  XdgDesktop desktop(faulty, folders, tools);
  EXPECT_EQ(desktop.BindFileType(binding), dir / "data/applications/kovra.desktop");
  EXPECT_TRUE(tools.calls.empty());
  EXPECT_FALSE(DiskExists(dir / "config/mimeapps.list"));
}

TEST_F(XdgDesktopTest, ShortcutIsAnExecutableLauncherOnTheDesktop) {
  XdgDesktop desktop(fs, folders, tools);
  // With no Desktop folder yet the result is kNoDesktop.
  EXPECT_EQ(
      desktop.CreateShortcut(binding.executable, dir / "game/KOVRA", dir / "game/KOVRA/mm.ico"),
      XdgDesktop::ShortcutResult::kNoDesktop);
  fs::create_directories(dir / "Desktop");
  WriteDiskFile(dir / "Desktop/Kovra.desktop", "an old launcher");
  ASSERT_EQ(
      desktop.CreateShortcut(binding.executable, dir / "game/KOVRA", dir / "game/KOVRA/mm.ico"),
      XdgDesktop::ShortcutResult::kMade);
  std::string entry = ReadDiskFile(dir / "Desktop/Kovra.desktop");
  // A launcher's Exec line carries the quoted program alone, without %f, and Path= holds the
  // working folder.
  EXPECT_NE(entry.find("\nExec=\"" + binding.executable + "\"\n"), std::string::npos);
  EXPECT_NE(entry.find("\nPath=" + (dir / "game/KOVRA") + "\n"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat((dir / "Desktop/Kovra.desktop").c_str(), &st), 0);
  // The launcher is made executable, not only written.
  EXPECT_EQ(st.st_mode & 0777, 0755u);

  FaultyFileSystem faulty(fs);
  // With every write failing, CreateShortcut reports kFailed though the Desktop folder exists.
  faulty.FailAlways(FsOp::kWriteFile);
  XdgDesktop failing(faulty, folders, tools);
  EXPECT_EQ(failing.CreateShortcut(binding.executable, "/", ""),
            XdgDesktop::ShortcutResult::kFailed);
}

TEST_F(XdgDesktopTest, DesktopFolderComesFromXdgUserDirElseHome) {
  folders.desktop = "";
  XdgDesktop desktop(fs, folders, tools);
  // The tool's output is taken with its trailing newline cut off.
  tools.output = "/home/someone/Schreibtisch\n";
  EXPECT_EQ(desktop.DesktopFolder(), "/home/someone/Schreibtisch");
  // When the tool gives nothing, the folder is $HOME/Desktop.
  tools.output = std::nullopt;
  testing::ScopedEnv home("HOME", dir.path().c_str());
  EXPECT_EQ(desktop.DesktopFolder(), dir / "Desktop");
}

TEST_F(XdgDesktopTest, RealXdgUserDirReadsTheUsersConfiguration) {
  if (FindTool("xdg-user-dir").empty()) GTEST_SKIP() << "xdg-user-dir is not installed";
  testing::ScopedEnv home("HOME", dir.path().c_str());
  testing::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").c_str());
  // xdg-user-dir reads user-dirs.dirs under XDG_CONFIG_HOME and expands $HOME, so the answer is
  // Schreibtisch in the temporary home.
  WriteDiskFile(dir / "config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  SystemToolRunner system;
  XdgDesktop desktop(fs, {dir / "data", dir / "config", ""}, system);
  EXPECT_EQ(desktop.DesktopFolder(), dir / "Schreibtisch");
}

// The whole way a file manager goes: the MIME database maps the file to our type, the type's
// default application is our entry, and its Exec line starts our program with the file. The
// program here is a script in a folder whose name needs quoting; it writes down its argument.
TEST_F(XdgDesktopTest, OpeningAModFileStartsTheProgramWithIt) {
  for (const char* tool : {"update-mime-database", "update-desktop-database", "gio"}) {
    if (FindTool(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  }
  testing::ScopedEnv home("HOME", dir.path().c_str());
  testing::ScopedEnv data("XDG_DATA_HOME", folders.data_home.c_str());
  testing::ScopedEnv config("XDG_CONFIG_HOME", folders.config_home.c_str());
  // Unsetting XDG_CURRENT_DESKTOP leaves GLib no desktop-specific mimeapps.list to prefer over the
  // one written here.
  testing::ScopedEnv desktop_name("XDG_CURRENT_DESKTOP", nullptr);
  // (GLib looks for the program before it undoes "%%", so a "%" in its path is not tried.)
  std::string program_folder = dir / "Games/S S2 $x/KOVRA";
  binding.executable = program_folder + "/kovra";
  // The script writes its working folder and first argument, split by |, so the test sees both
  // where it started and the path it got.
  WriteDiskFile(binding.executable,
                "#!/bin/sh\nprintf '%s|%s' \"$PWD\" \"$1\" > \"" + (dir / "opened.txt") + "\"\n");
  fs::permissions(binding.executable, fs::perms::owner_all);
  SystemToolRunner system;
  XdgDesktop desktop(fs, folders, system);
  ASSERT_EQ(desktop.BindFileType(binding), "");

  std::string mod = dir / "Downloads/Big Mod.ss2mod";
  fixture::MakeZip(mod, {{"obj/a.bin", "a"}});
  // gio open may return before the program has run, so the test waits for its file.
  ASSERT_TRUE(system.Run("gio", {"open", mod}));
  // At most 100 checks 50 ms apart, about five seconds.
  for (int i = 0; i < 100 && !DiskExists(dir / "opened.txt"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The program starts in its own folder and receives the mod's path, blank included, as one
  // argument.
  EXPECT_EQ(ReadDiskFile(dir / "opened.txt"), program_folder + "|" + mod);
}

}  // namespace
}  // namespace kovra
