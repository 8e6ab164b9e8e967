// Where an archive is unpacked before it becomes a mod: a hidden folder under MODS, renamed to
// the mod's name only once extraction and the package check have gone through. A mod folder in
// MODS is therefore always whole; what an import that was cut short (Kovra killed, the machine
// off) leaves is a hidden folder, which the next start removes. Files that the package's
// [copy&move] lines moved from the game folder into the staging folder are recorded beside it
// before they move (staging folder + ".moves") and go back to the game when it is abandoned.
#pragma once

#include <string>

#include "kernel/context.h"

namespace kovra {

/// The start of a staging folder's name.
inline constexpr char kStagingPrefix[] = ".kovra-import-";

/// The staging folder for a mod of that name: program folder + "\MODS\.kovra-import-" + name.
std::string StagingFolder(const Folders& folders, const std::string& mod_name);

/// The record of moves out of the game folder that belongs to a staging folder.
std::string MovesRecord(const std::string& staging);

/// Gives up a staging folder: puts back into the game folder what its record says was moved
/// out of it (never replacing a file there), then deletes the folder, never following a link,
/// and the record. True when nothing is left of the folder.
bool AbandonStaging(Context& context, const std::string& staging);

/// Brings a whole staging folder into the managed layout (CheckMod) and renames it to
/// `target`, the mod's folder. False, after an error box, when the rename fails; the staging
/// folder is then abandoned and MODS is as before.
bool InstallStaging(Context& context, const std::string& staging, const std::string& target);

/// Abandons the staging folders that imports cut short left in MODS, each with a line on the
/// screen log, and deletes the records of imports that had finished. Run at start-up, before
/// the mods are listed.
void RemoveUnfinishedImports(Context& context);

}  // namespace kovra
