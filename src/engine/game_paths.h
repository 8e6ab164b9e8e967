// Where a mod's files go in the game folder, and the names the engine relies on there.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kovra {

/// Appended to a game file's full name to make the name of its backup.
inline constexpr std::string_view kBackupSuffix = ".kovrabak";

/// The game's resource folders, directly in the game folder, in the order they are swept.
inline constexpr std::array<std::string_view, 17> kGameFolderNames = {
    "bitmap", "book",    "editor", "fam", "fonts", "iface", "intrface", "mesh",     "motions",
    "obj",    "objicon", "pal",    "snd", "snd2",  "song",  "strings",  "cutscenes"};

/// The game folder, seen from the program folder.
inline constexpr std::string_view kGameRoot = "..";
/// The game's user settings, seen from the program folder.
inline constexpr std::string_view kUserCfg = "..\\user.cfg";
/// The record of active mods in the program folder.
inline constexpr std::string_view kActiveModsFile = "activemod.dta";
/// The game's savegame slot folders, directly in the game folder, in the order in which they are
/// always handled. Deactivation never removes them; the savegame sets move them.
extern const std::vector<std::string> kSaveSlots;

/// "..\" + file: where a mod's file (relative to its MOD folder) goes in the game.
std::string GameTarget(std::string_view file);
/// The payload folder of a mod, ending in "\": "MODS\" + name + "\MOD\".
std::string PayloadFolder(std::string_view mod_name);
/// True when a name or path ends in the backup suffix, in any letter case, after something.
bool IsBackupName(std::string_view name);
/// The file a backup keeps, spelled as on disk: the backup path without its suffix. Unchanged
/// when it is no IsBackupName.
std::string BackedUpPath(std::string_view backup);
/// `path` (which names `file` of a mod, relative to the program folder) when the file on disk
/// is spelled exactly so, else the absolute path of the file as spelled on disk.
std::string OnDiskSpelling(FileSystem& fs, const std::string& path, std::string_view file);
/// True when a mod's file would land in the program folder (its first folder is the program
/// folder's name, in any letter case): a mod must never replace Kovra's own files.
bool ReachesProgramFolder(std::string_view file, std::string_view program_folder);
/// True when activation places a mod's file: it stays in the game folder and out of Kovra's
/// own. Activation skips every other file, so nothing else ever needs taking out or checking.
bool IsPlacedFile(std::string_view file, std::string_view program_folder);
/// True for the name of one of kSaveSlots, in any letter case.
bool IsSaveSlotName(std::string_view name);
/// The lines, each after a "\r" (a box's line break).
std::string BoxLines(const std::vector<std::string>& lines);
/// True when a mod name is one folder name (no separator, not "." or "..").
bool IsPlainFolderName(std::string_view name);

}  // namespace kovra
