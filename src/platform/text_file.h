// Kovra's text files: 8-bit bytes, lines ended by CR LF when written, CR LF or LF when read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kovra {

/// The longest entry a line read into a stored list keeps.
constexpr size_t kMaxEntry = 255;

/// Splits bytes into lines at LF, dropping a CR right before it. A last line without a line
/// end counts; a file ending in a line end has no empty line after it.
std::vector<std::string> SplitLines(std::string_view bytes);

/// The lines of a text file, or nothing (with the pending error set) when it cannot be read.
std::optional<std::vector<std::string>> ReadLines(FileSystem& fs, std::string_view path);

/// Each line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

/// Writes the lines (CR LF) as the whole file, replacing it atomically.
bool WriteLinesAtomic(FileSystem& fs, std::string_view path, const std::vector<std::string>& lines);

/// Deletes the temporary files that atomic writes interrupted by a crash left in the folder
/// (".NAME.kovra-XXXXXX"). Returns how many were deleted.
int RemoveAtomicWriteLeftovers(FileSystem& fs, std::string_view folder);

/// The first 255 bytes of a line.
inline std::string Cut255(std::string_view line) {
  return std::string(line.substr(0, std::min(line.size(), kMaxEntry)));
}

/// The text without the blanks and control characters (codes up to 32) at its end.
std::string TrimRight(std::string_view text);

/// The text without blanks and control characters at both ends.
std::string Trim(std::string_view text);

}  // namespace kovra
