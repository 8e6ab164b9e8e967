// One registered mod: a folder under MODS with its payload in MOD\ and its file list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/path_list.h"

namespace kovra {

struct ModRecord {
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

  /// Sets `files` and `fileCount` from the lines of files.dta in file order (each line is
  /// put at the front, so `files` runs the other way).
  void SetFiles(PathList in_file_order);
  void SetFiles(const std::vector<std::string>& in_file_order) {
    SetFiles(PathList(in_file_order));
  }
};

}  // namespace kovra
