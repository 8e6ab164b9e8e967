/*
 * Reads and writes line-based text files through a FileSystem. ReadLines reads a file's bytes and
 * splits them with SplitLines. WriteLinesAtomic joins the lines with JoinLines and hands the
 * result to one atomic write. RemoveAtomicWriteLeftovers sweeps the temporary files those writes
 * can leave behind. Trim and TrimRight strip bytes with codes up to 32.
 */
#include "platform/text_file.h"

#include "platform/path.h"

namespace kovra {

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    // When no LF remains, the last line runs to the end of the input, and the loop ends because
    // next equals the size.
    size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    size_t stop = end;
    // A CR is dropped only when an LF follows it, so a CR at the very end of the input stays in
    // the line. The stop > start check keeps an empty line from reaching back before start.
    if (end < bytes.size() && stop > start && bytes[stop - 1] == '\r') --stop;
    lines.emplace_back(bytes.substr(start, stop - start));
    start = next;
  }
  return lines;
}

std::optional<std::vector<std::string>> ReadLines(FileSystem& fs, std::string_view path) {
  std::optional<std::string> bytes = fs.ReadFile(path);
  if (!bytes) return std::nullopt;
  return SplitLines(*bytes);
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

bool WriteLinesAtomic(FileSystem& fs, std::string_view path,
                      const std::vector<std::string>& lines) {
  return fs.WriteFile(path, JoinLines(lines), /*atomic=*/true);
}

int RemoveAtomicWriteLeftovers(FileSystem& fs, std::string_view folder) {
  int removed = 0;
  for (const DirEntry& entry : fs.List(folder)) {
    // Folders are skipped even when their name looks temporary.
    if (entry.kind != EntryKind::kFile || !IsTemporaryName(entry.name)) continue;
    if (fs.DeleteFile(JoinPath(folder, entry.name))) ++removed;
  }
  // The pending error from the listing or from failed deletions is taken and dropped here, so a
  // failure shows only as a lower count.
  fs.TakePendingError();
  return removed;
}

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && static_cast<unsigned char>(text[start]) <= 32) ++start;
  return TrimRight(text.substr(start));
}

}  // namespace kovra
