// Bringing an unpacked archive into the managed mod layout: a mod.ini beside a MOD folder that
// mirrors the game folder. A package made for Kovra runs the file commands of its mod.ini
// section [copy&move]; a plain archive of game files gets a generated mod.ini with a warning,
// and its game folders and level files are moved into MOD.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "kernel/context.h"

namespace kovra {

/// The game's 17 resource folder names, in their fixed order, lower case.
inline constexpr std::array<std::string_view, 17> kKnownGameFolders = {
    "bitmap", "book",    "editor", "fam", "fonts", "iface", "intrface", "mesh",     "motions",
    "obj",    "objicon", "pal",    "snd", "snd2",  "song",  "strings",  "cutscenes"};

/// True when the name is one of the 17 resource folder names, in any case.
bool IsKnownGameFolder(std::string_view name);

/// True for a level file: the extension ".mis", ".gam" or ".osm", in any case.
bool IsLevelFile(std::string_view name);

/// The four lines written as mod.ini into a package that has neither mod.ini nor MOD.
extern const std::array<std::string_view, 4> kForeignModIni;

/// Normalises the mod folder (full path, no trailing separator): writes a mod.ini when there is
/// none (the generated one when MOD is missing too), runs every [copy&move] section of mod.ini,
/// and, when there is no MOD folder, makes one and moves the game folders and level files
/// found anywhere in the package into it. With `moves_record`, see MMCopyMove.
void CheckMod(Context& context, const std::string& mod_folder,
              const std::string& moves_record = "");

/// Carries out one [copy&move] line "command source target": "c..." copies a file (never
/// replacing), "m..." moves a file or folder (never replacing). A path starting with "\" (or
/// "/") is under the mod folder, any other under the game folder. A line with another command,
/// with fewer than three fields, or with a path that would leave its folder or reach Kovra's
/// folder or a savegame slot (checked in the normal form of ConfinePath) is logged as
/// "MMCopyMove: Bug [command,source,target]" and not carried out. With `moves_record`, a move
/// from the game folder into the mod folder is first appended to that file as a line
/// "game path<TAB>mod path", so that an import that does not finish can put it back.
void MMCopyMove(Context& context, const std::string& line, const std::string& mod_folder,
                const std::string& moves_record = "");

/// Moves the game folders (by name) and level files found in `source` and its unrecognised
/// sub-folders into `destination` (the mod's MOD folder); skips anything named "mod". Both
/// folders end with a separator. Failed moves leave the entry where it was.
void MoveToModFolder(Context& context, const std::string& destination, const std::string& source);

}  // namespace kovra
