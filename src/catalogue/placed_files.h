// Which active mods place each file: the index that conflicts are looked up in, one probe per
// file of every inactive mod. The catalogue asks it millions of times at each start, nearly
// always for a file that no active mod places, so a small bit filter (that stays in the
// processor's cache) answers most questions, and the open-addressing table behind it holds
// 8 bytes a slot, where a node-based map spends the time on cache misses.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace kovra {

class PlacedFiles {
 public:
  /// Makes room for `count` file names without growing.
  void Reserve(size_t count);
  /// Records that mod `mod` places `file`. The bytes of `file` must outlive the index. Mods
  /// are added in increasing order; a mod naming a file twice is recorded once.
  void Add(std::string_view file, int mod);
  /// Calls `visit(mod)` for each mod placing `file`, latest added first.
  template <typename Visit>
  void ForEachPlacer(std::string_view file, Visit&& visit) const {
    for (uint32_t link = Head(file); link != kNone; link = links_[link].next) {
      visit(links_[link].mod);
    }
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Slot {
    uint32_t tag = 0;        // the high half of the file's hash
    uint32_t entry = kNone;  // index into entries_, kNone for a free slot
  };
  struct Entry {
    std::string_view file;
    uint64_t hash;
    uint32_t head;  // the latest link of the mods placing the file
  };
  struct Link {
    int mod;
    uint32_t next;
  };

  // Inline, as the catalogue asks millions of times and the filter answers nearly all.
  uint32_t Head(std::string_view file) const {
    if (slots_.empty()) return kNone;
    const uint64_t hash = HashOf(file);
    const uint64_t bits = FilterBits(hash);
    if ((filter_[TagOf(hash) & (filter_.size() - 1)] & bits) != bits) return kNone;
    return HeadInTable(file, hash);
  }
  uint32_t HeadInTable(std::string_view file, uint64_t hash) const;

  // The paths asked about are mostly 10 to 60 bytes: eight bytes a step, the last step reading
  // the path's last eight bytes (overlapping the step before), then a final mix so that every
  // input bit reaches the high half, which the tag and the filter use.
  static uint64_t HashOf(std::string_view file) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
    const char* data = file.data();
    const size_t size = file.size();
    uint64_t hash = size * kMultiplier;
    auto mix = [&hash](uint64_t word) {
      hash = (hash ^ word) * kMultiplier;
      hash ^= hash >> 32;
    };
    if (size >= 8) {
      for (size_t i = 0; i + 8 < size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        mix(word);
      }
      uint64_t last;
      std::memcpy(&last, data + size - 8, 8);
      mix(last);
    } else {
      uint64_t word = 0;
      for (size_t i = 0; i < size; ++i) {
        word |= uint64_t{static_cast<unsigned char>(data[i])} << (8 * i);
      }
      mix(word);
    }
    hash *= 0xD6E8FEB86659FD93ULL;
    return hash ^ (hash >> 29);
  }

  static uint32_t TagOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

  // Three bits of one filter word, chosen by bits of the hash that the slot and the word do not
  // use (for tables of up to 2^20 slots).
  static uint64_t FilterBits(uint64_t hash) {
    return (uint64_t{1} << ((hash >> 20) & 63)) | (uint64_t{1} << ((hash >> 26) & 63)) |
           (uint64_t{1} << (hash >> 58));
  }

  /// The slot holding `file`, or the free slot where it belongs.
  size_t Find(std::string_view file, uint64_t hash) const;
  /// Puts an entry into the table and the filter.
  void Place(uint32_t entry);

  std::vector<Slot> slots_;       // a power of two in size, at most half full
  std::vector<uint64_t> filter_;  // a power of two in size, about 16 bits for each file
  std::vector<Entry> entries_;
  std::vector<Link> links_;
};

}  // namespace kovra
