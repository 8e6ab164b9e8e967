#include "catalogue/file_list.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {
namespace {

// The reader looks at the bytes 64 at a time, with one bit per byte for each byte it cares
// about, so that a line costs no branch per character.
constexpr size_t kBlock = 64;

struct BlockBits {
  uint64_t line_ends;
  uint64_t slashes;
  uint64_t backslashes;
  uint64_t dots;
};

#if defined(__SSE2__)
uint64_t Matches(const __m128i (&chunks)[4], char wanted) {
  const __m128i pattern = _mm_set1_epi8(wanted);
  uint64_t bits = 0;
  for (int k = 0; k < 4; ++k) {
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(chunks[k], pattern));
    bits |= uint64_t{static_cast<uint16_t>(mask)} << (16 * k);
  }
  return bits;
}

BlockBits Classify(const char* block) {
  __m128i chunks[4];
  for (int k = 0; k < 4; ++k) {
    chunks[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
  }
  return {Matches(chunks, '\n'), Matches(chunks, '/'), Matches(chunks, '\\'), Matches(chunks, '.')};
}
#else
BlockBits Classify(const char* block) {
  BlockBits bits{0, 0, 0, 0};
  for (size_t i = 0; i < kBlock; ++i) {
    const uint64_t bit = uint64_t{1} << i;
    if (block[i] == '\n') bits.line_ends |= bit;
    if (block[i] == '/') bits.slashes |= bit;
    if (block[i] == '\\') bits.backslashes |= bit;
    if (block[i] == '.') bits.dots |= bit;
  }
  return bits;
}
#endif

// True when the path ends in a separator or a "." component: not in the one form.
bool HasOddEnd(std::string_view path) {
  if (path.back() == '\\') return true;
  return path.back() == '.' && (path.size() == 1 || path[path.size() - 2] == '\\');
}

}  // namespace

PathList ParseFileList(std::string bytes) {
  std::vector<PathList::Span> spans;
  spans.reserve(bytes.size() / 24);
  std::vector<uint64_t> hashes;  // worked out while the line is at hand
  hashes.reserve(bytes.size() / 24);
  // Paths in the one form stay where they lie in the bytes; the rest are rewritten here and
  // put after the bytes at the end.
  std::string rewritten;
  const char* const data = bytes.data();
  const size_t size = bytes.size();

  // The line from `start` to `end`; `suspect` when it holds a "/", a "\\" or a ".\", which may
  // (or, as in "a.\b", may not) need bringing to the one form.
  auto add_line = [&](size_t start, size_t end, bool ended, bool suspect) {
    std::string_view line(data + start, end - start);
    if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxEntry) {
      line = line.substr(0, kMaxEntry);
      suspect = true;  // what was seen past the cut does not count: let the general rule decide
    }
    if (line.size() < 2) return;
    if (suspect || line.front() == '\\' || HasOddEnd(line)) {
      std::string normal = NormalizeRelativePath(line);
      if (normal != line) {
        spans.emplace_back(size + rewritten.size(), normal.size());
        hashes.push_back(PathHash(normal));
        rewritten += normal;
        return;
      }
    }
    spans.emplace_back(start, line.size());
    hashes.push_back(PathHash(line));
  };

  size_t start = 0;
  bool suspect = false;  // seen in an earlier block, in the line still open
  uint64_t backslash_before = 0, dot_before = 0;  // the previous block's last byte
  char last_block[kBlock];
  for (size_t base = 0; base < size; base += kBlock) {
    const char* block = data + base;
    if (size - base < kBlock) {  // the last bytes, padded with bytes that match nothing
      std::memset(last_block, 0, kBlock);
      std::memcpy(last_block, block, size - base);
      block = last_block;
    }
    const BlockBits bits = Classify(block);
    const uint64_t after_backslash = (bits.backslashes << 1) | backslash_before;
    const uint64_t after_dot = (bits.dots << 1) | dot_before;
    uint64_t suspects = bits.slashes | (bits.backslashes & (after_backslash | after_dot));
    backslash_before = bits.backslashes >> 63;
    dot_before = bits.dots >> 63;
    for (uint64_t ends = bits.line_ends; ends != 0; ends &= ends - 1) {
      const int at = std::countr_zero(ends);
      const uint64_t before = (uint64_t{1} << at) - 1;
      add_line(start, base + at, /*ended=*/true, suspect || (suspects & before) != 0);
      suspects &= ~before;
      suspect = false;
      start = base + at + 1;
    }
    suspect = suspect || suspects != 0;
  }
  if (start < size) add_line(start, size, /*ended=*/false, suspect);
  bytes += rewritten;
  return PathList(std::move(bytes), std::move(spans), std::move(hashes));
}

}  // namespace kovra
