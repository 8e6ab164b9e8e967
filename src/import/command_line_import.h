// The start-up step that imports a mod archive named on the command line (the desktop opens
// ".ss2mod" files with Kovra): unpack it into a new folder under MODS and normalise it.
#pragma once

#include <string>

#include "import/extractor.h"
#include "kernel/context.h"

namespace kovra {

/// The mod name an archive path gives: its file name (after the last "\", "/" or ":") up to,
/// not including, its first "."; empty when the file name has no ".".
std::string ModNameOfArchive(const std::string& archive);

/// Imports the archive given as the first command-line argument. A relative path is taken
/// from the start folder. The target is program folder + "\MODS\" + the mod name; when it
/// exists an information box says the mod is installed already. Otherwise the archive is
/// extracted into a staging folder (import_staging.h), CheckMod normalises it there, and it
/// is renamed to the target. An extraction that fails (its box says why) or a rename that
/// fails leaves MODS as it was. True when a new mod folder was extracted and checked.
/// (Start-up logs that an argument was found; this does not.)
bool ImportCommandLineArchive(Context& context, Extractor& extractor, const std::string& argument);

}  // namespace kovra
