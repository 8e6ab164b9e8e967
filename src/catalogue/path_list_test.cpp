#include "catalogue/path_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/file_list.h"
#include "catalogue/mod_record.h"

namespace kovra {
namespace {

using Paths = std::vector<std::string>;

// True when the record's own list holds the path (exact bytes).
bool Lists(const ModRecord& record, std::string_view path) {
  return std::find(record.files.begin(), record.files.end(), path) != record.files.end();
}

// Every path keeps the hash it was read with, in whichever order the list runs: a look-up in
// the conflict index goes by that hash.
TEST(PathList, KeepsEachPathWithItsHash) {
  PathList list = ParseFileList("obj\\a.bin\r\nobj/b.bin\r\nx\r\n.\\mesh\\c.bin\nlast");
  EXPECT_EQ(list, (Paths{"obj\\a.bin", "obj\\b.bin", "mesh\\c.bin", "last"}));
  list.Reverse();
  EXPECT_EQ(list.Strings(), (Paths{"last", "mesh\\c.bin", "obj\\b.bin", "obj\\a.bin"}));
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list.HashAt(i), PathHash(list[i])) << list[i];
  }
  const PathList made(Paths{"a\\b", "c"});
  EXPECT_EQ(made.HashAt(0), PathHash("a\\b"));
  EXPECT_EQ(made.HashAt(1), PathHash("c"));
}

TEST(PathList, HashTellsApartPathsOfEveryLength) {
  // Paths of 1 to 40 bytes that differ in one byte, at every place.
  for (size_t size = 1; size <= 40; ++size) {
    std::string path(size, 'a');
    const uint64_t hash = PathHash(path);
    for (size_t at = 0; at < size; ++at) {
      std::string other = path;
      other[at] = 'b';
      EXPECT_NE(PathHash(other), hash) << size << " " << at;
    }
    EXPECT_NE(PathHash(path + "a"), hash) << size;
  }
}

// A copied record answers from its own paths, not from the original's bytes.
TEST(PathList, CopiedRecordOwnsItsPaths) {
  auto original = std::make_unique<ModRecord>();
  original->SetFiles(Paths{"obj\\a.bin", "obj\\b.bin"});
  EXPECT_TRUE(Lists(*original, "obj\\a.bin"));
  ModRecord copy = *original;
  original.reset();
  EXPECT_EQ(copy.files, (Paths{"obj\\b.bin", "obj\\a.bin"}));
  EXPECT_EQ(copy.fileCount, 2u);
  EXPECT_TRUE(Lists(copy, "obj\\a.bin"));
  EXPECT_FALSE(Lists(copy, "obj\\c.bin"));
}

}  // namespace
}  // namespace kovra
