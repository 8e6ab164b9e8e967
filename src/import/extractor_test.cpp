/*
 * Checks MyExtract and its helpers from outside, against a fake program that records log lines,
 * screen lines, error boxes, progress positions and message pumps. Zip, 7z and rar archives are
 * built in the test, hand-made byte by byte, or taken from shared fixture files. For rar, the
 * binding's function pointers can be replaced by scripted functions that read their results from a
 * global ScriptedRar, so each result code of the rar loop can be driven without a real module.
 * Each test compares what came out on disk, the LastFailure reason, the box text from
 * ExtractFailureText and the progress figures.
 */
#include "import/extractor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "fixture/game_fixture.h"
#include "import/import_test_util.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::ImportProgram;
using testing::MakeTestArchive;
using testing::ReadDiskFile;
using testing::SharedFixtures;
using testing::TestEntry;
using testing::TreeOf;
using testing::WriteDiskFile;

// True only when some line equals `text` exactly, not when a line merely contains it.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// rfind with a start position of 0 can only match at the beginning, so this is a prefix test and
// not a search through the line.
bool AnyStartsWith(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

// Each test gets a fresh fake program and one Extractor wired to its context and progress window,
// so boxes, logs and positions start empty.
class ExtractorTest : public ::testing::Test {
 protected:
  void LoadRarModule() { ASSERT_TRUE(extractor.LoadUnRarLib(KOVRA_DIST_DIR)); }
  // A folder that does not exist yet, so the tests can check whether MyExtract made it.
  std::string Target() { return program.Path("out"); }
  std::string Fixture(const std::string& name) { return SharedFixtures() + "/" + name; }

  ImportProgram program;
  // Declared after `program`, so members are built in that order and the context and progress
  // window exist before the Extractor keeps references to them.
  Extractor extractor{program.context, program.progress};
};

// Worked cases: 1 of 2000 is 0.5 per mille and goes down to the even 0; 3 of 2000 is 1.5 and goes
// up to the even 2.
TEST(ExtractPositionTest, RoundsPerMilleHalfToEvenWithinRange) {
  EXPECT_EQ(ExtractPosition(0, 100), 0);
  EXPECT_EQ(ExtractPosition(1, 2000), 0);  // 0.5 goes to 0
  EXPECT_EQ(ExtractPosition(3, 2000), 2);  // 1.5 goes to 2
  EXPECT_EQ(ExtractPosition(100, 100), 1000);
  // Counts beyond 32 bits: an archive over 2 GB shows its true progress.
  EXPECT_EQ(ExtractPosition(3'000'000'000LL, 6'000'000'000LL), 500);
  // 5e9 of 4e9 would be 1250 per mille; the position is held at 1000.
  EXPECT_EQ(ExtractPosition(5'000'000'000LL, 4'000'000'000LL), 1000);
  // Entries of 0 bytes in all: the extraction ends full, not with a division by zero.
  EXPECT_EQ(ExtractPosition(0, 0), 1000);
}

// An archive that cannot be opened fails before the progress window is shown and before the target
// folder is made; the log keeps the call line first and the error second.
TEST_F(ExtractorTest, MissingArchiveIsReportedAfterTheCallLine) {
  std::string archive = program.Path("nothere.zip");
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractFailed);
  std::vector<std::string> log = program.LogLines();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "##Call: MyExtract: " + archive + " to " + Target());
  EXPECT_EQ(log[1], "Can't open file for extracting!\r" + archive);
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  EXPECT_EQ(program.boxes.shown[0].kind, "error");
  EXPECT_EQ(program.progress.shows, 0);
  EXPECT_FALSE(DiskExists(Target()));
}

// Every head here, from empty to 22 bytes, differs from the signatures MyExtract recognises in its
// first bytes, so each is refused as an unknown format with no window left up and no folder made.
TEST_F(ExtractorTest, UnknownSignaturesAreRefused) {
  const std::vector<std::string> heads = {"",
                                          "PK",
                                          std::string("PK\3", 3),
                                          "Rar",
                                          "rar!xxxx",
                                          "MZ\x90\x00 program",
                                          std::string("PK\5\6", 4) + std::string(18, '\0')};
  for (const std::string& head : heads) {
    SCOPED_TRACE(head);
    std::string archive = program.Path("odd.zip");
    WriteDiskFile(archive, head);
    // Cleared on each pass so that exactly one box is expected per head.
    program.boxes.shown.clear();
    EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractFailed);
    ASSERT_EQ(program.boxes.shown.size(), 1u);
    EXPECT_EQ(program.boxes.shown[0].text, "Can't extract file - unknown format.\r" + archive);
    EXPECT_FALSE(program.progress.visible);
    EXPECT_FALSE(DiskExists(Target()));
  }
}

// Entries are a folder, 600 bytes, 400 bytes and an empty file; the total is the sum of entry
// sizes, 1000, and "mesh/" appears on disk only as the parent of mesh/b.bin.
TEST_F(ExtractorTest, ZipIsListedThenExtractedWithProgress) {
  std::string archive = program.Path("mod.rar");  // the signature counts, not the extension
  fixture::MakeZip(archive, {{"strings/", ""},
                             {"strings/a.str", std::string(600, 'a')},
                             {"mesh/b.bin", std::string(400, 'b')},
                             {"empty.txt", ""}});
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractDone);
  EXPECT_EQ(TreeOf(Target()), (std::vector<std::string>{"empty.txt", "mesh/", "mesh/b.bin",
                                                        "strings/", "strings/a.str"}));
  EXPECT_EQ(ReadDiskFile(Target() + "/strings/a.str"), std::string(600, 'a'));
  EXPECT_EQ(extractor.ExtractTotal(), 1000);
  EXPECT_EQ(extractor.ExtractDone(), 1000);
  EXPECT_EQ(program.progress.caption, "Extracting: " + archive);
  // One position after each entry: 0 after the folder, 600 after a.str, 1000 after b.bin, and 1000
  // again after the empty file.
  EXPECT_EQ(program.progress.positions, (std::vector<int>{0, 600, 1000, 1000}));
  EXPECT_EQ(program.progress.label, "  inflating: empty.txt");
  EXPECT_FALSE(program.progress.visible);
  // Four entries, each giving a label and a position, so at least eight pumps of the message loop.
  EXPECT_GE(program.pump.calls, 8);  // a label and a position per entry
  EXPECT_TRUE(program.boxes.shown.empty());
}

// The same tree as the zip case, written as 7z, with a text long enough to be packed.
TEST_F(ExtractorTest, SevenZipIsListedThenExtractedWithProgress) {
  std::string archive = program.Path("mod.ss2mod");
  std::string text;
  // "0 1 2 ... 1999 ", several thousand bytes of digits and spaces.
  for (int i = 0; i < 2000; ++i) text += std::to_string(i) + " ";
  MakeTestArchive(archive,
                  {{"strings", "", TestEntry::kFolder},
                   {"strings/a.str", text},
                   {"mesh/b.bin", std::string(400, 'b')},
                   {"empty.txt", ""}},
                  "7z");
  // Confirms the writer produced a 7z head, so the 7z branch and not the zip branch is exercised.
  EXPECT_EQ(ReadDiskFile(archive).substr(0, 6), "7z\xBC\xAF\x27\x1C");
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractDone);
  EXPECT_EQ(TreeOf(Target()), (std::vector<std::string>{"empty.txt", "mesh/", "mesh/b.bin",
                                                        "strings/", "strings/a.str"}));
  EXPECT_EQ(ReadDiskFile(Target() + "/strings/a.str"), text);
  // For 7z, as for zip, the total is the sum of unpacked entry sizes, here the text plus 400; the
  // empty file adds 0.
  EXPECT_EQ(extractor.ExtractTotal(), static_cast<int64_t>(text.size() + 400));
  EXPECT_EQ(extractor.ExtractDone(), extractor.ExtractTotal());
  EXPECT_EQ(program.progress.caption, "Extracting: " + archive);
  ASSERT_FALSE(program.progress.positions.empty());
  EXPECT_EQ(program.progress.positions.back(), 1000);
  EXPECT_TRUE(program.boxes.shown.empty());
  // A clean extraction writes nothing to the screen log.
  EXPECT_TRUE(program.screen.lines.empty());
}

// The path and link refusals of zip hold for 7z too; the second half checks that damaged 7z copies
// each end in one error box with some reason set.
TEST_F(ExtractorTest, SevenZipFollowsTheSafetyRulesOfZip) {
  std::string archive = program.Path("slip.7z");
  MakeTestArchive(archive,
                  {{"../escaped.txt", "x"},
                   {"link", "../../outside", TestEntry::kSymlink},
                   {"good/file.txt", "kept"}},
                  "7z");
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractFailed);
  EXPECT_EQ(extractor.LastFailure(), ExtractFailure::kEntriesFailed);
  EXPECT_FALSE(DiskExists(program.Path("escaped.txt")));
  EXPECT_TRUE(Contains(program.screen.lines,
                       "... ../escaped.txt: refused, the path leaves the target folder"));
  EXPECT_TRUE(AnyStartsWith(program.screen.lines, "... link: refused, the link points outside"));

  // Damaged copies: cut short, or a byte of the packed data changed.
  std::string good = program.Path("good.7z");
  std::string big;
  // 20000 varied numbers, at least 40,000 bytes, so the packed data reaches well beyond the bytes
  // flipped below.
  for (int i = 0; i < 20000; ++i) big += std::to_string(i * 7919 % 10007) + ",";
  MakeTestArchive(good, {{"obj/a.bin", big}, {"obj/b.bin", "small"}}, "7z");
  std::string bytes = ReadDiskFile(good);
  std::string flipped = bytes;
  // Bytes 100 to 139 are XORed, changing packed data while leaving the length alone.
  for (size_t i = 100; i < 140; ++i) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
  // Four damaged copies: half the archive, its first 40 bytes, all but the last 10 bytes, and the
  // flipped one.
  for (const std::string& damaged : {bytes.substr(0, bytes.size() / 2), bytes.substr(0, 40),
                                     bytes.substr(0, bytes.size() - 10), flipped}) {
    SCOPED_TRACE(damaged.size());
    std::string copy = program.Path("damaged.7z");
    WriteDiskFile(copy, damaged);
    program.boxes.shown.clear();
    // Clears what the previous copy left, so each copy starts against a missing target.
    std::filesystem::remove_all(Target());
    EXPECT_EQ(extractor.MyExtract(copy, Target()), kExtractFailed);
    ASSERT_EQ(program.boxes.shown.size(), 1u);
    EXPECT_EQ(program.boxes.shown[0].kind, "error");
    EXPECT_NE(extractor.LastFailure(), ExtractFailure::kNone);
  }
}

// Both entries hold 0 bytes, so the total is 0 and the last position comes from ExtractPosition's
// rule for a total of 0, which gives 1000.
TEST_F(ExtractorTest, ZipOfEmptyEntriesEndsAtFullScale) {
  std::string archive = program.Path("empty.zip");
  fixture::MakeZip(archive, {{"a/", ""}, {"a/b.txt", ""}});
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractDone);
  EXPECT_EQ(extractor.ExtractTotal(), 0);
  ASSERT_FALSE(program.progress.positions.empty());
  EXPECT_EQ(program.progress.positions.back(), 1000);
  EXPECT_TRUE(DiskExists(Target() + "/a/b.txt"));
}

// With answer 0 the existing a.bin keeps "old" while b.bin is still written, and keeping a file
// still counts as done; with answer 1 the same archive replaces it.
TEST_F(ExtractorTest, ReplaceAnswerDecidesAboutExistingFiles) {
  std::string archive = program.Path("patch.zip");
  fixture::MakeZip(archive, {{"iface/a.bin", "new"}, {"iface/b.bin", "new"}});
  WriteDiskFile(Target() + "/iface/a.bin", "old");
  extractor.SetReplaceAnswer(0);
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractDone);
  EXPECT_EQ(ReadDiskFile(Target() + "/iface/a.bin"), "old");
  EXPECT_EQ(ReadDiskFile(Target() + "/iface/b.bin"), "new");
  extractor.SetReplaceAnswer(1);
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractDone);
  EXPECT_EQ(ReadDiskFile(Target() + "/iface/a.bin"), "new");
}

// Six hostile entries: two relative escapes, an absolute path, a link pointing out, and two names
// with control characters; only good/file.txt reaches the disk.
TEST_F(ExtractorTest, ZipSlipEntriesAreRefusedAndFailTheExtraction) {
  std::string archive = program.Path("slip.zip");
  MakeTestArchive(archive, {{"../escaped.txt", "x"},
                            {"sub/../../escaped2.txt", "x"},
                            {"/tmp/kovra-absolute-escape.txt", "x"},
                            {"link", "../../outside", TestEntry::kSymlink},
                            {"obj/line\nbreak.bin", "x"},
                            {"bell\x07/a.bin", "x"},
                            {"good/file.txt", "kept"}});
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractFailed);
  EXPECT_EQ(extractor.LastFailure(), ExtractFailure::kEntriesFailed);
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  // The box detail is the reason of the first entry that failed, ../escaped.txt, as listed first
  // in the archive.
  EXPECT_EQ(program.boxes.shown[0].text,
            ExtractFailureText(ExtractFailure::kEntriesFailed, archive,
                               "../escaped.txt: refused, the path leaves the target folder"));
  EXPECT_EQ(TreeOf(Target()), (std::vector<std::string>{"good/", "good/file.txt"}));
  EXPECT_FALSE(DiskExists(program.Path("escaped.txt")));
  EXPECT_FALSE(DiskExists(program.Path("escaped2.txt")));
  EXPECT_FALSE(DiskExists("/tmp/kovra-absolute-escape.txt"));
  std::vector<std::string>& screen = program.screen.lines;
  EXPECT_TRUE(Contains(screen, "... ../escaped.txt: refused, the path leaves the target folder"));
  EXPECT_TRUE(AnyStartsWith(screen, "... link: refused, the link points outside"));
  // Names holding control characters are refused like the others.
  EXPECT_TRUE(
      Contains(screen, "... obj/line\nbreak.bin: refused, the name holds a control character"));
  EXPECT_TRUE(Contains(screen, "... bell\x07/a.bin: refused, the name holds a control character"));
  // One screen line for each of the six refused entries and nothing else.
  EXPECT_EQ(screen.size(), 6u);
}

// Both entries need a password, so none comes out and the box names the encrypted reason with no
// detail.
TEST_F(ExtractorTest, EncryptedZipEntriesAreNotExtractedAndSaySo) {
  std::string archive = program.Path("locked.zip");
  MakeTestArchive(archive, {{"secret.txt", "hidden words"}, {"other.txt", "more"}}, "zip",
                  "password");
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractFailed);
  EXPECT_EQ(TreeOf(Target()), std::vector<std::string>{});
  EXPECT_TRUE(
      Contains(program.screen.lines, "... secret.txt: not extracted, encrypted and no password"));
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  EXPECT_EQ(program.boxes.shown[0].text, ExtractFailureText(ExtractFailure::kEncrypted, archive));
}

// A damaged middle entry fails the extraction, but the entry before it stays on disk and no
// partial big.txt is left.
TEST_F(ExtractorTest, DamagedZipEntryLeavesNoFileBehind) {
  std::string archive = program.Path("bad.zip");
  std::string big;
  for (int i = 0; i < 20000; ++i) big += std::to_string(i * 7919 % 10007) + ",";
  fixture::MakeZip(archive, {{"first.txt", "fine"}, {"big.txt", big}, {"last.txt", "end"}});
  std::string bytes = ReadDiskFile(archive);
  // The first "big.txt" in the file is the name in its entry's header, which comes before its
  // data; 200 bytes on lands inside the packed data, and 64 bytes from there are flipped.
  size_t middle = bytes.find("big.txt") + 200;
  for (size_t i = middle; i < middle + 64; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
  WriteDiskFile(archive, bytes);
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractFailed);
  EXPECT_EQ(ReadDiskFile(Target() + "/first.txt"), "fine");
  EXPECT_FALSE(DiskExists(Target() + "/big.txt"));
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  EXPECT_EQ(program.boxes.shown[0].kind, "error");
  EXPECT_TRUE(AnyStartsWith(program.screen.lines, "... big.txt: not extracted"));
}

// A valid zip head followed by 100 filler bytes passes the signature test but cannot be read, so
// it fails as damaged rather than unknown.
TEST_F(ExtractorTest, UnreadableZipFailsAsDamaged) {
  std::string archive = program.Path("garbage.zip");
  WriteDiskFile(archive, std::string("PK\3\4", 4) + std::string(100, '\x11'));
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractFailed);
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  EXPECT_EQ(program.boxes.shown[0].text, ExtractFailureText(ExtractFailure::kDamaged, archive));
  EXPECT_FALSE(program.progress.visible);
  EXPECT_FALSE(DiskExists(Target()));  // no empty mod folder that would block a new try
}

// Little-endian fields of a hand-made zip.
void Put16(std::string& out, uint32_t value) {
  // Little-endian: 0x1234 is written as 0x34 then 0x12; bits above 16 are dropped.
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
// Low half first, so 0x11223344 comes out as 44 33 22 11.
void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
// Low 32 bits first, then the high 32 bits.
void Put64(std::string& out, uint64_t value) {
  Put32(out, static_cast<uint32_t>(value));
  Put32(out, static_cast<uint32_t>(value >> 32));
}
// Bit-by-bit CRC-32 over the bytes, starting from all ones and inverting at the end, used so
// stored entries carry a checksum that matches their data.
uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the polynomial
    // is XORed in only for a set bit, with no branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A zip of stored entries whose zip64 fields declare `declared` bytes each, in the local
// headers and the central directory, while each holds only its few real bytes.
std::string ZipDeclaring(uint64_t declared, const std::vector<std::string>& names) {
  std::string out;
  std::string central;
  const std::string data = "data";
  for (const std::string& name : names) {
    // Each entry's header starts where the output ends so far; the central directory records this
    // offset.
    uint32_t offset = static_cast<uint32_t>(out.size());
    std::string extra;
    // A 16-byte extra block holding the 64-bit uncompressed size, set to `declared`, and the
    // 64-bit compressed size, the real 4 bytes.
    Put16(extra, 0x0001);
    Put16(extra, 16);
    Put64(extra, declared);     // uncompressed
    Put64(extra, data.size());  // compressed
    Put32(out, 0x04034b50);
    Put16(out, 45);
    Put16(out, 0);
    Put16(out, 0);  // stored
    Put32(out, 0);  // time and date
    Put32(out, Crc32(data));
    // The 32-bit size fields are all ones, so a reader takes both sizes from the 64-bit extra
    // block.
    Put32(out, 0xFFFFFFFFu);
    Put32(out, 0xFFFFFFFFu);
    Put16(out, static_cast<uint32_t>(name.size()));
    Put16(out, static_cast<uint32_t>(extra.size()));
    out += name + extra + data;
    Put32(central, 0x02014b50);
    Put16(central, 45);
    Put16(central, 45);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, 0);
    Put32(central, Crc32(data));
    Put32(central, 0xFFFFFFFFu);
    Put32(central, 0xFFFFFFFFu);
    Put16(central, static_cast<uint32_t>(name.size()));
    Put16(central, static_cast<uint32_t>(extra.size()));
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, 0);
    // Points the central directory record back at the entry's local header.
    Put32(central, offset);
    central += name + extra;
  }
  // The central directory follows the last entry's data; the closing record gives its size and
  // this offset.
  uint32_t central_offset = static_cast<uint32_t>(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put32(out, 0);
  // Entry counts on this disk and in all, both the number of names.
  Put16(out, static_cast<uint32_t>(names.size()));
  Put16(out, static_cast<uint32_t>(names.size()));
  Put32(out, static_cast<uint32_t>(central.size()));
  Put32(out, central_offset);
  Put16(out, 0);
  return out;
}

// Three entries each declaring 0x7FFFFFFFFFFFFFF0 bytes while holding 4: the first fills the total
// almost to the int64_t limit and the second would pass it, so the total is held there.
TEST_F(ExtractorTest, HostileDeclaredSizesNeitherOverflowNorPass) {
  std::string archive = program.Path("huge.zip");
  WriteDiskFile(archive, ZipDeclaring(0x7FFFFFFFFFFFFFF0ull, {"a.bin", "b.bin", "c.bin"}));
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractFailed);
  // The total holds at the largest count instead of wrapping round to a negative one.
  EXPECT_EQ(extractor.ExtractTotal(), std::numeric_limits<int64_t>::max());
  EXPECT_GE(extractor.ExtractDone(), 0);
  for (int position : program.progress.positions) {
    EXPECT_GE(position, 0);
    EXPECT_LE(position, 1000);
  }
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  EXPECT_EQ(program.boxes.shown[0].kind, "error");
  EXPECT_FALSE(DiskExists(Target() + "/a.bin"));

  // ~0 as uint64_t is far above the int64_t range, so even from 0 the sum is held at the maximum;
  // max-1 plus 1 reaches it exactly, and small sums add normally.
  EXPECT_EQ(AddBytes(0, ~uint64_t{0}), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(AddBytes(std::numeric_limits<int64_t>::max() - 1, 1),
            std::numeric_limits<int64_t>::max());
  EXPECT_EQ(AddBytes(5, 7), 12);
}

// One shared zip fixture and the files expected from it, compared byte for byte.
struct ZipFixtureCase {
  const char* file;
  std::vector<std::pair<std::string, std::string>> files;  // path under the target, content
};

// Real archives with names in other encodings, backslash separators and a streamed zip64 entry
// must all come out under readable names.
TEST_F(ExtractorTest, RealZipArchivesComeOutWithSensibleNames) {
  if (SharedFixtures().empty()) GTEST_SKIP() << "shared fixture archives not found";
  const std::vector<ZipFixtureCase> cases = {
      {"zip-cp932-names.zip", {{"表だよ/一覧表.txt", "Hello"}, {"表だよ/漢字.txt", "kanji"}}},
      {"zip-cp437-names-unicode-extra.zip",
       {{"File 1.txt", "Test file"},
        {"File 2 - ö.txt", "Test file"},
        {"File 3 - ä.txt", "Test file"},
        {"File 4 - xx.txt", "Test file"}}},
      {"zip-backslash-separator.zip",
       {{"arc/test", std::string("\xff\xfet\0e\0s\0t\0\r\0\n\0", 14)}}},
      {"zip64-streamed-data-descriptor.zip", {{"-", "file0\n"}}},
  };
  for (const ZipFixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string target = program.Path(std::string("out-") + c.file);
    EXPECT_EQ(extractor.MyExtract(Fixture(c.file), target), kExtractDone);
    for (const auto& [path, content] : c.files) {
      EXPECT_EQ(ReadDiskFile(target + "/" + path), content) << path;
    }
    // The screen log is not cleared between cases, so this holds only while no case so far has
    // written a line.
    EXPECT_TRUE(program.screen.lines.empty());
  }
}

// One shared rar fixture with the expected tree, screen lines and failure reason; kNone means the
// extraction must succeed.
struct RarFixtureCase {
  const char* file;
  std::vector<std::string> tree;                   // what is on disk afterwards
  std::vector<std::string> screen;                 // log lines expected on screen (in any order)
  ExtractFailure failure = ExtractFailure::kNone;  // the reason the box gives
};

// Each rar fixture either comes out whole with no box, or leaves what could be read and fails with
// one error box naming the expected reason.
TEST_F(ExtractorTest, RealRarArchivesExtractWhatCanBeReadAndFailWithTheReasonOtherwise) {
  if (SharedFixtures().empty()) GTEST_SKIP() << "shared fixture archives not found";
  LoadRarModule();
  const std::vector<RarFixtureCase> cases = {
      {"rar4-stored-windows-folders.rar",
       {"test.txt", "testdir/", "testdir/test.txt", "testemptydir/", "testshortcut.lnk"},
       {}},
      {"rar4-compressed-folders-symlink.rar",
       {"LibarchiveAddingTest.html", "testdir/", "testdir/LibarchiveAddingTest.html",
        "testdir/test.txt", "testemptydir/", "testlink"},
       {}},
      {"rar5-several-files.rar", {"test1.bin", "test2.bin", "test3.bin", "test4.bin"}, {}},
      {"rar5-solid.rar",
       {"test.bin", "test1.bin", "test2.bin", "test3.bin", "test4.bin", "test5.bin", "test6.bin"},
       {}},
      // Only the rar readers are on: the zip inside is not mistaken for the archive.
      {"rar5-folders-inner-zip.rar",
       {"payload/", "payload/inner.zip", "payload/real_after.txt"},
       {}},
      {"rar5-unicode-links.rar", {"Ⓗⓐⓡⓓ Ⓛⓘⓝⓚ.txt", "𝒮𝓎𝓂𝒷𝑜𝓁𝒾𝒸 𝐿𝒾𝓃𝓀.txt", "👋🌎.txt"}, {}},
      {"rar4-unicode-names.rar",
       {"abcdefghijklmnopqrsテスト.txt", "表だよ/", "表だよ/ファイル", "表だよ/新しいフォルダ/",
        "表だよ/新しいフォルダ/新規テキスト ドキュメント.txt",
        "表だよ/漢字長いファイル名long-filename-in-漢字.txt"},
       {}},
      {"rar4-corrupt-crc-4th-entry.rar",
       {"LibarchiveAddingTest.html", "testdir/", "testdir/test.txt", "testlink"},
       {"... Not extracted, damaged or incomplete data: testdir/LibarchiveAddingTest.html",
        "... Bad data"},
       ExtractFailure::kDamaged},
      {"rar5-truncated.rar",
       {"test1.bin", "test2.bin"},
       {"... Not extracted, damaged or incomplete data: test3.bin", "... Bad data"},
       ExtractFailure::kDamaged},
      {"rar4-multivolume.part1.rar",
       {},
       {"... Not extracted, damaged or incomplete data: LibarchiveAddingTest.html", "... Bad data"},
       ExtractFailure::kVolume},
      {"rar4-encrypted-some-entries.rar",
       {"a.txt", "c.txt"},
       {"... Not extracted, encrypted (no password): b.txt",
        "... Not extracted, encrypted (no password): d.txt"},
       ExtractFailure::kEncrypted},
      {"rar5-encrypted-some-entries.rar",
       {"a.txt", "c.txt"},
       {"... Not extracted, encrypted (no password): b.txt",
        "... Not extracted, encrypted (no password): d.txt"},
       ExtractFailure::kEncrypted},
      {"rar4-solid-encrypted.rar",
       {},
       {"... Not extracted, encrypted (no password): a.txt",
        "... Solid RAR 4 archive: its entries after the first cannot be read and were not "
        "extracted."},
       ExtractFailure::kSolidRar4},
  };
  for (const RarFixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    // Screen and boxes are cleared per case; the target differs per case, so trees do not mix.
    program.screen.lines.clear();
    program.boxes.shown.clear();
    std::string target = program.Path(std::string("out-") + c.file);
    bool fails = c.failure != ExtractFailure::kNone;
    EXPECT_EQ(extractor.MyExtract(Fixture(c.file), target), fails ? kExtractFailed : kExtractDone);
    EXPECT_EQ(extractor.LastFailure(), c.failure);
    EXPECT_EQ(TreeOf(target), c.tree);
    std::vector<std::string> screen = program.screen.lines;
    // Both lists are sorted, so the screen lines are compared as a multiset and their order does
    // not matter.
    std::sort(screen.begin(), screen.end());
    std::vector<std::string> expected = c.screen;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(screen, expected);
    if (fails) {
      ASSERT_EQ(program.boxes.shown.size(), 1u);
      EXPECT_EQ(program.boxes.shown[0].kind, "error");
      // The box is compared with the text for no detail, so a rar failure is expected to name no
      // entry.
      EXPECT_EQ(program.boxes.shown[0].text, ExtractFailureText(c.failure, Fixture(c.file)));
    } else {
      EXPECT_TRUE(program.boxes.shown.empty());
    }
    EXPECT_FALSE(program.progress.visible);
    // For rar the total is the archive's size on disk, whatever the entries hold.
    EXPECT_EQ(extractor.ExtractTotal(),
              static_cast<int64_t>(std::filesystem::file_size(Fixture(c.file))));
  }
}

// Checks contents, not just names: links come out as plain copies of their targets, and progress
// counts packed sizes.
TEST_F(ExtractorTest, RarEntriesHaveTheirContentAndLinksBecomeCopies) {
  if (SharedFixtures().empty()) GTEST_SKIP() << "shared fixture archives not found";
  LoadRarModule();
  std::string target = Target();
  EXPECT_EQ(extractor.MyExtract(Fixture("rar4-compressed-folders-symlink.rar"), target),
            kExtractDone);
  std::string html = ReadDiskFile(target + "/LibarchiveAddingTest.html");
  EXPECT_EQ(html.size(), 20111u);
  // The link holds the 20111 bytes of the file it points to and is itself a regular file.
  EXPECT_EQ(ReadDiskFile(target + "/testlink"), html);
  EXPECT_FALSE(std::filesystem::is_symlink(target + "/testlink"));
  // The packed sizes are counted against the archive's size.
  EXPECT_GT(extractor.ExtractDone(), 0);
  // Packed sizes add up to less than the archive's size, which also holds headers, so done stays
  // between 0 and the total.
  EXPECT_LT(extractor.ExtractDone(), extractor.ExtractTotal());
  // The label keeps the name of the last entry handled.
  EXPECT_EQ(program.progress.label, "testemptydir");

  EXPECT_EQ(extractor.MyExtract(Fixture("rar5-unicode-links.rar"), target + "2"), kExtractDone);
  EXPECT_EQ(ReadDiskFile(target + "2/Ⓗⓐⓡⓓ Ⓛⓘⓝⓚ.txt"), "Hello, world!");
  EXPECT_EQ(ReadDiskFile(target + "2/𝒮𝓎𝓂𝒷𝑜𝓁𝒾𝒸 𝐿𝒾𝓃𝓀.txt"), "Hello, world!");

  EXPECT_EQ(extractor.MyExtract(Fixture("rar4-unicode-names.rar"), target + "3"), kExtractDone);
  EXPECT_EQ(ReadDiskFile(target + "3/表だよ/ファイル"),
            ReadDiskFile(target + "3/表だよ/漢字長いファイル名long-filename-in-漢字.txt"));
}

// A scripted rar module: each header read and each entry gives the next result of its list.
struct ScriptedRar {
  // Results returned by each RARReadHeader call, in order; when the list is empty the header read
  // reports the end of the archive.
  std::vector<int> headers;
  // Results returned by each RARProcessFile call, in order.
  std::vector<int> entries;
  unsigned open_result = 0;
  int closed = 0;
};
// The scripted functions are plain function pointers with no state of their own, so they reach the
// current script through this global.
ScriptedRar* script = nullptr;
int dummy_handle = 0;

// A handle is always returned, even when open_result reports an error, so the caller must close it
// in that case as well.
void* ScriptedOpen(rar::RarOpenData* data) {
  data->OpenResult = script->open_result;
  return &dummy_handle;
}
// The comma operator counts the close and then returns 0.
int ScriptedClose(void*) {
  return ++script->closed, 0;
}
void ScriptedSetCallback(void*, rar::RarCallback, intptr_t) {}
// Takes the next scripted result, or the end code once the list is used up, and fills the header
// whatever the result.
int ScriptedReadHeader(void*, rar::RarHeader* header) {
  int result = script->headers.empty() ? rar::kEndArchive : script->headers.front();
  if (!script->headers.empty()) script->headers.erase(script->headers.begin());
  // The name carries the number of entry results still left, so with entries {21, 0} the first
  // header is named "entry2".
  std::snprintf(header->FileName, sizeof header->FileName, "entry%zu", script->entries.size());
  // With PackSizeHigh 1, each header counts as 2^32 + 10 packed bytes when it is taken into the
  // done count.
  header->PackSize = 10;
  header->PackSizeHigh = 1;  // packed sizes beyond 4 GB are counted whole
  return result;
}
// Takes the next scripted entry result; a case must hold one for every header the loop goes on to
// process.
int ScriptedProcess(void*, int, const char*, const char*) {
  int result = script->entries.front();
  script->entries.erase(script->entries.begin());
  return result;
}

// Puts the scripted functions into the binding, or takes them out again.
void UseScript(RarBinding& rar, bool use) {
  // Passing false sets all five pointers to null, leaving the binding as if no module were loaded.
  rar.RAROpenArchive = use ? &ScriptedOpen : nullptr;
  rar.RARCloseArchive = use ? &ScriptedClose : nullptr;
  rar.RARSetCallback = use ? &ScriptedSetCallback : nullptr;
  rar.RARReadHeader = use ? &ScriptedReadHeader : nullptr;
  rar.RARProcessFile = use ? &ScriptedProcess : nullptr;
}

// Each case pairs scripted header and entry results with the screen lines, done bytes and reason
// they must give; screen lines are compared newest first.
TEST_F(ExtractorTest, RarLoopTellsResultCodesApart) {
  struct Case {
    std::vector<int> headers, entries;
    std::vector<std::string> screen;  // newest first
    int64_t done;
    ExtractFailure failure;
  };
  // 2^32, the step PackSizeHigh 1 adds to each counted header.
  const int64_t four_gb = int64_t{1} << 32;
  // Contrasts: after result 21 on the first entry the loop stops and counts nothing, while a
  // refused unsafe path is logged and both entries are still counted; a first header of 10 leaves
  // nothing out and fails as such.
  const std::vector<Case> cases = {
      {{0, 0, 10}, {0, 0}, {}, 2 * (four_gb + 10), ExtractFailure::kNone},
      {{0, 13},
       {0},
       {"... Something did go wrong on extracting."},
       four_gb + 10,
       ExtractFailure::kDamaged},
      {{12}, {}, {"... Bad data"}, 0, ExtractFailure::kDamaged},
      {{0, 0},
       {21, 0},
       {"... Something did go wrong on extracting.", "... Not extracted: entry2"},
       0,
       ExtractFailure::kDamaged},
      {{0, 0, 10},
       {rar::kUnsafePath, 0},
       {"... Refused, the path leaves the target folder: entry2"},
       2 * (four_gb + 10),
       ExtractFailure::kEntriesFailed},
      {{0, 32},
       {0},
       {"... Solid RAR 4 archive: its entries after the first cannot be read "
        "and were not extracted."},
       four_gb + 10,
       ExtractFailure::kSolidRar4},
      {{10}, {}, {}, 0, ExtractFailure::kNothingCameOut},
  };
  std::string archive = program.Path("scripted.rar");
  // Only the head matters for choosing the rar branch; the scripted functions never read the file.
  WriteDiskFile(archive, "Rar!\x1a\x07\x01\x00 scripted");
  UseScript(extractor.rar(), true);
  for (const Case& c : cases) {
    // open_result defaults to 0, so only the header and entry lists vary per case.
    ScriptedRar scripted{c.headers, c.entries};
    script = &scripted;
    program.screen.lines.clear();
    EXPECT_EQ(extractor.MyExtract(archive, Target()),
              c.failure == ExtractFailure::kNone ? kExtractDone : kExtractFailed);
    EXPECT_EQ(extractor.LastFailure(), c.failure);
    EXPECT_EQ(program.screen.lines, c.screen);
    EXPECT_EQ(extractor.ExtractDone(), c.done);
    // Whatever the outcome, the archive is closed exactly once.
    EXPECT_EQ(scripted.closed, 1);
  }
  // An exception from the window ends the extraction as failed, and the archive is closed.
  class ThrowingProgress : public testing::FakeProgress {
   public:
    // Throws on the first label, which the rar loop sets before handling an entry.
    void SetLabel(const std::string&) override { throw std::runtime_error("window gone"); }
  } throwing;
  // A second Extractor on the same context, so its box lands in program.boxes while its window is
  // the throwing one.
  Extractor throwing_extractor(program.context, throwing);
  UseScript(throwing_extractor.rar(), true);
  ScriptedRar thrown{{0}, {0}};
  script = &thrown;
  EXPECT_EQ(throwing_extractor.MyExtract(archive, Target()), kExtractFailed);
  EXPECT_EQ(thrown.closed, 1);
  EXPECT_FALSE(throwing.visible);
  EXPECT_EQ(program.boxes.shown.back().text, "Exception on extracting file:\r" + archive);
  // Unhooks the scripted functions from this extractor's binding once its case is done.
  UseScript(throwing_extractor.rar(), false);

  // The open call reports an error yet hands back a handle; the extraction fails as damaged and
  // still closes it.
  ScriptedRar refused{{}, {}, rar::kBadArchive};
  script = &refused;
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractFailed);
  EXPECT_EQ(refused.closed, 1);  // a handle that came with an error is closed too
  EXPECT_EQ(program.boxes.shown.back().text, ExtractFailureText(ExtractFailure::kDamaged, archive));
  UseScript(extractor.rar(), false);
}

// The same unreadable rar fails in two ways: with no module loaded, and with the module loaded but
// unable to open it.
TEST_F(ExtractorTest, RarWithoutTheModuleOrUnreadableFails) {
  std::string archive = program.Path("broken.rar");
  WriteDiskFile(archive, "Rar!\x1a\x07\x01" + std::string(40, '\x7f'));
  // No module loaded: this takes the exception box, the first box checked below.
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractFailed);  // module not loaded
  LoadRarModule();
  // The module is loaded now, the archive cannot be opened, and the box names it damaged.
  EXPECT_EQ(extractor.MyExtract(archive, Target()), kExtractFailed);  // cannot be opened
  ASSERT_EQ(program.boxes.shown.size(), 2u);
  EXPECT_EQ(program.boxes.shown[0].text, "Exception on extracting file:\r" + archive);
  EXPECT_EQ(program.boxes.shown[1].text, ExtractFailureText(ExtractFailure::kDamaged, archive));
  for (const auto& box : program.boxes.shown) EXPECT_EQ(box.kind, "error");
  EXPECT_FALSE(program.progress.visible);
  EXPECT_FALSE(DiskExists(Target()));
}

}  // namespace
}  // namespace kovra
