#include "import/entry_name.h"

#include <iconv.h>

#include <algorithm>

#include "platform/path.h"

namespace kovra {
namespace {

// Converts with iconv; nothing when a byte sequence is not valid in the code page.
std::optional<std::string> Convert(std::string_view raw, const char* charset) {
  iconv_t cd = iconv_open("UTF-8", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(raw);
  std::string out(raw.size() * 4 + 4, '\0');
  char* in_ptr = in.data();
  size_t in_left = in.size();
  char* out_ptr = out.data();
  size_t out_left = out.size();
  size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1) || in_left != 0) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

bool IsLetterOf437(unsigned char c) {
  return (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA5) || c == 0xE1;
}

bool IsLetterOf1252(unsigned char c) {
  switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
      return true;
    default:
      return c >= 0xC0 && c != 0xD7 && c != 0xF7;
  }
}

// How much of the name reads as Japanese in Shift_JIS (CP932), or -1 when its high bytes do
// not form CP932 characters at all. Kana and kanji count two, half-width kana one; a kanji
// whose second byte is an ASCII letter counts one, since an accented Latin letter followed by
// a plain one (as "\xe8m" in "crème") looks the same.
int Cp932Score(std::string_view raw) {
  int score = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c < 0x80) continue;
    if (c >= 0xA1 && c <= 0xDF) {
      score += 1;
      continue;
    }
    bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    if (!lead || i + 1 >= raw.size()) return -1;
    unsigned char t = static_cast<unsigned char>(raw[++i]);
    if (t < 0x40 || t == 0x7F || t > 0xFC) return -1;
    bool letter = (t >= 'A' && t <= 'Z') || (t >= 'a' && t <= 'z');
    if ((c == 0x82 && t >= 0x9F) || (c == 0x83 && t <= 0x96)) {
      score += 2;
    } else if ((c >= 0x88 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEA)) {
      score += letter ? 1 : 2;
    }
  }
  return score;
}

}  // namespace

Utf8LocaleScope::Utf8LocaleScope() {
  utf8_ = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
  if (utf8_) previous_ = uselocale(utf8_);
}

Utf8LocaleScope::~Utf8LocaleScope() {
  if (!utf8_) return;
  uselocale(previous_);
  freelocale(utf8_);
}

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    uint32_t code;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      unsigned char t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      code = (code << 6) | (t & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string DecodeEntryName(std::string_view raw) {
  if (IsValidUtf8(raw)) return std::string(raw);
  int score_437 = 0;
  int score_1252 = 0;
  for (char ch : raw) {
    unsigned char c = static_cast<unsigned char>(ch);
    score_437 += IsLetterOf437(c);
    score_1252 += IsLetterOf1252(c);
  }
  if (Cp932Score(raw) > std::max(score_437, score_1252)) {
    if (auto text = Convert(raw, "CP932")) return *text;
  }
  const char* first = score_1252 > score_437 ? "CP1252" : "CP437";
  const char* second = score_1252 > score_437 ? "CP437" : "CP1252";
  if (auto text = Convert(raw, first)) return *text;
  if (auto text = Convert(raw, second)) return *text;  // CP1252 leaves five bytes undefined
  // Nothing fits: keep ASCII, mark every other byte.
  std::string out;
  for (char ch : raw) out += static_cast<unsigned char>(ch) < 0x80 ? std::string(1, ch) : "_";
  return out;
}

std::optional<std::vector<std::string>> SplitEntryPath(std::string_view name) {
  std::optional<std::string> normal = ConfinePath(name);
  if (!normal) return std::nullopt;
  return SplitPath(*normal);
}

}  // namespace kovra
