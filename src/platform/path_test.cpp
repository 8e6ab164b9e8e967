/*
 * Checks the path helpers on fixed inputs: folding of A-Z only, splitting and joining with either
 * separator, Linux paths split at "/" only, normalisation that leaves absolute, drive and ".."
 * paths for the caller, and the paths ConfinePath and PathIsInFolder accept or refuse.
 */
#include "platform/path.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

TEST(Path, FoldsOnlyAsciiCapitals) {
  EXPECT_EQ(FoldCase("OBJ\\Foo.BIN"), "obj\\foo.bin");
  EXPECT_EQ(FoldCase("\xC4pfel"), "\xC4pfel");  // Windows-1252 capital A umlaut stays
}

TEST(Path, SplitsAndJoinsWithEitherSeparator) {
  // SplitPath keeps ".." as a component; only empty ones drop out.
  EXPECT_EQ(SplitPath("..\\obj//x.bin"), (std::vector<std::string>{"..", "obj", "x.bin"}));
  EXPECT_EQ(JoinPath("MODS\\", "\\a"), "MODS\\a");
  EXPECT_EQ(JoinPath("MODS", "a"), "MODS\\a");
  EXPECT_EQ(ParentPath("obj\\sub\\x.bin"), "obj\\sub");
  EXPECT_EQ(ParentPath("x.bin"), "");
  EXPECT_EQ(BaseName("/a/b\\c.txt"), "c.txt");
}

// Linux paths: "\" belongs to the name.
TEST(Path, SplitsLinuxPathsAtSlashesOnly) {
  EXPECT_EQ(NativeParent("/game/obj/a\\b.bin"), "/game/obj");
  EXPECT_EQ(NativeLeaf("/game/obj/a\\b.bin"), "a\\b.bin");
  EXPECT_EQ(NativeParent("/game"), "/");
  EXPECT_EQ(NativeParent("/"), "/");
  EXPECT_EQ(NativeParent("name"), ".");
  EXPECT_EQ(NativeLeaf("name"), "name");
}

TEST(Path, NormalizesFileListLines) {
  EXPECT_EQ(NormalizeRelativePath("obj/obj0.bin"), "obj\\obj0.bin");
  EXPECT_EQ(NormalizeRelativePath(".\\obj\\\\obj0.bin"), "obj\\obj0.bin");
  EXPECT_EQ(NormalizeRelativePath("obj\\..\\x"), "obj\\..\\x");  // left for the caller to refuse
  EXPECT_EQ(NormalizeRelativePath("/etc/passwd"), "/etc/passwd");
  EXPECT_EQ(NormalizeRelativePath("C:\\x"), "C:\\x");
}

TEST(Path, RefusesPathsThatLeaveTheirRoot) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {
      {"obj\\x.bin", true},   {"a/b/c", true},      {"..\\x", false}, {"obj\\..\\..\\x", false},
      {"/etc/passwd", false}, {"\\windows", false}, {"C:\\x", false}, {"", false},
      {"\\\\", false},        {"a..b", true},
  };
  // A path of two backslashes counts as absolute, and "a..b" is allowed because only a whole ".."
  // component is refused.
  for (const Case& c : cases) EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << c.path;
}

TEST(Path, ConfinesPathsInTheirNormalFormOnly) {
  struct Case {
    const char* path;
    const char* normal;  // nullptr: refused
  } cases[] = {
      {"./KOVRA/kovra.ini", "KOVRA\\kovra.ini"},
      {".\\KOVRA\\SAVES", "KOVRA\\SAVES"},
      {"./save_0", "save_0"},
      {"obj//./x.bin", "obj\\x.bin"},
      {".", nullptr},
      {"./", nullptr},
      {"./../x", nullptr},
      {"./C:/windows", nullptr},
      {"./\\x", "x"},
      {"obj/a\tb.bin", nullptr},
      {"obj/\x01.bin", nullptr},
      {"line\r", nullptr},
      {"obj/\x7f\xe9.bin", "obj\\\x7f\xe9.bin"},
  };
  // A nullptr expects refusal: "./C:/windows" loses its "./" and is refused for the drive letter,
  // "./\x" reduces to "x", and bytes 0x7f and above are kept, as only bytes below 0x20 count as
  // control characters.
  for (const Case& c : cases) {
    std::optional<std::string> normal = ConfinePath(c.path);
    if (c.normal) {
      EXPECT_EQ(normal, std::optional<std::string>(c.normal)) << c.path;
    } else {
      EXPECT_EQ(normal, std::nullopt) << c.path;
    }
  }
  // A leading "./" and letter case do not matter for the folder; "kovrax" is another folder, and
  // "../KOVRA" is refused by ConfinePath.
  EXPECT_TRUE(PathIsInFolder("./kovra/MODS/other", "KOVRA"));
  EXPECT_TRUE(PathIsInFolder(".\\Kovra", "KOVRA"));
  EXPECT_FALSE(PathIsInFolder("kovrax/a", "KOVRA"));
  EXPECT_FALSE(PathIsInFolder("../KOVRA", "KOVRA"));
}

}  // namespace
}  // namespace kovra
