/*
 * Small helpers for the relative paths the engine uses from the program folder: targets in the
 * game folder, payload folders, backup names and save slot names.
 */
#include "engine/game_paths.h"

#include <algorithm>
#include <vector>

#include "platform/path.h"

namespace kovra {

// Sixteen lowercase names; IsSaveSlotName folds its argument before comparing.
const std::vector<std::string> kSaveSlots = {
    "current", "save_0", "save_1", "save_2",  "save_3",  "save_4",  "save_5",  "save_6",
    "save_7",  "save_8", "save_9", "save_10", "save_11", "save_12", "save_13", "save_14"};

// The program folder is current, so obj\obj0.bin becomes ..\obj\obj0.bin.
std::string GameTarget(std::string_view file) {
  std::string out = "..\\";
  out += file;
  return out;
}

std::string PayloadFolder(std::string_view mod_name) {
  std::string out = "MODS\\";
  out += mod_name;
  out += "\\MOD\\";
  return out;
}

bool IsBackupName(std::string_view name) {
  // Strictly longer than the suffix, so ".kovrabak" alone is no backup; the folded tail makes
  // "snd0.bin.KovraBak" one.
  return name.size() > kBackupSuffix.size() &&
         FoldCase(name.substr(name.size() - kBackupSuffix.size())) == kBackupSuffix;
}

std::string BackedUpPath(std::string_view backup) {
  if (IsBackupName(backup)) backup.remove_suffix(kBackupSuffix.size());
  return std::string(backup);
}

std::string OnDiskSpelling(FileSystem& fs, const std::string& path, std::string_view file) {
  std::string on_disk = fs.Resolve(path);
  std::string tail = "/" + NativePath(file);
  // Spelled as asked: the relative path is cheaper to look up than the absolute one.
  if (on_disk.size() >= tail.size() &&
      on_disk.compare(on_disk.size() - tail.size(), tail.size(), tail) == 0) {
    return path;
  }
  return on_disk;
}

bool ReachesProgramFolder(std::string_view file, std::string_view program_folder) {
  return PathIsInFolder(file, BaseName(program_folder));
}

bool IsPlacedFile(std::string_view file, std::string_view program_folder) {
  return IsSafeRelativePath(file) && !ReachesProgramFolder(file, program_folder);
}

bool IsSaveSlotName(std::string_view name) {
  return std::find(kSaveSlots.begin(), kSaveSlots.end(), FoldCase(name)) != kSaveSlots.end();
}

std::string BoxLines(const std::vector<std::string>& lines) {
  std::string out;
  // A non-empty result starts with "\r"; no lines give "".
  for (const std::string& line : lines) out += "\r" + line;
  return out;
}

bool IsPlainFolderName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (IsSeparator(c)) return false;
  }
  return true;
}

}  // namespace kovra
