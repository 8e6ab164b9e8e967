/*
 * Checks the byte-to-QString conversions: UTF-8 with a Windows-1252 fallback, CR handling in
 * messages, and round trips of paths.
 */
#include "kernel/text_convert.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

TEST(TextConvertTest, Utf8WhenValidElseWindows1252) {
  struct Case {
    std::string bytes;
    QString shown;
  };
  // Validity is judged for the whole text: in the mixed case, one byte that is not UTF-8 makes
  // every byte decode as 1252, so the valid pair shows as two characters.
  for (const Case& c : {
           Case{"plain", "plain"},
           Case{"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},  // UTF-8
           Case{"caf\xE9", QString::fromUtf8("caf\xC3\xA9")},      // 1252 e-acute
           Case{"\x93quoted\x94 \x80",
                QString::fromUtf8("\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC")},
           Case{"\xC3\xA9 and \xE9", QString::fromUtf8("\xC3\x83\xC2\xA9 and \xC3\xA9")},  // mixed
           Case{"\x81", QString(QChar(0x81))},
       }) {
    EXPECT_EQ(ToQString(c.bytes), c.shown) << c.bytes;
  }
}

TEST(TextConvertTest, CarriageReturnsStartLinesInMessages) {
  EXPECT_EQ(MessageToQString("a\rb\r\nc"), "a\nb\nc");
  // Only messages change CR; ToQString keeps it.
  EXPECT_EQ(ToQString("a\rb"), "a\rb");
  struct Case {
    std::string bytes, lines;
  };
  // A CR before LF merges with it, and any other CR becomes its own LF, so "\r\r\n\n\r" gives
  // four.
  for (const Case& c : {Case{"a\rb\r\nc\nd", "a\nb\nc\nd"}, Case{"\r\r\n\n\r", "\n\n\n\n"},
                        Case{"end\r", "end\n"}, Case{"", ""}}) {
    EXPECT_EQ(MessageLines(c.bytes), c.lines) << c.bytes;
  }
  // A 1252 byte beside a CR stays 1252.
  EXPECT_EQ(MessageToQString("caf\xE9\r\n\x80"), QString::fromUtf8("caf\xC3\xA9\n\xE2\x82\xAC"));
}

TEST(TextConvertTest, PathsRoundTripThroughQString) {
  for (const std::string path : {"/home/me/SS2", "/mods/caf\xC3\xA9 mod.zip", ""}) {
    EXPECT_EQ(PathFromQString(PathToQString(path)), path) << path;
  }
}

}  // namespace
}  // namespace kovra
