/*
 * Exercises ReadOptions and SavingOptions through a real file system whose program folder is a
 * temporary folder. It covers the parsing of link records and markers, the exact bytes written,
 * reading back what was written, the launch command's section and the commands that are refused.
 */
#include "kernel/options.h"

#include <gtest/gtest.h>

#include "platform/posix_file_system.h"
#include "support/fakes.h"

namespace kovra {
namespace {

using testing::ReadDiskFile;
using testing::WriteDiskFile;

class OptionsTest : public ::testing::Test {
 protected:
  OptionsTest() { folders.program = dir.path(); }
  testing::TempDir dir;
  PosixFileSystem fs{dir.path()};
  testing::FakeScreenLog screen;
  testing::FakeMessageBoxes boxes;
  testing::CountingPump pump;
  Log log{fs, &screen, &boxes};
  Folders folders;
  Context ctx{fs, log, folders, pump, boxes};
};

TEST_F(OptionsTest, ReadsLinksMarkersAndIgnoresBrokenRecords) {
  WriteDiskFile(dir / "kovra.ini",
                ";comment\r\n"
                "[link]\r\n3\r\n-5\r\nThree  \r\nhttp://three/ \r\n"
                "[link]\r\n1\r\n16\r\nOne\r\nhelp.html\r\n"
                "[link]\r\n7\r\n0\r\nSeven\r\nx\r\n"
                "[link]\r\nx2\r\n0\r\nBad\r\ny\r\n"
                "[Link]\r\n2\r\n0\r\nNot a record\r\nz\r\n"
                "  [QuitMMWhenLaunchingSS2]\r\n"
                "[KOVRAInstalled] \t\r\n"
                "[link]\r\n4\r\n");
  // Traced: index 3 fills links[2] with -5 and an untrimmed caption and target, and index 1 fills
  // links[0]. Index 7 and "x2" are dropped. "[Link]" differs in case, so it and its four lines are
  // read one by one as non-markers. The last [link] has fewer than four lines after it, so reading
  // stops.
  Options options;
  ASSERT_TRUE(ReadOptions(ctx, options));
  EXPECT_TRUE(options.links[0].visible);
  EXPECT_EQ(options.links[0].left, 16);
  EXPECT_FALSE(options.links[1].visible);
  EXPECT_TRUE(options.links[2].visible);
  EXPECT_EQ(options.links[2].left, -5);
  EXPECT_EQ(options.links[2].caption, "Three  ");
  EXPECT_EQ(options.links[2].target, "http://three/ ");
  EXPECT_FALSE(options.links[3].visible);
  EXPECT_FALSE(options.quit_on_launch);  // leading blanks hide a marker
  // The trailing blank and tab are trimmed, so this marker counts.
  EXPECT_TRUE(options.installed_marker_seen);
}

TEST_F(OptionsTest, WritesVisibleLinksInOrderThenTheMarkers) {
  Options options;
  options.links[3] = {true, 104, "Four", "http://four/"};
  options.links[1] = {true, -2, "Two ", "two.html"};
  options.quit_on_launch = true;
  // Moving away shows that SavingOptions writes in the program folder and comes back.
  fs.ChangeDir("/");
  SavingOptions(ctx, options);
  // Records come out in index order, 2 before 4, whatever order they were set in; each record's
  // index is its array position plus one.
  EXPECT_EQ(ReadDiskFile(dir / "kovra.ini"),
            ";This file is automatically recreated after every exit from kovra.\r\n"
            "[link]\r\n2\r\n-2\r\nTwo \r\ntwo.html\r\n"
            "[link]\r\n4\r\n104\r\nFour\r\nhttp://four/\r\n"
            "[QuitMMWhenLaunchingSS2]\r\n[KOVRAInstalled]\r\n");
  EXPECT_EQ(fs.CurrentDir(), "/");  // back where it was called from
  // Read back, the same settings come out, trailing blanks included.
  ASSERT_TRUE(fs.ChangeDir(dir.path()));
  Options again;
  ASSERT_TRUE(ReadOptions(ctx, again));
  EXPECT_EQ(again.links[1].caption, "Two ");
  EXPECT_EQ(again.links[3].left, 104);
  EXPECT_TRUE(again.quit_on_launch);
  EXPECT_TRUE(again.installed_marker_seen);
}

TEST_F(OptionsTest, TheLaunchCommandHasASectionOfItsOwnAfterEverythingElse) {
  Options options;
  options.links[0] = {true, 8, "One", "one.html"};
  // Quotes, spaces and the placeholder are stored verbatim.
  options.launch_command = "WINEPREFIX=\"$HOME/My Games\" wine %command%";
  SavingOptions(ctx, options);
  // The lines before the section are what the file held without it, so a reader that does
  // not know the section sees the same settings; the command is not a marker of the file.
  EXPECT_EQ(ReadDiskFile(dir / "kovra.ini"),
            ";This file is automatically recreated after every exit from kovra.\r\n"
            "[link]\r\n1\r\n8\r\nOne\r\none.html\r\n[KOVRAInstalled]\r\n"
            "[LaunchCommand]\r\nWINEPREFIX=\"$HOME/My Games\" wine %command%\r\n");
  Options again;
  ASSERT_TRUE(ReadOptions(ctx, again));
  EXPECT_EQ(again.launch_command, options.launch_command);
  EXPECT_EQ(again.links[0].target, "one.html");
  EXPECT_TRUE(again.installed_marker_seen);

  // An older file lacks the section: automatic. A section cut by the end of the file: the same.
  for (std::string ending : {"", "[LaunchCommand]\r\n"}) {
    // The second pass ends the file right after the marker, so no command line follows and
    // ReadOptions ignores the marker.
    WriteDiskFile(dir / "kovra.ini", "[KOVRAInstalled]\r\n" + ending);
    Options old;
    ASSERT_TRUE(ReadOptions(ctx, old));
    EXPECT_EQ(old.launch_command, "");
    EXPECT_TRUE(old.installed_marker_seen);
  }
}

TEST_F(OptionsTest, ACommandThatWouldReadAsAMarkerOrABlankOneIsNotStored) {
  for (std::string command :
       {"", "   ", "[KOVRAInstalled]", "[link] ", "[LaunchCommand]", "wine\r\n[link]"}) {
    // Each command is refused: the first two are blank, the next three read as markers after
    // trimming, and the last holds a line break. Each time the file holds only the comment and the
    // installed marker.
    SCOPED_TRACE(command);
    Options options;
    options.launch_command = command;
    SavingOptions(ctx, options);
    EXPECT_EQ(ReadDiskFile(dir / "kovra.ini"),
              ";This file is automatically recreated after every exit from kovra.\r\n"
              "[KOVRAInstalled]\r\n");
  }
  // The trailing tab is trimmed, so this reads as the marker.
  EXPECT_FALSE(StorableLaunchCommand("[QuitMMWhenLaunchingSS2]\t"));
  EXPECT_TRUE(StorableLaunchCommand(" [KOVRAInstalled]"));  // leading blanks hide a marker
}

TEST_F(OptionsTest, MissingFileIsReportedOnScreen) {
  Options options;
  // The fixture writes no kovra.ini, so the read fails.
  EXPECT_FALSE(ReadOptions(ctx, options));
  EXPECT_EQ(screen.lines.front(), "Unexpected: Can't access file kovra.ini");
}

TEST_F(OptionsTest, GarbageYieldsDefaultsAndNoMarker) {
  // The length is passed because the literal holds a zero byte; [link] is not alone on its line,
  // so no record starts.
  WriteDiskFile(dir / "kovra.ini", std::string("\x00\xff[link]\r\n\x01\x02", 12));
  Options options;
  ASSERT_TRUE(ReadOptions(ctx, options));
  for (const LinkLabel& link : options.links) EXPECT_FALSE(link.visible);
  EXPECT_FALSE(options.installed_marker_seen);
}

}  // namespace
}  // namespace kovra
