/*
 * Drives LaunchGame with the real DetachedProcessSpawner, with PATH pointing only at a temporary
 * bin folder of shell-script fakes. Each fake writes its arguments, working folder and Wine
 * variables to a .tmp file and then renames it to .out, so Record never reads half a record. The
 * cases check which way the game folder's location picks, that the player's launch command comes
 * first and keeps every path one argument, and that a failed launch shows exactly one error box.
 */
#include "program/game_launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/program_fixture.h"

namespace kovra {
namespace {

namespace fs = std::filesystem;
using testing::DiskExists;
using testing::ReadDiskFile;
using testing::WriteDiskFile;

// Starts the game with the real spawner; the only programs on PATH are fakes that write down
// their arguments, working folder and the Wine variables they got.
class GameLaunchTest : public testing::ProgramTest {
 protected:
  GameLaunchTest() { fs::create_directories(dir / "bin"); }

  void InstallFake(const std::string& name) {
    std::string path = dir / ("bin/" + name);
    // Each argument is printed in brackets, so spaces and empty arguments stay visible: the
    // arguments "a b" and "" are recorded as [a b][]. The final mv makes the .out file appear
    // whole.
    WriteDiskFile(
        path,
        "#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]' \"$a\"; done\n"
        "printf '\\ncwd=%s\\nWINEPREFIX=%s\\nWINEDEBUG=%s\\n' \"$(pwd)\" "
        "\"$WINEPREFIX\" \"$WINEDEBUG\"; } > \"$0.tmp\"\n/bin/mv \"$0.tmp\" \"$0.out\"\n");
    // Mode 0755 lets the PATH lookup find the fake as a program; the failure test sets 0644 to get
    // the opposite.
    chmod(path.c_str(), 0755);
  }
  /// What the fake `name` wrote down once it ran, or "<missing>" when it did not run.
  std::string Record(const std::string& name) {
    std::string path = dir / ("bin/" + name + ".out");
    // The spawner does not wait for the program, so Record polls up to 500 times at 10 ms, about
    // five seconds, for the .out file.
    for (int i = 0; i < 500 && !DiskExists(path); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadDiskFile(path);
  }
  /// Makes a game folder at `relative` (below the temporary folder) and points Kovra at it.
  std::string MakeGame(const std::string& relative, const std::string& exe = "shock2.exe") {
    std::string game = dir / relative;
    WriteDiskFile(game + "/" + exe, "MZ");
    // The canonical path is what gets compared with the working folder the fake records, so no
    // symlink or relative part can make the two differ.
    folders.game = fs::canonical(game).string();
    return folders.game;
  }

  // These variables are set for the life of each test. WINEPREFIX points at a folder that is not a
  // Wine prefix, so a recorded value other than that one shows the launch set its own. WINEDEBUG
  // is unset, so it records as empty unless the launch sets it.
  testing::ScopedEnv path{"PATH", (dir / "bin").c_str()};
  testing::ScopedEnv wine_prefix{"WINEPREFIX", (dir / "no-wine").c_str()};
  testing::ScopedEnv wine_debug{"WINEDEBUG", nullptr};
  DetachedProcessSpawner spawner;
  Options options;
};

// Steam's library layout leads to steam -applaunch when steam is on PATH, and to xdg-open on the
// Steam link when it is not. A drive_c folder under a prefix with dosdevices leads to wine with
// WINEPREFIX set to that prefix. Any other folder leads to the desktop opener on the executable.
TEST_F(GameLaunchTest, EachAutomaticWayStartsItsProgramInTheGameFolder) {
  fs::create_directories(dir / "pfx/dosdevices");
  struct Case {
    std::string folder;
    std::vector<std::string> fakes;  // on PATH for this case
    std::string program;             // the fake expected to run
    std::string arguments;
    std::string prefix;  // Kovra's own, unless Wine is the way
    std::string screen;
  } cases[] = {
      {"lib/steamapps/common/SS2",
       {"steam", "wine", "xdg-open"},
       "steam",
       "[-applaunch][238210]",
       dir / "no-wine",
       "Starting the game through Steam: steam -applaunch 238210"},
      {"lib2/steamapps/common/SS2",
       {"wine", "xdg-open"},
       "xdg-open",
       "[steam://rungameid/238210]",
       dir / "no-wine",
       "Starting the game through the Steam link (steam is not on PATH): xdg-open "
       "steam://rungameid/238210"},
      {"pfx/drive_c/Games/SS2",
       {"steam", "wine", "xdg-open"},
       "wine",
       "[SHOCK2.EXE]",
       dir / "pfx",
       "Starting the game with Wine in the prefix " + (dir / "pfx") +
           ": WINEPREFIX=" + (dir / "pfx") + " wine SHOCK2.EXE"},
      {"plain/SS2",
       {"steam", "wine", "xdg-open"},
       "xdg-open",
       "",
       dir / "no-wine",
       "Starting the game with the desktop's opener: xdg-open "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // The bin folder is rebuilt for each case, so only that case's fakes are on PATH and no .out
    // from an earlier case is left behind.
    fs::remove_all(dir / "bin");
    for (const std::string& fake : c.fakes) InstallFake(fake);
    // In the Wine case the file is named SHOCK2.EXE and wine is expected to get that spelling, so
    // the name is taken as found on disk.
    std::string game = MakeGame(c.folder, c.program == "wine" ? "SHOCK2.EXE" : "shock2.exe");
    // An empty expectation stands for the opener's single argument, the full path of shock2.exe in
    // the game folder.
    std::string arguments = c.arguments.empty() ? "[" + game + "/shock2.exe]" : c.arguments;

    LaunchResult result = LaunchGame(ctx, options, spawner);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(Record(c.program),
              arguments + "\ncwd=" + game + "\nWINEPREFIX=" + c.prefix + "\nWINEDEBUG=\n");
    // Only the start of the first screen line is compared; the rest may go on after the command
    // text.
    EXPECT_EQ(screen.lines.front().rfind(c.screen, 0), 0u) << screen.lines.front();
    // No fake other than the chosen one may have left a record.
    for (const std::string& fake : c.fakes) {
      if (fake != c.program) {
        EXPECT_FALSE(DiskExists(dir / ("bin/" + fake + ".out"))) << fake;
      }
    }
    EXPECT_TRUE(boxes.shown.empty());
  }
}

// The launch command has a leading environment assignment, a quoted program name with a space in
// it, %command% for the executable path and %game% inside a quoted word. The fake must receive
// each as one argument, with the variables set and wine never run.
TEST_F(GameLaunchTest, ThePlayersCommandComesFirstAndKeepsEveryPathOneArgument) {
  InstallFake("wine");
  InstallFake("my launcher");
  fs::create_directories(dir / "pfx/dosdevices");
  // A game folder whose name would break a command built for a shell.
  std::string game = MakeGame("pfx/drive_c/It's \"SS2\"; $(touch x)");
  options.launch_command =
      "WINEDEBUG=-all WINEPREFIX=/elsewhere 'my launcher' --run %command% \"--dir=%game%\" -x";

  LaunchResult result = LaunchGame(ctx, options, spawner);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.way, "with the launch command");
  EXPECT_EQ(Record("my launcher"), "[--run][" + game + "/shock2.exe][--dir=" + game +
                                       "][-x]\ncwd=" + game +
                                       "\nWINEPREFIX=/elsewhere\nWINEDEBUG=-all\n");
  EXPECT_FALSE(DiskExists(dir / "bin/wine.out"));
  EXPECT_FALSE(DiskExists(game + "/x"));
  EXPECT_EQ(screen.lines.front().rfind("Starting the game with the launch command: ", 0), 0u);
}

TEST_F(GameLaunchTest, WhenNothingStartsABoxSaysWhatWasTriedAndWhereToSetTheCommand) {
  fs::create_directories(dir / "pfx/dosdevices");
  InstallFake("wine");
  chmod((dir / "bin/wine").c_str(), 0644);  // there, but not a program: not found on PATH
  struct Case {
    std::string folder;
    std::string command;
    std::string tried;
  } cases[] = {
      {"pfx/drive_c/SS2", "",
       "- with Wine in the prefix " + (dir / "pfx") + " (WINEPREFIX=" + (dir / "pfx") +
           " wine shock2.exe): wine was not found (not installed, or not on PATH)"},
      {"lib/steamapps/common/SS2", "",
       "- through the Steam link (steam is not on PATH) (xdg-open steam://rungameid/238210): "
       "xdg-open was not found"},
      {"plain/SS2", "", "- with the desktop's opener (xdg-open "},
      {"plain/SS2", "lutris lutris:rungameid/4", "- with the launch command (lutris "},
      {"plain/SS2", "wine 'shock2.exe", "- The launch command has a quote that is not closed"},
      {"plain/SS2", "WINEPREFIX=/x", "- The launch command names no program: WINEPREFIX=/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + " " + c.command);
    MakeGame(c.folder);
    options.launch_command = c.command;
    boxes.shown.clear();

    LaunchResult result = LaunchGame(ctx, options, spawner);
    EXPECT_FALSE(result.started);
    // Each case ends in exactly one failure: the single automatic way that fits the folder, or,
    // for a launch command that does not parse, the parse error alone.
    EXPECT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(screen.lines.front(), "The game could not be started.");
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& text = boxes.shown[0].text;
    EXPECT_EQ(boxes.shown[0].kind, "error");
    // The box text must start with the heading and the Tried list, and must point to "Launch
    // command..." somewhere after it.
    EXPECT_EQ(text.rfind("The game could not be started.\r\rTried:\r", 0), 0u) << text;
    EXPECT_NE(text.find(c.tried), std::string::npos) << text;
    EXPECT_NE(text.find("\"Launch command...\""), std::string::npos) << text;
  }
  EXPECT_FALSE(DiskExists(dir / "bin/wine.out"));
}

}  // namespace
}  // namespace kovra
