/*
 * Collects the drive roots C: to M: of a Wine prefix and the folders that may hold game folders:
 * each Steam root's steamapps/common and the libraries its libraryfolders.vdf names, game folders
 * in the home folder, and Windows install folders on each drive root. Candidates keep the order
 * they are built in, so earlier ones rank higher, and a folder reached by several spellings is
 * kept once.
 */
#include <fstream>

#include "platform/environment.h"
#include "platform/game_places.h"
#include "platform/native_path.h"
#include "platform/wine_drives.h"

namespace kovra {
namespace {

// The "path" values of a Steam libraryfolders.vdf ("path"  "/mnt/games/SteamLibrary").
std::vector<std::string> LibraryPaths(const std::string& vdf) {
  // Reads line by line rather than parsing VDF: any line holding the key gives the text between
  // the next pair of quotes, and a missing file gives nothing.
  std::vector<std::string> paths;
  std::ifstream in(vdf, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    size_t key = line.find("\"path\"");
    if (key == std::string::npos) continue;
    // key + 6 is just past the six characters of "path" with its quotes.
    size_t open = line.find('"', key + 6);
    if (open == std::string::npos) continue;
    std::string value;
    for (size_t i = open + 1; i < line.size() && line[i] != '"'; ++i) {
      // An escaped quote is kept as well and does not end the value.
      if (line[i] == '\\' && i + 1 < line.size()) ++i;  // \\ stands for one backslash
      value += line[i];
    }
    if (!value.empty()) paths.push_back(value);
  }
  return paths;
}

}  // namespace

std::vector<std::string> FixedDriveRoots(const std::string& wine_prefix) {
  std::vector<std::string> roots;
  for (char letter = 'c'; letter <= 'm'; ++letter) {
    std::string folder = WineDriveFolder(wine_prefix, letter);
    // Roots end in "/" so drive-root folders are appended without a separator, and "/" stays "/"
    // rather than "//".
    if (!folder.empty()) roots.push_back(folder == "/" ? "/" : folder + "/");
  }
  return roots;
}

std::vector<std::string> GameLibraries(const std::string& home,
                                       const std::vector<std::string>& drive_roots) {
  std::vector<std::string> candidates;
  for (const char* steam : {"/.steam/steam", "/.steam/root", "/.local/share/Steam",
                            "/.var/app/com.valvesoftware.Steam/.local/share/Steam"}) {
    std::string root = home + steam;
    candidates.push_back(root + "/steamapps/common");
    for (const std::string& library : LibraryPaths(root + "/steamapps/libraryfolders.vdf")) {
      candidates.push_back(library + "/steamapps/common");
    }
  }
  for (const char* folder : {"/GOG Games", "/Games", "/Games/Heroic"}) {
    candidates.push_back(home + folder);
  }
  for (const std::string& root : drive_roots) {
    for (const char* folder :
         {"GOG Games", "Program Files (x86)/GOG Galaxy/Games",
          "Program Files (x86)/Steam/steamapps/common", "Program Files/Steam/steamapps/common"}) {
      candidates.push_back(root + folder);
    }
  }
  std::vector<std::string> libraries;
  std::vector<std::string> seen;
  for (const std::string& candidate : candidates) {
    if (!IsFolder(candidate)) continue;
    // Links are resolved, so a folder reached through a link counts once, under the first spelling
    // found.
    std::string real = RealPath(candidate);
    bool known = false;
    for (const std::string& other : seen) known = known || other == real;
    if (known) continue;
    seen.push_back(real);
    libraries.push_back(candidate);
  }
  return libraries;
}

GameSearchPlaces DefaultGameSearchPlaces() {
  GameSearchPlaces places;
  places.drive_roots = FixedDriveRoots(DefaultWinePrefix());
  places.libraries = GameLibraries(HomeDir(), places.drive_roots);
  return places;
}

}  // namespace kovra
