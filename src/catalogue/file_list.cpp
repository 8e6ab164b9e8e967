#include "catalogue/file_list.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {
namespace {

// The bytes the scan stops at; every other byte is skipped by one table look-up.
enum Stop : unsigned char { kPlain, kLineEnd, kSlash, kBackslash };

constexpr std::array<unsigned char, 256> MakeStops() {
  std::array<unsigned char, 256> stops{};
  stops['\n'] = kLineEnd;
  stops['/'] = kSlash;
  stops['\\'] = kBackslash;
  return stops;
}
constexpr std::array<unsigned char, 256> kStops = MakeStops();

// The first byte at or after `i` that the scan stops at, or `size`. Eight bytes at a time
// where the processor stores words little end first: a byte equal to the one looked for turns
// into zero, and the lowest zero byte of a word is found by the borrow of a subtraction.
size_t NextStop(const char* data, size_t i, size_t size) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHighs = 0x8080808080808080ULL;
    auto zero_bytes = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    for (; i + 8 <= size; i += 8) {
      uint64_t word;
      std::memcpy(&word, data + i, 8);
      uint64_t found = zero_bytes(word ^ (kOnes * '\n')) | zero_bytes(word ^ (kOnes * '/')) |
                       zero_bytes(word ^ (kOnes * '\\'));
      if (found) return i + static_cast<size_t>(std::countr_zero(found) / 8);
    }
  }
  while (i < size && kStops[static_cast<unsigned char>(data[i])] == kPlain) ++i;
  return i;
}

// True when the path ends in a separator or a "." component: not in the one form.
bool HasOddEnd(std::string_view path) {
  if (path.back() == '\\') return true;
  return path.back() == '.' && (path.size() == 1 || path[path.size() - 2] == '\\');
}

}  // namespace

std::vector<std::string> ParseFileList(std::string_view bytes) {
  std::vector<std::string> files;
  files.reserve(bytes.size() / 24);
  const char* const data = bytes.data();
  const size_t size = bytes.size();
  size_t start = 0;
  while (start < size) {
    // Find the line's end, noting on the way whether the path needs bringing to one form: a
    // "/", or a "\" that closes an empty or "." component.
    bool odd = false;
    size_t i = start;
    for (;; ++i) {
      i = NextStop(data, i, size);
      if (i == size || data[i] == '\n') break;
      if (data[i] == '/') {
        odd = true;
      } else if (i == start || data[i - 1] == '\\' ||
                 (data[i - 1] == '.' && (i - 1 == start || data[i - 2] == '\\'))) {
        odd = true;
      }
    }
    std::string_view line(data + start, i - start);
    if (i < size && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = i + 1;
    if (line.size() > kMaxEntry) {
      line = line.substr(0, kMaxEntry);
      odd = true;  // what was seen past the cut does not count: let the general rule decide
    }
    if (line.size() < 2) continue;
    if (odd || HasOddEnd(line)) {
      files.push_back(NormalizeRelativePath(line));
    } else {
      files.emplace_back(line);
    }
  }
  return files;
}

}  // namespace kovra
