// The rar module unrar.so as the program loads it, its binding, and the header walk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "import/extractor.h"
#include "import/import_test_util.h"
#include "import/rar_scan.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::ImportProgram;
using testing::ReadDiskFile;
using testing::SharedFixtures;
using testing::TreeOf;

// The walked entries' encrypted marks, in order, to compare with one expected vector.
std::vector<bool> Encrypted(const RarScan& scan) {
  std::vector<bool> flags;
  for (const RarScanEntry& entry : scan.entries) flags.push_back(entry.encrypted);
  return flags;
}

// Runs the header walk over a fixture held in memory. The reader returns the requested slice,
// which is shorter at the end of the file and empty past it.
std::optional<RarScan> ScanFixture(const std::string& name) {
  std::string bytes = ReadDiskFile(SharedFixtures() + "/" + name);
  return ScanRarHeaders([&bytes](uint64_t offset, size_t count) {
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, count);
  });
}

// Loading from a folder without the module fails and leaves the entries empty. Loading from the
// distribution folder resolves all eleven, and freeing empties them again.
TEST(RarBindingTest, LoadsTheModuleFromTheProgramFolderAndFreesIt) {
  ImportProgram program;
  Extractor extractor(program.context, program.progress);
  EXPECT_FALSE(extractor.LoadUnRarLib(program.folders.program));  // no module there
  EXPECT_FALSE(extractor.UnRarLibLoaded());
  EXPECT_EQ(extractor.rar().RAROpenArchive, nullptr);

  ASSERT_TRUE(extractor.LoadUnRarLib(KOVRA_DIST_DIR));
  const RarBinding& rar = extractor.rar();
  EXPECT_TRUE(rar.RAROpenArchive && rar.RAROpenArchiveEx && rar.RARCloseArchive &&
              rar.RARReadHeader && rar.RARReadHeaderEx && rar.RARProcessFile &&
              rar.RARSetCallback && rar.RARSetChangeVolProc && rar.RARSetProcessDataProc &&
              rar.RARSetPassword && rar.RARGetDllVersion);
  EXPECT_EQ(rar.RARGetDllVersion(), rar::kModuleVersion);

  extractor.FreeUnRarLib();
  EXPECT_FALSE(extractor.UnRarLibLoaded());
  EXPECT_TRUE(!rar.RAROpenArchive && !rar.RAROpenArchiveEx && !rar.RARCloseArchive &&
              !rar.RARReadHeader && !rar.RARReadHeaderEx && !rar.RARProcessFile &&
              !rar.RARSetCallback && !rar.RARSetChangeVolProc && !rar.RARSetProcessDataProc &&
              !rar.RARSetPassword && !rar.RARGetDllVersion);
  extractor.FreeUnRarLib();  // nothing loaded: nothing happens
}

class RarModuleTest : public ::testing::Test {
 protected:
  // Tests are skipped when the shared archives are missing. The module is loaded straight through
  // RarBinding, without the extractor.
  void SetUp() override {
    if (SharedFixtures().empty()) GTEST_SKIP() << "shared fixture archives not found";
    ASSERT_TRUE(rar.Load(std::string(KOVRA_DIST_DIR) + "/unrar.so"));
  }
  std::string Fixture(const std::string& name) { return SharedFixtures() + "/" + name; }

  // Opens with RAROpenArchiveEx and passes back the flags and the open result when asked. The
  // default record opens for extraction.
  void* Open(const std::string& path, unsigned* flags = nullptr, unsigned* result = nullptr) {
    rar::RarOpenDataEx data;
    data.ArcName = path.c_str();
    void* handle = rar.RAROpenArchiveEx(&data);
    if (flags) *flags = data.Flags;
    if (result) *result = data.OpenResult;
    return handle;
  }

  RarBinding rar;
  testing::TempDir temp;
};

// Flags are compared exactly, so an extra bit fails the case. Solid RAR 4 shows kArchiveSolid
// without kArchiveRar5, and the first part of a multi-volume set shows kArchiveVolume.
TEST_F(RarModuleTest, OpenTellsTheArchiveKindOrWhyItCannot) {
  const std::vector<std::pair<const char*, unsigned>> cases = {
      {"rar5-several-files.rar", rar::kArchiveRar5},
      {"rar5-solid.rar", rar::kArchiveRar5 | rar::kArchiveSolid},
      {"rar4-solid-encrypted.rar", rar::kArchiveSolid},
      {"rar4-multivolume.part1.rar", rar::kArchiveVolume},
  };
  for (const auto& [file, expected] : cases) {
    unsigned flags = 0;
    void* handle = Open(Fixture(file), &flags);
    ASSERT_NE(handle, nullptr) << file;
    EXPECT_EQ(flags, expected) << file;
    EXPECT_EQ(rar.RARCloseArchive(handle), rar::kSuccess);
  }
  unsigned result = 0;
  EXPECT_EQ(Open(temp / "missing.rar", nullptr, &result), nullptr);
  EXPECT_EQ(result, static_cast<unsigned>(rar::kOpenError));
  // A zip is not read by the rar module, whatever it holds.
  EXPECT_EQ(Open(Fixture("zip-cp932-names.zip"), nullptr, &result), nullptr);
  EXPECT_EQ(result, static_cast<unsigned>(rar::kBadArchive));
}

// What the callback saw: the total of the block sizes, and the answer it gives to every message.
struct Seen {
  size_t bytes = 0;
  int answer = 0;
};

// The user value is the address of a Seen, passed through RARSetCallback as an intptr_t.
int CountData(unsigned msg, intptr_t user, intptr_t, intptr_t size) {
  auto* seen = reinterpret_cast<Seen*>(user);
  if (msg == rar::kMsgProcessData) seen->bytes += static_cast<size_t>(size);
  return seen->answer;
}

TEST_F(RarModuleTest, HeadersTestingAndCallbacksFollowTheLoop) {
  std::string archive = Fixture("rar5-several-files.rar");
  void* handle = Open(archive);
  ASSERT_NE(handle, nullptr);
  Seen seen;
  rar.RARSetCallback(handle, &CountData, reinterpret_cast<intptr_t>(&seen));
  // Before any header is read there is no entry to process, so the result is kBadArchive.
  EXPECT_EQ(rar.RARProcessFile(handle, rar::kTest, nullptr, nullptr), rar::kBadArchive);

  std::vector<std::string> names;
  uint64_t packed = 0;
  rar::RarHeader header{};
  while (rar.RARReadHeader(handle, &header) == rar::kSuccess) {
    names.push_back(header.FileName);
    // Each fixture entry unpacks to 4096 bytes, so testing all four passes 4 * 4096 = 16384 bytes
    // through the callback.
    EXPECT_EQ(header.UnpSize, 4096u);
    EXPECT_EQ(header.UnpSizeHigh, 0u);
    packed += header.PackSize;
    EXPECT_EQ(rar.RARProcessFile(handle, rar::kTest, nullptr, nullptr), rar::kSuccess);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"test1.bin", "test2.bin", "test3.bin", "test4.bin"}));
  EXPECT_EQ(seen.bytes, 4u * 4096u);
  EXPECT_GT(packed, 0u);
  // The walked packed sizes sum to less than the file size, since the headers take the rest of it.
  EXPECT_LT(packed, std::filesystem::file_size(archive));
  EXPECT_EQ(rar.RARReadHeader(handle, &header), rar::kEndArchive);
  rar.RARCloseArchive(handle);

  // A relative target is refused; a callback answering -1 stops the entry, leaving nothing.
  handle = Open(archive);
  seen = Seen{0, -1};
  rar.RARSetCallback(handle, &CountData, reinterpret_cast<intptr_t>(&seen));
  // The refused relative target uses up the first entry, so the second read gives the entry whose
  // extraction the callback stops.
  ASSERT_EQ(rar.RARReadHeader(handle, &header), rar::kSuccess);
  EXPECT_EQ(rar.RARProcessFile(handle, rar::kExtract, "relative/out", nullptr), rar::kCreateError);
  ASSERT_EQ(rar.RARReadHeader(handle, &header), rar::kSuccess);
  std::string target = temp / "out";
  EXPECT_EQ(rar.RARProcessFile(handle, rar::kExtract, target.c_str(), nullptr), rar::kUnknown);
  // The stopped entry leaves no path under the target folder.
  EXPECT_EQ(TreeOf(target), std::vector<std::string>{});
  rar.RARCloseArchive(handle);
}

TEST_F(RarModuleTest, HeaderWalkFindsWhatLibarchiveDoesNotTell) {
  // These fixtures encrypt the second and fourth entries, and the walk finds both in either
  // format.
  std::optional<RarScan> scan = ScanFixture("rar5-encrypted-some-entries.rar");
  ASSERT_TRUE(scan);
  EXPECT_TRUE(scan->rar5);
  EXPECT_TRUE(scan->complete);
  EXPECT_EQ(Encrypted(*scan), (std::vector<bool>{false, true, false, true}));

  scan = ScanFixture("rar4-encrypted-some-entries.rar");
  ASSERT_TRUE(scan);
  EXPECT_EQ(Encrypted(*scan), (std::vector<bool>{false, true, false, true}));

  // A solid encrypted RAR 4 still lists all four headers in the walk.
  scan = ScanFixture("rar4-solid-encrypted.rar");
  ASSERT_TRUE(scan);
  EXPECT_TRUE(scan->solid);
  EXPECT_EQ(scan->entries.size(), 4u);

  // A cut RAR 5 archive lacks its end, so complete is false. ReadNext turns the plain end
  // libarchive gives into kBadData.
  scan = ScanFixture("rar5-truncated.rar");
  ASSERT_TRUE(scan);
  EXPECT_FALSE(scan->complete);

  // The first volume holds one entry that continues in the next part.
  scan = ScanFixture("rar4-multivolume.part1.rar");
  ASSERT_TRUE(scan);
  ASSERT_EQ(scan->entries.size(), 1u);
  EXPECT_TRUE(scan->entries[0].split_after);

  // A zip is not a rar archive, so the walk returns nothing.
  EXPECT_FALSE(ScanFixture("zip-cp932-names.zip"));
}

}  // namespace
}  // namespace kovra
