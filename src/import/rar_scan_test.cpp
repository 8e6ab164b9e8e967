#include "import/rar_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra {
namespace {

ReadAt Over(const std::string& bytes) {
  return [bytes](uint64_t offset, size_t count) {
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, count);
  };
}

// Sizes in a crafted archive that wrap a position round to itself must end the walk, not
// loop for ever or keep adding entries.
TEST(RarScan, CraftedSizesEndTheWalk) {
  // RAR 5: a file header whose extra record claims 2^64 - 10 bytes.
  std::string record;
  unsigned long long size = 0ULL - 10ULL;
  for (int i = 0; i < 10; ++i) {
    unsigned char c = size & 0x7F;
    size >>= 7;
    if (i < 9) c |= 0x80;
    record += static_cast<char>(c);
  }
  record += '\x01';
  std::string body = {'\x02', '\x01', static_cast<char>(record.size()), '\0', '\0', '\0', '\0'};
  body += record;
  std::string rar5 = std::string("Rar!\x1a\x07\x01\x00", 8) + std::string(4, '\0') +
                     static_cast<char>(body.size()) + body + std::string(16, 'y');
  ASSERT_TRUE(ScanRarHeaders(Over(rar5)).has_value());

  // RAR 4: a file block whose high data size makes size + data wrap to zero.
  std::string block = {'\0', '\0',   '\x74', '\0',   '\x81', '\x24',
                       '\0', '\xDC', '\xFF', '\xFF', '\xFF'};
  block += std::string(21, '\0') + "\xFF\xFF\xFF\xFF";
  std::string rar4 = std::string("Rar!\x1a\x07\x00", 7) + block + std::string(64, 'x');
  std::optional<RarScan> scan = ScanRarHeaders(Over(rar4));
  ASSERT_TRUE(scan.has_value());
  EXPECT_LE(scan->entries.size(), 1u);
}

}  // namespace
}  // namespace kovra
