/*
 * Exercises the launcher's helpers against real things: the command-line splitter on a table of
 * lines, Wine prefix and Steam library detection on folders and drive links made in a temporary
 * folder, and the detached spawner on a shell script that records how it was started.
 */
#include "platform/game_launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/fakes.h"

namespace kovra {
namespace {

namespace fs = std::filesystem;
using testing::ReadDiskFile;
using testing::WriteDiskFile;
using Words = std::vector<std::string>;

TEST(SplitCommandLine, SplitsAsAShellWouldWithoutRunningAnything) {
  struct Case {
    std::string line;
    Words words;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"wine %command%", {"wine", "%command%"}},
      {"  a   b\tc  ", {"a", "b", "c"}},
      {"'/opt/My Games/run' -x", {"/opt/My Games/run", "-x"}},
      {R"("a \"b\" \\ \$HOME \n" c)", {R"(a "b" \ $HOME \n)", "c"}},
      {R"('it''s' "" '')", {"its", "", ""}},
      {R"(a\ b \'c)", {"a b", "'c"}},
      {"x=$(rm -rf ~); `id` | sh", {"x=$(rm", "-rf", "~);", "`id`", "|", "sh"}},
      {"pre'fix'\"ed\"", {"prefixed"}},
  };
  // Each line must split into exactly its words; the $(...), backtick and pipe case shows shell
  // syntax coming back as plain words, never run or expanded.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::optional<Words> words = SplitCommandLine(c.line);
    ASSERT_TRUE(words.has_value());
    EXPECT_EQ(*words, c.words);
  }
  // Each of these leaves a quote open; in the last, the backslash keeps the closing quote as a
  // character, so the double-quoted run never ends.
  for (std::string open : {"'a", "a \"b", R"("a\")"}) {
    EXPECT_FALSE(SplitCommandLine(open).has_value()) << open;
  }
}

// Game folders in the places a Linux player keeps them.
class GamePlacesTest : public ::testing::Test {
 protected:
  GamePlacesTest() {
    for (const char* folder :
         {"prefix/drive_c/Games/SS2", "prefix/dosdevices", "library/SS2", "plain/SS2",
          "home/.steam/steam/steamapps/common/SS2/sub", "other/dosdevices", "other/x/SS2"}) {
      fs::create_directories(dir / folder);
    }
    // c: is a relative link, resolved from dosdevices to the prefix's drive_c; d: reaches a folder
    // outside the prefix.
    fs::create_symlink("../drive_c", dir / "prefix/dosdevices/c:");
    fs::create_symlink(dir / "library", dir / "prefix/dosdevices/d:");
    // z: reaches every path, so a prefix must not count as holding a folder through it; plain/SS2
    // relies on this.
    fs::create_symlink("/", dir / "prefix/dosdevices/z:");
  }
  testing::TempDir dir;
  // library/SS2 has no prefix above it and is found only through d: of the prefix named here.
  testing::ScopedEnv wine_prefix{"WINEPREFIX", (dir / "prefix").c_str()};
};

TEST_F(GamePlacesTest, FindsThePrefixAboveOrTheDriveThatLeadsToTheGame) {
  std::string prefix = fs::canonical(dir / "prefix").string();
  EXPECT_EQ(WinePrefixHolding(dir / "prefix/drive_c/Games/SS2"), prefix);
  EXPECT_EQ(WinePrefixHolding(dir / "prefix/dosdevices/c:/Games/SS2"), prefix);
  EXPECT_EQ(WinePrefixHolding(dir / "library/SS2"), prefix);  // through D:
  EXPECT_EQ(WinePrefixHolding(dir / "other/x/SS2"), fs::canonical(dir / "other").string());
  EXPECT_EQ(WinePrefixHolding(dir / "plain/SS2"), "");  // only Z:, which reaches everything
  {
    // With WINEPREFIX naming a folder that does not exist, no prefix's drive leads to library/SS2.
    testing::ScopedEnv none("WINEPREFIX", (dir / "none").c_str());
    EXPECT_EQ(WinePrefixHolding(dir / "library/SS2"), "");
  }
}

TEST_F(GamePlacesTest, ASteamLibraryIsSteamappsCommonAndAGameFolder) {
  EXPECT_TRUE(InSteamLibrary(dir / "home/.steam/steam/steamapps/common/SS2"));
  EXPECT_TRUE(InSteamLibrary(dir / "home/.steam/steam/steamapps/common/SS2/sub"));
  EXPECT_TRUE(InSteamLibrary("/mnt/Games/SteamApps/Common/SS2"));
  EXPECT_FALSE(InSteamLibrary(dir / "home/.steam/steam/steamapps/common"));
  EXPECT_FALSE(InSteamLibrary(dir / "plain/SS2"));
  EXPECT_FALSE(InSteamLibrary("/games/common/steamapps/SS2"));
}

// The spawner starts a real program: a script that writes down what it got.
class SpawnerTest : public ::testing::Test {
 protected:
  SpawnerTest() {
    // The script prints each argument in brackets, its working folder, KOVRA_TEST_VALUE, and
    // "inherited" when the descriptor named by KOVRA_TEST_FD is open; writing .tmp then moving it
    // to .out keeps half a record from being read.
    WriteDiskFile(dir / "bin/recorder",
                  "#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]' \"$a\"; done\n"
                  "printf '\\n%s\\n%s\\n' \"$(pwd)\" \"$KOVRA_TEST_VALUE\"\n"
                  "[ -e /proc/$$/fd/$KOVRA_TEST_FD ] && echo inherited; } > \"$0.tmp\"\n"
                  "/bin/mv \"$0.tmp\" \"$0.out\"\n");
    chmod((dir / "bin/recorder").c_str(), 0755);
    fs::create_directories(dir / "work folder");
  }
  std::string WaitForRecord() {
    // The spawner returns without waiting for the program, so the record is polled up to 500 times
    // at 10 ms, about five seconds.
    for (int i = 0; i < 500 && !testing::DiskExists(dir / "bin/recorder.out"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadDiskFile(dir / "bin/recorder.out");
  }
  testing::TempDir dir;
  testing::ScopedEnv path{"PATH", (dir / "bin").c_str()};
  DetachedProcessSpawner spawner;
};

TEST_F(SpawnerTest, StartsTheProgramWithItsArgumentsEnvironmentAndFolder) {
  // A file Kovra holds open without close-on-exec stays Kovra's.
  int kept = open((dir / "bin/recorder").c_str(), O_RDONLY);
  ProcessStart start{
      {"recorder", "a b", "$HOME", ""},
      {{"KOVRA_TEST_VALUE", "set by Kovra"}, {"KOVRA_TEST_FD", std::to_string(kept)}},
      dir / "work folder"};
  // The arguments arrive unsplit and unexpanded, the folder with a space is entered, and the
  // record has no "inherited" line: a descriptor opened without O_CLOEXEC still closes at the
  // exec.
  EXPECT_EQ(spawner.Spawn(start), "");
  EXPECT_EQ(WaitForRecord(),
            "[a b][$HOME][]\n" + fs::canonical(dir / "work folder").string() + "\nset by Kovra\n");
  close(kept);
}

TEST_F(SpawnerTest, SaysWhyAProgramCouldNotBeStarted) {
  WriteDiskFile(dir / "bin/broken",
                "\x7f"
                "ELF not really");
  chmod((dir / "bin/broken").c_str(), 0755);
  struct Case {
    ProcessStart start;
    std::string reason;
  } cases[] = {
      {{{"steam", "-applaunch"}, {}, ""}, "steam was not found (not installed, or not on PATH)"},
      {{{dir / "bin/missing"}, {}, ""}, "was not found"},
      {{{"broken"}, {}, ""}, dir / "bin/broken cannot be run: Exec format error"},
      {{{"recorder"}, {}, dir / "no folder"}, "cannot be entered: No such file or directory"},
      {{{}, {}, ""}, "no program was given"},
  };
  // Reasons are found as parts of the message; the missing-path case checks only its end, since
  // the message begins with the path.
  for (const Case& c : cases) {
    std::string failure = spawner.Spawn(c.start);
    EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
  }
  // No failing case may reach the recorder: the bad folder stops the grandchild before its exec.
  EXPECT_FALSE(testing::DiskExists(dir / "bin/recorder.out"));
}

}  // namespace
}  // namespace kovra
