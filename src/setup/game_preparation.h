// Preparing a game folder once, on Kovra's first run in it: the resource archives go into RES,
// the patch archives are unpacked into loose resource folders, install.cfg names RES first,
// and the inventory of the game's original files is taken.
#pragma once

#include <string>

#include "kernel/context.h"
#include "kernel/options.h"
#include "setup/installation_hooks.h"

namespace kovra {

/// A "resname_base" line rewritten: the keyword and a blank, the game's RES folder as the game
/// sees it (`game_folder` + "\RES"), then the old value from its first "+" on (the further
/// resource folders). A line without "+" keeps no further folder. Rewriting a rewritten line
/// gives the same line.
std::string RewriteResnameLine(const std::string& line, const std::string& game_folder);

/// SetupKOVRA: makes the game's RES folder and moves the game's *.crf archives into it; when
/// the game has a patch folder, unpacks its six archives into the resource folders of the same
/// names (with the replace answer 0 meanwhile) and renames it to origpatch; writes files.dta;
/// then rewrites every line of install.cfg that holds "resname_base" so that it names RES
/// first, as Windows programs under Wine see it, replacing the file atomically. Sets the
/// options' installed marker, whatever goes wrong. Leaves the program folder current.
void SetupKOVRA(Context& ctx, Options& options, const InstallationHooks& hooks);

}  // namespace kovra
