/*
 * Finds the game folder by probing fixed sub-folders of each drive root for shock2.exe, then each
 * sub-folder of each game library. It also cuts a chosen file's path down to its folder.
 */
#include "setup/game_search.h"

#include <algorithm>

#include "platform/path.h"

namespace kovra {

std::string GuessGameFolder(FileSystem& fs, const GameSearchPlaces& places) {
  static const char* const kFolders[] = {"games/shock2/", "shock2/", "games/sshock2/", "sshock2/",
                                         "games/ss2/"};
  // Drives are the outer loop, so any folder on an earlier drive beats an earlier folder name on a
  // later drive.
  for (const std::string& root : places.drive_roots) {
    for (const char* folder : kFolders) {
      std::string candidate = JoinPath(root, folder);
      if (fs.FileExists(candidate + "shock2.exe")) return fs.Resolve(candidate) + "/";
    }
  }
  for (const std::string& library : places.libraries) {
    std::vector<DirEntry> entries = fs.List(library);
    // A library that cannot be listed just yields no entries; its pending error is taken and
    // dropped.
    fs.TakePendingError();
    // Sorting makes the first match the first by name, not by listing order.
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    for (const DirEntry& entry : entries) {
      if (!entry.IsFolder()) continue;
      std::string candidate = JoinPath(library, entry.name) + "/";
      if (fs.FileExists(candidate + "shock2.exe")) return fs.Resolve(candidate) + "/";
    }
  }
  return "";
}

std::string FolderOfChosenFile(const std::string& path) {
  // Either separator counts: "/shock2.exe" has its slash at 0 and keeps "/", while a bare name
  // gives "".
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return "";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace kovra
