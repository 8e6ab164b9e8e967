#include "import/entry_name.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

TEST(DecodeEntryNameTest, KeepsUtf8AndDecodesCodePagesWhole) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain/name.txt", "plain/name.txt"},
      {"表だよ/一覧表.txt", "表だよ/一覧表.txt"},  // UTF-8 already
      // CP932: the second byte of 表 is 0x5C, the backslash; it must not split the name.
      {"\x95\x5c\x82\xbe\x82\xe6/\x88\xea\x97\x97\x95\x5c.txt", "表だよ/一覧表.txt"},
      {"File 2 - \x94.txt", "File 2 - ö.txt"},  // CP437 from a DOS tool
      {"\x81"
       "ber\\gr\x9a\xe1"
       "e.txt",
       "über\\grÜße.txt"},          // CP437
      {"caf\xe9.txt", "café.txt"},  // Windows-1252
      {"cr\xe8me br\xfbl\xe9"
       "e",
       "crème brûlée"},  // 1252, not mistaken for CP932
      {"M\xfcller", "Müller"},
      {"Gr\x81\xe1"
       "e",
       "Grüße"},                                       // CP437, not a CP932 symbol
      {"\x83\x65\x83\x58\x83\x67.txt", "テスト.txt"},  // katakana in CP932
  };
  for (const auto& [raw, expected] : cases) {
    EXPECT_EQ(DecodeEntryName(raw), expected) << raw;
    EXPECT_TRUE(IsValidUtf8(DecodeEntryName(raw)));
  }
}

TEST(IsValidUtf8Test, RefusesMalformedSequences) {
  EXPECT_TRUE(IsValidUtf8("a\xc3\xa9\xf0\x9f\x91\x8b"));
  for (const char* bad :
       {"\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf5\x80\x80\x80", "\x80"}) {
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
  }
}

TEST(SplitEntryPathTest, KeepsNamesBelowTheirFolderAndRefusesTheRest) {
  using Parts = std::vector<std::string>;
  EXPECT_EQ(SplitEntryPath("a/b\\c.txt"), (Parts{"a", "b", "c.txt"}));
  EXPECT_EQ(SplitEntryPath("./a//b/"), (Parts{"a", "b"}));
  EXPECT_EQ(SplitEntryPath("ab:c/d"), (Parts{"ab:c", "d"}));
  for (const char* unsafe :
       {"", "../x", "a/../../x", "a/..", "/etc/passwd", "\\windows\\x", "C:\\x", "c:x", "a:b/c",
        "./", "a/b\x01.txt", "line\nbreak.txt", "tab\there/x", "\x1f"}) {
    EXPECT_FALSE(SplitEntryPath(unsafe).has_value()) << unsafe;
  }
}

}  // namespace
}  // namespace kovra
