// The game folder checked against what Kovra knows should be in it: the inventory of the
// game's original files (files.dta) and the mods recorded active (activemod.dta).
#pragma once

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/inventory.h"
#include "kernel/context.h"

namespace kovra {

/// One thing in the game folder that does not match Kovra's records.
struct GameProblem {
  /// What is wrong, one of the kProblem* names.
  std::string kind;
  /// The file concerned, relative to the game folder, with "/" between components.
  std::string path;
  /// A sentence saying what is wrong, naming the mod concerned.
  std::string detail;
};

inline constexpr char kProblemNoInventory[] = "no_inventory";
inline constexpr char kProblemMissingMod[] = "missing_mod";
inline constexpr char kProblemMissingOriginal[] = "missing_original";
inline constexpr char kProblemMissingModFile[] = "missing_mod_file";
inline constexpr char kProblemChangedModFile[] = "changed_mod_file";
inline constexpr char kProblemMissingCfgLine[] = "missing_cfg_line";
inline constexpr char kProblemStrayBackup[] = "stray_backup";

/// Checks the game folder, with the program folder current and `catalogue` and `inventory`
/// loaded: every
/// original file is there, or kept as its backup when an active mod replaced it; every file
/// of an active mod is there with the bytes of the mod's copy (of several active mods placing
/// one file, any one's copy will do); every line of an active configuration mod is in
/// user.cfg; every backup is explained by an active mod placing its file; every mod named in
/// activemod.dta is under MODS. Originals in the top folders named in `unlisted_folders`
/// (the savegame slots, which set switches move away) are not looked for. Changes nothing.
std::vector<GameProblem> CheckGameFolder(Context& ctx, const Catalogue& catalogue,
                                         const Inventory& inventory,
                                         const std::vector<std::string>& unlisted_folders);

}  // namespace kovra
