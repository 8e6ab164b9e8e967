/*
 * Tests line splitting, CR LF writing and trimming. The write test runs on a real temporary folder
 * through PosixFileSystem.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include "platform/posix_file_system.h"
#include "support/fakes.h"

namespace kovra {
namespace {

TEST(TextFile, ReadsCrLfAndLfAndALastLineWithoutEnd) {
  EXPECT_EQ(SplitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  // Two line ends give two lines, the second one empty. The final CR LF adds no line after it.
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(SplitLines(""), std::vector<std::string>{});
  EXPECT_EQ(SplitLines("x\ry\n"), std::vector<std::string>{"x\ry"});  // a lone CR is data
}

TEST(TextFile, WritesCrLfAndReplacesAtomically) {
  testing::TempDir dir;
  PosixFileSystem fs(dir.path());
  testing::WriteDiskFile(dir / "data.dta", "old\r\n");
  ASSERT_TRUE(WriteLinesAtomic(fs, "data.dta", {"one", "two"}));
  EXPECT_EQ(testing::ReadDiskFile(dir / "data.dta"), "one\r\ntwo\r\n");
  EXPECT_EQ(fs.List(".").size(), 1u);  // no temporary file left behind
}

TEST(TextFile, TrimsBlanksAndControlCharacters) {
  EXPECT_EQ(TrimRight("[link] \t\r"), "[link]");
  EXPECT_EQ(TrimRight("  [link]"), "  [link]");
  EXPECT_EQ(Trim(" \tc a b\r"), "c a b");
  // A 300-byte line is cut to exactly kMaxEntry bytes.
  EXPECT_EQ(Cut255(std::string(300, 'x')).size(), 255u);
}

}  // namespace
}  // namespace kovra
