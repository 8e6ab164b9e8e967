/*
 * Tests the catalogue against mod folders that the program fixture builds on disk. Most tests
 * write MODS folders, file lists, mod.ini files or activemod.dta, call LoadMods, which reads
 * everything and recomputes states and conflicts, and then check items, records, files written
 * back and lines shown on screen. Items are looked up by folder name, so checks depend on
 * catalogue order only where order is the subject. The last test calls ReadModDetails directly,
 * without loading the catalogue.
 */
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "catalogue/mod_details.h"
#include "platform/path.h"
#include "support/program_fixture.h"

namespace kovra {
namespace {

using fixture::MakeMod;
using testing::ReadDiskFile;
using testing::WriteDiskFile;

class CatalogueTest : public testing::ProgramTest {
 protected:
  // On a miss it records a failure and returns a static empty item, so the test goes on to report
  // its other checks.
  const ModItem& Item(const std::string& name) {
    for (const ModItem& item : catalogue.items()) {
      if (item.record->name == name) return item;
    }
    ADD_FAILURE() << "no mod " << name;
    static ModItem none;
    return none;
  }
  // Built on the fixture's context, so LoadMods reads the fixture's program folder and its
  // messages land in `screen`.
  Catalogue catalogue{ctx};
};

// With no mod.ini, the caption is the folder name lower-cased. The loose mod.ini.template is not a
// folder and gives no item. The missing files.dta is written from the payload with "\" separators
// and CRLF line ends.
TEST_F(CatalogueTest, FolderWithoutModIniIsListedLowerCased) {
  MakeMod(program(), "My Mod", {{"obj/x.bin", "x"}});
  WriteDiskFile(InProgram("MODS/mod.ini.template"), "not a mod");
  catalogue.LoadMods();
  ASSERT_EQ(catalogue.items().size(), 1u);
  const ModItem& item = catalogue.items()[0];
  EXPECT_EQ(item.caption, "my mod");
  EXPECT_EQ(item.image, kDefaultModImage);
  EXPECT_EQ(item.record->files, std::vector<std::string>{"obj\\x.bin"});
  EXPECT_EQ(ReadDiskFile(InProgram("MODS/My Mod/files.dta")), "obj\\x.bin\r\n");
  EXPECT_EQ(screen.lines.front(), "  1 mods have been found.");
}

// Captions are alpha (zeta), alpha (ALPHA folder, lower-cased), beta (Beta), Gamma (x) and beta
// (y). Folded, they sort as alpha, alpha, beta, beta, gamma, and ties fall back to the folder
// name: alpha before zeta, beta before y.
TEST_F(CatalogueTest, ItemsAreSortedByCaptionWithoutRegardToCase) {
  MakeMod(program(), "zeta", {}, "[modName]\r\nalpha\r\n");
  MakeMod(program(), "Beta", {});
  MakeMod(program(), "ALPHA", {});
  MakeMod(program(), "x", {}, "[modName]\r\nGamma\r\n");
  MakeMod(program(), "y", {}, "[modName]\r\nbeta\r\n");
  catalogue.LoadMods();
  std::vector<std::string> order;
  for (const ModItem& item : catalogue.items())
    order.push_back(item.caption + "/" + item.record->name);
  // Equal captions keep one order too: by folder name.
  EXPECT_EQ(order, (std::vector<std::string>{"alpha/alpha", "alpha/zeta", "beta/beta", "beta/y",
                                             "Gamma/x"}));
}

// For cfg, [icon] 7 comes before [user.cfg] and the image ends up kConfigModImage. For icons,
// [icon] 9 follows [user.cfg] and wins. So the later key sets the image.
TEST_F(CatalogueTest, ReadsTheKeysOfModIni) {
  MakeMod(program(), "cfg", {},
          "[modName]  \r\nNice Name  \r\n[icon]\r\n7\r\n[description]\r\ntext\r\n"
          "[user.cfg]\r\nA\r\n\r\nB\r\n[user.cfg]\r\nC");
  MakeMod(program(), "icons", {}, "[user.cfg]\r\nx\r\n[icon]\r\n9\r\n[modName]\r\n[icon]\r\n");
  MakeMod(program(), "badicon", {}, "[icon]\r\nseven\r\n[iconFile]\r\n..\\..\\evil.ico\r\n");
  MakeMod(program(), "goodicon", {}, "[iconFile]\r\npic.ico  \r\n");
  catalogue.LoadMods();
  const ModItem& cfg = Item("cfg");
  EXPECT_EQ(cfg.caption, "Nice Name  ");
  EXPECT_EQ(cfg.image, kConfigModImage);
  // The lines are A, the blank line and B, then C under the repeated key. Blank lines count, and
  // the record holds them last-read first.
  EXPECT_EQ(cfg.record->userCfgCount, 4);
  EXPECT_EQ(cfg.record->userCfgLines, (std::vector<std::string>{"C", "B", "", "A"}));
  // The value of a single-line key is the next line, whatever it holds.
  EXPECT_EQ(Item("icons").caption, "[icon]");
  EXPECT_EQ(Item("icons").image, 9);
  // badicon keeps the default because "seven" is not a number and an [iconFile] with ".." is not
  // taken.
  EXPECT_EQ(Item("badicon").image, kDefaultModImage);
  EXPECT_EQ(Item("goodicon").image, kIconFileImage);
  // The trailing spaces of "pic.ico  " are dropped and the name is placed under the mod's folder.
  EXPECT_EQ(Item("goodicon").icon_file, InProgram("MODS/goodicon/pic.ico"));
}

// The list is taken as written: "a" is too short to name a file, obj\gone.bin is kept though
// absent from disk, and obj\real.bin is not added. The kept paths come back sorted. A folder with
// no payload still gets an empty files.dta.
TEST_F(CatalogueTest, ExistingFileListIsUsedAsItStands) {
  MakeMod(program(), "m", {{"obj/real.bin", "r"}});
  WriteDiskFile(InProgram("MODS/m/files.dta"), "a\r\nobj\\gone.bin\r\nobj\\b.bin\r\n");
  MakeMod(program(), "empty", {});
  std::filesystem::create_directories(InProgram("MODS/nomod"));
  catalogue.LoadMods();
  EXPECT_EQ(Item("m").record->files, (std::vector<std::string>{"obj\\b.bin", "obj\\gone.bin"}));
  EXPECT_EQ(Item("m").record->fileCount, 2u);
  EXPECT_EQ(Item("empty").record->fileCount, 0u);
  EXPECT_EQ(ReadDiskFile(InProgram("MODS/nomod/files.dta")), "");
}

// The second screen line carries the skip notice for the folder that loses.
TEST_F(CatalogueTest, SecondFolderOfTheSameNameInOtherCaseIsSkipped) {
  MakeMod(program(), "Foo", {{"obj/a.bin", "A"}});
  MakeMod(program(), "foo", {{"obj/b.bin", "B"}});
  catalogue.LoadMods();
  ASSERT_EQ(catalogue.items().size(), 1u);
  EXPECT_NE(screen.lines.at(1).find("other letter case - skipped."), std::string::npos);
}

TEST_F(CatalogueTest, FoldersDifferingInCaseGiveOneModFromOneFolder) {
  // The folder the lower-cased name reaches (the exact spelling, else the first in byte
  // order) is the mod: its file list, mod.ini and payload all come from it, whatever order
  // the disk lists the folders in.
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"Aa", "aA"}, {"Bb", "bB"}, {"cc", "Cc"}, {"Dd", "dD"}, {"Ee", "eE"}, {"ff", "FF"}};
  for (const auto& [first, second] : pairs) {
    MakeMod(program(), first, {{"obj/one.bin", "1"}}, "[modName]\r\none\r\n");
    MakeMod(program(), second, {{"obj/two.bin", "2"}}, "[modName]\r\ntwo\r\n");
  }
  catalogue.LoadMods();
  ASSERT_EQ(catalogue.items().size(), pairs.size());
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(first);
    // Each pair is built so that the first folder wins. "cc" and "ff" win by exact spelling,
    // although "Cc" and "FF" come first in byte order. "Aa" beats "aA" by byte order, because 'A'
    // < 'a' and neither is lower-case.
    std::string expected = first == FoldCase(first) || first < second ? "one" : "two";
    const ModItem& item = Item(FoldCase(first));
    EXPECT_EQ(item.caption, expected);
    EXPECT_EQ(item.record->files, std::vector<std::string>{"obj\\" + expected + ".bin"});
  }
  // Exactly one skip notice per pair.
  EXPECT_EQ(std::count_if(screen.lines.begin(), screen.lines.end(),
                          [](const std::string& line) {
                            return line.find("other letter case - skipped.") != std::string::npos;
                          }),
            static_cast<long>(pairs.size()));
}

TEST_F(CatalogueTest, GarbageAndHugeLinesLoadWithoutHarm) {
  std::string garbage;
  // Arbitrary bytes, including NUL, CR and LF, are used as mod.ini.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>(i * 37 % 256);
  MakeMod(program(), "garbage", {}, garbage);
  MakeMod(program(), "huge", {},
          "[modName]\r\n" + std::string(100000, 'n') + "\r\n[user.cfg]\r\n" +
              std::string(100000, 'u') + "\r\n");
  catalogue.LoadMods();
  ASSERT_EQ(catalogue.items().size(), 2u);
  // Each [user.cfg] line is cut to 255 bytes.
  EXPECT_EQ(Item("huge").record->userCfgLines.front().size(), 255u);
}

TEST_F(CatalogueTest, ConflictsNameActiveModsInCatalogueOrder) {
  MakeMod(program(), "a", {{"obj/a.bin", "1"}}, "[modName]\r\nMod A\r\n");
  MakeMod(program(), "b", {{"obj/a.bin", "2"}, {"obj/b.bin", "2"}});
  MakeMod(program(), "c", {{"obj/a.bin", "3"}}, "[modName]\r\nMod C\r\n");
  MakeMod(program(), "d", {{"OBJ/A.bin", "4"}});
  WriteDiskFile(InProgram("MODS/d/files.dta"), "OBJ\\A.bin\r\n");  // a hand-made list
  MakeMod(program(), "e", {});
  // The active record names c and a, a blank line, "E" (case differs from the folder "e") and
  // "gone" (no such folder).
  WriteDiskFile(InProgram("activemod.dta"), "c\r\n\r\na\r\nE\r\ngone\r\n");
  catalogue.LoadMods();
  // Listing order is the disk's; captions follow the catalogue order whatever it is.
  std::string expected;
  // Built from whatever order LoadMods produced, giving "Mod A, Mod C" or the reverse.
  for (const ModItem& item : catalogue.items()) {
    if (item.record->name == "a" || item.record->name == "c") {
      expected += (expected.empty() ? "" : ", ") + item.caption;
    }
  }
  EXPECT_EQ(Item("b").record->conflicts, expected);
  EXPECT_EQ(Item("b").state, kStateConflict);
  EXPECT_EQ(Item("a").state, kStateActive);
  EXPECT_EQ(Item("a").record->conflicts, "");  // active mods keep their old text
  // d's hand-made list holds "OBJ\A.bin", which is compared byte for byte with "obj\a.bin" and so
  // differs.
  EXPECT_EQ(Item("d").state, kStateInactive);  // case differences do not conflict
  EXPECT_EQ(Item("e").state, kStateInactive);  // "E" in the record never matches
  EXPECT_FALSE(Item("e").record->active);
  EXPECT_TRUE(catalogue.AnyActiveRecorded());
}

TEST_F(CatalogueTest, ConflictingModsAreOtherActiveModsSharingAFile) {
  MakeMod(program(), "a", {{"obj/a.bin", "1"}});
  MakeMod(program(), "b", {{"obj/a.bin", "2"}, {"obj/b.bin", "2"}});
  MakeMod(program(), "c", {{"obj/b.bin", "3"}, {"obj/a.bin", "3"}});
  MakeMod(program(), "d", {{"OBJ/A.bin", "4"}});
  WriteDiskFile(InProgram("MODS/d/files.dta"), "OBJ\\A.bin\r\n");
  WriteDiskFile(InProgram("activemod.dta"), "a\r\nb\r\n");
  catalogue.LoadMods();
  // Built after LoadMods, because the index points into the records' file lists.
  const PlacedFiles placed_by = catalogue.IndexActiveFiles();
  // Active mods count each other, never themselves; inactive ones are never counted.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"a", {"b"}}, {"b", {"a"}}, {"c", {"a", "b"}}, {"d", {}}};
  for (const auto& [name, expected] : cases) {
    const ModItem& item = Item(name);
    std::vector<std::string> names;
    for (int mod :
         catalogue.ConflictingMods(catalogue.IndexOf(item.record.get()), *item.record, placed_by)) {
      names.push_back(catalogue.items()[mod].record->name);
    }
    EXPECT_EQ(names, expected) << name;
  }
}

TEST_F(CatalogueTest, MissingActiveRecordMeansNothingIsActive) {
  MakeMod(program(), "a", {{"obj/a.bin", "1"}});
  // Removed so that the fixture's activemod.dta, if any, is absent.
  std::filesystem::remove(InProgram("activemod.dta"));
  catalogue.LoadMods();
  EXPECT_FALSE(Item("a").record->active);
  EXPECT_FALSE(catalogue.AnyActiveRecorded());
  EXPECT_NE(
      std::find(screen.lines.begin(), screen.lines.end(), "Unexpected: can't open activemod.dta"),
      screen.lines.end());
}

// Key names are case-sensitive, so "[Authors]" is ignored. Repeated [authors] keys add up. In the
// description, ";" lines are dropped, trailing spaces are trimmed, and blank lines and an
// unterminated last line are kept.
TEST_F(CatalogueTest, DetailsComeFromModIniOrTheReadmeSearch) {
  MakeMod(program(), "foo", {},
          "[Authors]\r\nignored\r\n[authors]\r\nAnn\r\n[authors]\r\nBob\r\n"
          "[modHomepage]\r\nhttp://foo/\r\n;note\r\n[description]\r\nLine 1  \r\n;hidden\r\n\r\n"
          "Last line");
  WriteDiskFile(InProgram("MODS/foo/Foo.rtf"), "");
  WriteDiskFile(InProgram("MODS/foo/README.TXT"), "");
  ModDetails details = ReadModDetails(ctx, "foo");
  EXPECT_EQ(details.authors, (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(details.description, (std::vector<std::string>{"Line 1", "", "Last line"}));
  EXPECT_TRUE(details.has_homepage);
  EXPECT_EQ(details.readme, "foo\\README.TXT");  // the fixed names come first

  // A [readMe] path is returned as written under the mod folder even though the file is missing,
  // and the readme.txt on disk is not searched for.
  MakeMod(program(), "named", {}, "[readMe]\r\ndocs\\missing.txt\r\n");
  WriteDiskFile(InProgram("MODS/named/readme.txt"), "");
  EXPECT_EQ(ReadModDetails(ctx, "named").readme, "named\\docs\\missing.txt");

  // A [readMe] path that climbs out of the mod folder gives no readme.
  MakeMod(program(), "escape", {}, "[readMe]\r\n..\\..\\..\\etc\\passwd\r\n");
  EXPECT_EQ(ReadModDetails(ctx, "escape").readme, "");
}

}  // namespace
}  // namespace kovra
