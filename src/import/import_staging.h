// Where an archive is unpacked before it becomes a mod: a hidden folder under MODS, renamed to
// the mod's name only once extraction and the package check have gone through. A mod folder in
// MODS is therefore always whole; what an import that was cut short (Kovra killed, the machine
// off) leaves is a hidden folder, which the next start removes.
#pragma once

#include <string>

#include "kernel/context.h"

namespace kovra {

/// The start of a staging folder's name.
inline constexpr char kStagingPrefix[] = ".kovra-import-";

/// The staging folder for a mod of that name: program folder + "\MODS\.kovra-import-" + name.
std::string StagingFolder(const Folders& folders, const std::string& mod_name);

/// Deletes a folder and everything in it, never following a link (a link is deleted as a
/// file). True when nothing is left at the path.
bool RemoveStagingFolder(FileSystem& fs, const std::string& folder);

/// Removes the staging folders that imports cut short left in MODS, each with a line on the
/// screen log. Run at start-up, before the mods are listed.
void RemoveUnfinishedImports(Context& context);

}  // namespace kovra
