// The paths of one mod's file list, kept in one block of bytes with a small span and the hash
// of each path, so that a catalogue of hundreds of mods of thousands of files costs a few
// allocations per mod rather than one per path, and finding conflicts reads 8 bytes a path
// rather than hashing bytes that have long left the processor's cache.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kovra {

/// The hash the catalogue's conflict index goes by. Paths are mostly 10 to 60 bytes: eight
/// bytes a step, the last step reading the path's last eight bytes (overlapping the step
/// before), then a final mix so that every input bit reaches the high half, which the index's
/// tags and filter use.
inline uint64_t PathHash(std::string_view path) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  const char* data = path.data();
  const size_t size = path.size();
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

class PathList {
 public:
  /// Where one path lies in the block: 48 bits of offset, 16 of length (a longer path is cut,
  /// where files.dta's lines are cut at 255 bytes already).
  struct Span {
    uint64_t bits;
    Span(size_t offset, size_t size)
        : bits(uint64_t{offset} << 16 | std::min<uint64_t>(size, 0xffff)) {}
    size_t offset() const { return static_cast<size_t>(bits >> 16); }
    size_t size() const { return static_cast<size_t>(bits & 0xffff); }
  };

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    const_iterator() = default;
    const_iterator(const PathList* list, size_t index) : list_(list), index_(index) {}
    std::string_view operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++index_;
      return old;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const PathList* list_ = nullptr;
    size_t index_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;

  PathList() = default;
  /// The paths, in the given order (each at most 65,535 bytes long).
  explicit PathList(const std::vector<std::string>& paths);
  /// Paths lying in `block`, in the order of the spans, with the PathHash of each.
  PathList(std::string block, std::vector<Span> spans, std::vector<uint64_t> hashes)
      : block_(std::move(block)), spans_(std::move(spans)), hashes_(std::move(hashes)) {}

  size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  std::string_view operator[](size_t index) const {
    const Span span = spans_[index];
    return std::string_view(block_.data() + span.offset(), span.size());
  }
  /// PathHash of the path `index`, worked out once when the list was made.
  uint64_t HashAt(size_t index) const { return hashes_[index]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }
  /// The paths as strings, in the list's order.
  std::vector<std::string> Strings() const;
  /// Turns the order of the paths round.
  void Reverse();

  friend bool operator==(const PathList& list, const std::vector<std::string>& paths);

 private:
  std::string block_;
  std::vector<Span> spans_;
  std::vector<uint64_t> hashes_;
};

}  // namespace kovra
