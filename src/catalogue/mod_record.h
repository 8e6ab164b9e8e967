// One registered mod: a folder under MODS with its payload in MOD\ and its file list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/path_list.h"

namespace kovra {

struct ModRecord {
  ModRecord() = default;
  // The look-up set points into `files`, so a copy builds its own.
  ModRecord(const ModRecord& other) { *this = other; }
  ModRecord& operator=(const ModRecord& other);

  /// The folder name with A-Z lower-cased (at most 255 bytes): the mod's identity in
  /// activemod.dta and in every path under MODS.
  std::string name;
  /// Relative paths of the mod's files (to MOD\ and to the game folder alike), in the reverse
  /// order of the mod's files.dta lines; activation and deactivation walk them in this order.
  PathList files;
  bool active = false;
  uint32_t fileCount = 0;
  /// Above 0 for a configuration mod, which edits user.cfg instead of placing files.
  int32_t userCfgCount = 0;
  /// Captions of the active mods that place one of this mod's files, joined by ", ".
  std::string conflicts;
  /// The [user.cfg] lines, in the reverse order of mod.ini.
  std::vector<std::string> userCfgLines;

  /// True when `path` is one of `files` (exact bytes). O(1) after the first call, which
  /// builds the look-up set (loading the catalogue does not pay for it).
  bool HasFile(std::string_view path) const;
  /// Sets `files` and `fileCount` from the lines of files.dta in file order (each line is
  /// put at the front, so `files` runs the other way).
  void SetFiles(PathList in_file_order);
  void SetFiles(const std::vector<std::string>& in_file_order) {
    SetFiles(PathList(in_file_order));
  }

 private:
  mutable std::unordered_set<std::string_view> file_set_;
  mutable bool file_set_built_ = false;
};

}  // namespace kovra
