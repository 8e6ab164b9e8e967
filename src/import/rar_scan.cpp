/*
 * Walks the block headers of a RAR 4 or RAR 5 archive through a caller-supplied reader, without
 * reading entry data, and records the archive flags and one entry per file block. ScanRarHeaders
 * chooses the walker from the leading signature bytes. Each walker reads a header at `pos`,
 * decodes its type, flags and sizes, then jumps past the header and its data. Any short read, bad
 * size or wrap round ends the walk quietly, leaving `complete` false unless the walk reached an
 * end block or, for RAR 4, a clean end of file.
 */
#include "import/rar_scan.h"

#include <cstdint>
#include <optional>

namespace kovra {
namespace {

constexpr char kRar4Signature[] = "Rar!\x1a\x07\x00";
constexpr char kRar5Signature[] = "Rar!\x1a\x07\x01\x00";
// Largest RAR 5 header body read in one call; a larger declared size ends the walk instead of
// asking the reader for that many bytes.
constexpr uint64_t kMaxRar5Header = 2 * 1024 * 1024;
// Sizes come from the archive: a crafted one must neither loop for ever nor fill the memory.
constexpr size_t kMaxEntries = 1'000'000;

// pos + step, or nothing when that would wrap round.
std::optional<uint64_t> Advance(uint64_t pos, uint64_t step) {
  // Compares against the room left so that the test itself cannot overflow; e.g. pos = 2^64 - 5
  // with step = 10 gives nullopt.
  if (step > UINT64_MAX - pos) return std::nullopt;
  return pos + step;
}

// Decodes `count` bytes at `at`, low byte first; count must be at most 4 and the bytes must be
// present. E.g. 0x34 0x12 with count 2 gives 0x1234.
uint32_t Little(const std::string& bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

// Reads a RAR 5 variable-length number at `at`, moving `at` past it.
std::optional<uint64_t> VarInt(const std::string& bytes, size_t& at) {
  uint64_t value = 0;
  // Seven payload bits per byte, low group first; a clear high bit ends the number. At most ten
  // bytes are taken, so endless continuation bytes or running off the end give nullopt. E.g. 0x85
  // 0x01 gives 5 + (1 << 7) = 133.
  for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
    unsigned char byte = static_cast<unsigned char>(bytes[at++]);
    value |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return value;
  }
  return std::nullopt;
}

void ScanRar4(const ReadAt& read, RarScan& scan) {
  uint64_t pos = 7;
  for (;;) {
    // The fixed part of every block is 7 bytes: type at offset 2, flags at 3..4, header size at
    // 5..6.
    std::string head = read(pos, 7);
    if (head.empty()) {
      scan.complete = true;  // old archives may end without an end block
      return;
    }
    // A partial fixed part means the file was cut short, so `complete` stays false.
    if (head.size() < 7) return;
    unsigned type = static_cast<unsigned char>(head[2]);
    uint32_t flags = Little(head, 3, 2);
    uint32_t size = Little(head, 5, 2);
    if (size < 7) return;
    uint64_t data = 0;
    // Type 0x74 and 0x7A blocks, and any block with flag 0x8000, carry a 4-byte data size after
    // the fixed part; flag 0x100 on the first two adds 4 high bytes 25 bytes further on.
    if (type == 0x74 || type == 0x7A || (flags & 0x8000)) {
      std::string more = read(pos + 7, 29);
      if (more.size() < 4) return;
      data = Little(more, 0, 4);
      if ((type == 0x74 || type == 0x7A) && (flags & 0x100)) {
        if (more.size() < 29) return;
        data |= static_cast<uint64_t>(Little(more, 25, 4)) << 32;
      }
    }
    // The block of type 0x73 sets the archive-wide flags; with flag 0x0080 the following headers
    // cannot be walked, so the walk ends here.
    if (type == 0x73) {
      scan.volume = flags & 0x0001;
      scan.solid = flags & 0x0008;
      if (flags & 0x0080) {
        scan.encrypted_headers = true;
        return;
      }
    } else if (type == 0x74 && !(flags & 0x01)) {
      scan.entries.push_back(
          RarScanEntry{data, (flags & 0x04) != 0, (flags & 0x10) != 0, (flags & 0x02) != 0});
    } else if (type == 0x7B) {
      scan.complete = true;
      return;
    }
    // Checked after the push, so the list can reach kMaxEntries + 1 before the walk stops.
    if (scan.entries.size() > kMaxEntries) return;
    std::optional<uint64_t> next = Advance(pos, size);
    if (next) next = Advance(*next, data);
    if (!next) return;
    pos = *next;                           // at least 7 bytes on
    // Reading the last byte of the skipped span checks that the whole block lies inside the file.
    if (read(pos - 1, 1).empty()) return;  // the block's data runs past the end of the file
  }
}

void ScanRar5(const ReadAt& read, RarScan& scan) {
  uint64_t pos = 8;
  for (;;) {
    // A 4-byte field, then the header size as a variable-length number of up to 10 bytes; 14 bytes
    // cover both.
    std::string start = read(pos, 4 + 10);
    if (start.empty()) return;  // a whole RAR 5 archive ends with an end block
    size_t at = 4;
    std::optional<uint64_t> header_size = VarInt(start, at);
    if (!header_size || *header_size == 0 || *header_size > kMaxRar5Header) return;
    std::string body = read(pos + at, static_cast<size_t>(*header_size));
    if (body.size() != *header_size) return;
    size_t i = 0;
    auto type = VarInt(body, i);
    auto flags = VarInt(body, i);
    if (!type || !flags) return;
    uint64_t extra_size = 0;
    uint64_t data_size = 0;
    if (*flags & 0x1) {
      auto value = VarInt(body, i);
      if (!value) return;
      extra_size = *value;
    }
    if (*flags & 0x2) {
      auto value = VarInt(body, i);
      if (!value) return;
      data_size = *value;
    }
    // The extra area sits at the end of the body, so it cannot be larger than the body.
    if (extra_size > body.size()) return;
    if (*type == 1) {
      auto archive_flags = VarInt(body, i);
      if (!archive_flags) return;
      scan.volume = *archive_flags & 0x1;
      scan.solid = *archive_flags & 0x4;
    } else if (*type == 4) {
      scan.encrypted_headers = true;
      return;
    } else if (*type == 2 && !(*flags & 0x8)) {
      RarScanEntry entry;
      entry.packed_size = data_size;
      entry.split_after = (*flags & 0x10) != 0;
      auto file_flags = VarInt(body, i);
      if (!file_flags || !VarInt(body, i) || !VarInt(body, i)) return;  // sizes, attributes
      // These skips are not checked against the body; a later VarInt past the end simply fails and
      // ends the walk.
      if (*file_flags & 0x2) i += 4;                                    // modification time
      if (*file_flags & 0x4) i += 4;                                    // CRC32
      auto compression = VarInt(body, i);
      if (!compression) return;
      entry.solid = (*compression & 0x40) != 0;
      // The extra area fills the end of the header: records of size, type and data.
      size_t extra = body.size() - static_cast<size_t>(extra_size);
      while (extra < body.size()) {
        size_t record = extra;
        auto record_size = VarInt(body, record);
        // A bad record size ends only the record loop, and the entry is still kept.
        if (!record_size || *record_size == 0 || *record_size > body.size() - record) break;
        size_t record_end = record + static_cast<size_t>(*record_size);  // past `record`
        auto record_type = VarInt(body, record);
        if (!record_type) break;
        if (*record_type == 1) entry.encrypted = true;
        extra = record_end;
      }
      scan.entries.push_back(entry);
    } else if (*type == 5) {
      scan.complete = true;
      return;
    }
    if (scan.entries.size() > kMaxEntries) return;
    // `at` already counts the 4-byte field and the size bytes; e.g. 4 + 1 + 20 = 25 for a 20-byte
    // body.
    std::optional<uint64_t> next = Advance(pos, at + *header_size);
    if (next) next = Advance(*next, data_size);
    if (!next) return;
    pos = *next;  // at least the header on
    if (read(pos - 1, 1).empty()) return;
  }
}

}  // namespace

// Both checks use one 8-byte read; a shorter read matches neither signature and gives nullopt. A
// matched archive yields a scan even when its walk stopped early.
std::optional<RarScan> ScanRarHeaders(const ReadAt& read) {
  std::string signature = read(0, 8);
  RarScan scan;
  if (signature.compare(0, 7, std::string(kRar4Signature, 7)) == 0) {
    ScanRar4(read, scan);
    return scan;
  }
  if (signature == std::string(kRar5Signature, 8)) {
    scan.rar5 = true;
    ScanRar5(read, scan);
    return scan;
  }
  return std::nullopt;
}

}  // namespace kovra
