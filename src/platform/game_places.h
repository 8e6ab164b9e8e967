// Where a System Shock 2 installation usually lives on a Linux machine: the fixed drives of
// the Wine prefix, Steam libraries and GOG's folders.
#pragma once

#include <string>
#include <vector>

namespace kovra {

struct GameSearchPlaces {
  /// Roots of the Wine prefix's fixed drives C: to M:, in letter order, each ending in "/".
  std::vector<std::string> drive_roots;
  /// Folders whose sub-folders may be game folders (Steam's steamapps/common, "GOG Games",
  /// ...), most likely first.
  std::vector<std::string> libraries;
};

/// The roots of the fixed drives C: to M: of a Wine prefix, in letter order.
std::vector<std::string> FixedDriveRoots(const std::string& wine_prefix);

/// The Steam libraries, GOG and other game folders of a home folder and of the Wine drives:
/// every Steam root's steamapps/common and the libraries its libraryfolders.vdf names,
/// "GOG Games", "Games" and "Games/Heroic" in the home folder, and the usual Windows install
/// folders on each drive root. Only folders that exist are listed, each once.
std::vector<std::string> GameLibraries(const std::string& home,
                                       const std::vector<std::string>& drive_roots);

/// The places of this user: $WINEPREFIX (or ~/.wine) and the home folder.
GameSearchPlaces DefaultGameSearchPlaces();

}  // namespace kovra
