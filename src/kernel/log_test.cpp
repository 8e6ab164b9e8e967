/*
 * Checks Log against a real file system in a temporary folder, with a fake screen log and fake
 * message boxes. It covers the order of lines on screen and in the file, which Notify kinds show a
 * box, and that opening empties an old log.
 */
#include "kernel/log.h"

#include <gtest/gtest.h>

#include "platform/posix_file_system.h"
#include "support/fakes.h"

namespace kovra {
namespace {

using testing::ReadDiskFile;

class LogTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  PosixFileSystem fs{dir.path()};
  testing::FakeScreenLog screen;
  testing::FakeMessageBoxes boxes;
  Log log{fs, &screen, &boxes};
};

TEST_F(LogTest, ScreenShowsNewestFirstAndFileKeepsOrder) {
  log.Open(dir / "state/kovra/kovra.log");
  log.LogScreen("A");
  log.LogScreen("B");
  log.LogCall("LoadMods");
  log.Close();
  // PrependLine puts each line on top, so the later B comes first on screen, while the file keeps
  // writing order with CRLF line ends.
  EXPECT_EQ(screen.lines, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(ReadDiskFile(dir / "state/kovra/kovra.log"), "A\r\nB\r\n##Call: LoadMods\r\n");
}

TEST_F(LogTest, NotifyLogsFirstAndShowsBoxesOnlyForKnownKinds) {
  log.Open(dir / "kovra.log");
  log.Notify(2, "Done\rreally");
  log.Notify(7, "quiet");
  log.Close();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "information");
  EXPECT_EQ(boxes.shown[0].text, "Done\rreally");
  EXPECT_TRUE(screen.lines.empty());
  // The CR inside the text is written unchanged; only the line end is CRLF.
  EXPECT_EQ(ReadDiskFile(dir / "kovra.log"), "Done\rreally\r\nquiet\r\n");
}

TEST_F(LogTest, EachStartEmptiesTheLog) {
  testing::WriteDiskFile(dir / "kovra.log", "last run\r\n");
  log.Open(dir / "kovra.log");
  log.Close();
  EXPECT_EQ(ReadDiskFile(dir / "kovra.log"), "");
}

TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(12.5), 12);
  EXPECT_EQ(RoundHalfEven(13.5), 14);
  EXPECT_EQ(RoundHalfEven(37.5), 38);
  EXPECT_EQ(RoundHalfEven(99.4), 99);
}

}  // namespace
}  // namespace kovra
