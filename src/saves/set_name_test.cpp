/*
 * Table tests of the name rules, including names that CheckSetName refuses but IsPlainSetName
 * accepts.
 */
#include "saves/set_name.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

TEST(CheckSetName, AcceptsPlainNamesAndRefusesWhatCannotBeASetFolder) {
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {"Default savegameset", true},
      {"  leading blanks", true},
      {"trailing blanks  ", true},
      {"Caf\xE9 and \xC3\xA9", true},  // 8-bit characters are fine
      {".hidden", true},
      {"a.b", true},
      {"", false},
      {"   ", false},
      {std::string("nul\0in", 6), false},
      {"tab\there", false},
      {"a<b", false},
      {"a>b", false},
      {"a\"b", false},
      {"a\\b", false},
      {"a|b", false},
      {"a?b", false},
      {"a*b", false},
      {"a:b", false},
      {"a/b", false},  // would name a folder below another set
      {".", false},
      {"..", false},  // would name the program folder
      {"...", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSetName(c.name), c.valid) << "\"" << c.name << "\"";
  }
}

TEST(IsPlainSetName, LetsThroughOnlyNamesOfOneFolderBelowTheStore) {
  // ':' is refused only by CheckSetName; IsPlainSetName alone accepts it.
  EXPECT_TRUE(IsPlainSetName("a:b"));  // odd but addressable
  EXPECT_TRUE(IsPlainSetName(" "));
  EXPECT_FALSE(IsPlainSetName(""));
  EXPECT_FALSE(IsPlainSetName(".."));
  // A backslash anywhere refuses the name, even after leading dots.
  EXPECT_FALSE(IsPlainSetName("..\\x"));
  EXPECT_FALSE(IsPlainSetName("a/b"));
}

TEST(FindSet, PrefersTheExactSpellingThenIgnoresCase) {
  const std::vector<std::string> sets = {"Alpha", "BETA", "beta", "\xC4pfel"};
  EXPECT_EQ(FindSet(sets, "Alpha"), 0u);
  EXPECT_EQ(FindSet(sets, "aLPHA"), 0u);
  // The exact match at index 2 wins over the earlier folded match at 1.
  EXPECT_EQ(FindSet(sets, "beta"), 2u);
  EXPECT_EQ(FindSet(sets, "Beta"), 1u);  // first in listing order
  EXPECT_EQ(FindSet(sets, "\xC4pfel"), 3u);
  EXPECT_EQ(FindSet(sets, "\xE4pfel"), std::nullopt);  // only A-Z are folded
  EXPECT_EQ(FindSet(sets, ""), std::nullopt);
  // Names are not trimmed: the trailing blank makes this differ from every item.
  EXPECT_EQ(FindSet(sets, "Alpha "), std::nullopt);
}

TEST(IsDefaultSetName, IgnoresCaseOnly) {
  EXPECT_TRUE(IsDefaultSetName("Default savegameset"));
  EXPECT_TRUE(IsDefaultSetName("DEFAULT SAVEGAMESET"));
  EXPECT_FALSE(IsDefaultSetName("Default savegameset "));
}

}  // namespace
}  // namespace kovra
