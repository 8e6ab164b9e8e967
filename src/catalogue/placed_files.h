// Which active mods place each file: the index that conflicts are looked up in, one probe per
// file of every inactive mod. The catalogue asks it millions of times at each start, nearly
// always for a file that no active mod places, so a small bit filter (that stays in the
// processor's cache) answers most questions, and the open-addressing table behind it holds
// 8 bytes a slot, where a node-based map spends the time on cache misses.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kovra {

class PlacedFiles {
 public:
  /// Makes room for `count` file names without growing.
  void Reserve(size_t count);
  /// Records that mod `mod` places `file`, whose PathHash is `hash`. The bytes of `file` must
  /// outlive the index. Mods are added in increasing order; a mod naming a file twice is
  /// recorded once.
  void Add(std::string_view file, uint64_t hash, int mod);
  /// Calls `visit(mod)` for each mod placing `file` (whose PathHash is `hash`), latest added
  /// first.
  template <typename Visit>
  void ForEachPlacer(std::string_view file, uint64_t hash, Visit&& visit) const {
    for (uint32_t link = Head(file, hash); link != kNone; link = links_[link].next) {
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
  uint32_t Head(std::string_view file, uint64_t hash) const {
    if (slots_.empty()) return kNone;
    const uint64_t bits = FilterBits(hash);
    if ((filter_[TagOf(hash) & (filter_.size() - 1)] & bits) != bits) return kNone;
    return HeadInTable(file, hash);
  }
  uint32_t HeadInTable(std::string_view file, uint64_t hash) const;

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
  /// Puts an entry into the given free slot and the filter.
  void Fill(size_t slot, uint32_t entry);

  std::vector<Slot> slots_;       // a power of two in size, at most half full
  std::vector<uint64_t> filter_;  // a power of two in size, about 16 bits for each file
  std::vector<Entry> entries_;
  std::vector<Link> links_;
};

}  // namespace kovra
