// The game's original files: what the game folder held when Kovra was set up in it, stored
// in files.dta, one lower-cased relative path per line.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "catalogue/placed_files.h"
#include "kernel/context.h"
#include "platform/file_system.h"

namespace kovra {

/// Appends a line for every file below `prefix` (relative to the file system's current
/// directory; empty for the directory itself) to `lines`: the relative path with "\" between
/// components and A-Z lower-cased. Entries named exactly "KOVRA" are left out with all they
/// hold. Links are listed as files, never followed.
void ListFiles(FileSystem& fs, const std::string& prefix, std::string& lines);

class Inventory {
 public:
  Inventory() = default;
  // The index points into the entries.
  Inventory(const Inventory&) = delete;
  Inventory& operator=(const Inventory&) = delete;

  /// (Re)loads files.dta from the program folder (the current directory). A missing file
  /// leaves the inventory empty and says so on screen.
  void LoadOriginals(Context& ctx);
  /// Was this file (relative to the game folder, any letter case) there at setup? Only the
  /// query is folded; stored lines are compared byte for byte.
  bool FileIsOriginal(std::string_view path) const;
  /// True when files.dta was read and held at least one file. Callers that would delete game
  /// files on the inventory's word refuse to run otherwise.
  bool usable() const { return !entries_.empty(); }
  size_t size() const { return entries_.size(); }
  /// The original files as files.dta names them (normal form, in no particular order).
  const std::unordered_set<std::string>& entries() const { return entries_; }

 private:
  std::unordered_set<std::string> entries_;
  // The entries again, as files placed by one mod (0): an activation asks for each of its
  // files, and a flat table answers without the node-based set's cache misses.
  PlacedFiles index_;
};

/// Writes files.dta in the program folder: the listing of the game folder (".."), written
/// atomically. Logs "Unexpected: problems with files.dta" when it cannot be written.
void WriteInventory(Context& ctx);

}  // namespace kovra
