// Names of archive entries: from the bytes an archive stores to a UTF-8 path below the target.
// Archives made on Windows often store names in a code page rather than UTF-8 (CP437 in zip
// files from DOS tools, Windows-1252, CP932 on Japanese systems); Kovra turns them into
// sensible UTF-8 names instead of writing raw bytes to disk.
#pragma once

#include <locale.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {

/// While it lives, the calling thread works in the C.UTF-8 locale (the process locale is left
/// alone), so that libarchive hands out names as UTF-8 whatever locale Kovra was started in.
/// Create it before the libarchive reader.
class Utf8LocaleScope {
 public:
  Utf8LocaleScope();
  ~Utf8LocaleScope();
  Utf8LocaleScope(const Utf8LocaleScope&) = delete;
  Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

 private:
  locale_t utf8_ = nullptr;
  locale_t previous_ = nullptr;
};

/// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

/// The name as UTF-8: kept when it is UTF-8 already, otherwise decoded from the code page that
/// reads most of its high bytes as letters: CP932 (Shift_JIS kana and kanji), Windows-1252 or
/// CP437 (CP437 on a tie). The name is decoded whole,
/// before any separator is looked at, so a CP932 character whose second byte is 0x5C ("\")
/// stays one character.
std::string DecodeEntryName(std::string_view raw);

/// The folders and file name of an entry path ("/" or "\" separated; "." and empty parts
/// dropped), or nothing when ConfinePath refuses it: it is absolute, starts with a drive
/// letter, has a ".." part, holds a control character, or names nothing.
std::optional<std::vector<std::string>> SplitEntryPath(std::string_view name);

}  // namespace kovra
