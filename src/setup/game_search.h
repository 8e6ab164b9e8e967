// Finding the game folder for the setup dialog: the guess when it opens, and the folder of a
// shock2.exe that the user picks.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/game_places.h"

namespace kovra {

/// The guess of the setup dialog: on the fixed Wine drives C: to M:, in letter order, the
/// first of games/shock2/, shock2/, games/sshock2/, sshock2/ and games/ss2/ that holds
/// shock2.exe (drives first, folders second); else, in each game library in turn, the first
/// sub-folder by name that holds shock2.exe. Names are matched without regard to case; the
/// folder is given as spelled on disk, absolute, ending in "/"; "" when nothing is found.
std::string GuessGameFolder(FileSystem& fs, const GameSearchPlaces& places);

/// The folder of a chosen file, without a trailing separator except for the root
/// ("/games/SS2/shock2.exe" gives /games/SS2, "/shock2.exe" gives /).
std::string FolderOfChosenFile(const std::string& path);

}  // namespace kovra
