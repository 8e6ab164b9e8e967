// The mod activation engine: puts a mod into the game (copying its files, after saving each
// game file they replace as a ".kovrabak" backup, or appending its lines to user.cfg), takes
// it out again, and deletes mods. Every path is relative to the program folder, which is the
// file system's current directory; the game folder is "..".
#pragma once

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/inventory.h"
#include "catalogue/mod_record.h"
#include "kernel/context.h"
#include "kernel/main_view.h"
#include "kernel/ui.h"

namespace kovra {

class Engine {
 public:
  /// `progress` is the copy progress window (0 to 100), `warning` the conflict warning.
  Engine(Context ctx, Catalogue& catalogue, Inventory& inventory, MainView& view,
         ProgressWindow& progress, ConflictWarning& warning);

  /// "&Activate mod" for the selected record (null: nothing happens). Asks first when the mod
  /// conflicts with active mods; an active mod is deactivated and then activated afresh. The
  /// mod is recorded in activemod.dta before the game folder is touched, and not touched at
  /// all when the record cannot be written. The main window stays disabled throughout.
  void Activate(ModRecord* record);
  /// "&DeactivateMod" for the selected record; nothing for null or a mod that is not active.
  void Deactivate(ModRecord* record);
  /// Takes a mod out of the game: each of its files is put back from its backup, left when it
  /// is one of the game's original files, or deleted; emptied folders go; a configuration mod
  /// has its lines taken out of user.cfg. Then activemod.dta is rewritten without the mod and
  /// the window refreshed. A game file is never deleted on the word of a missing inventory.
  void DeactivateMod(ModRecord& record);
  /// "Delete mod": asks (Cancel is the default), deactivates an active mod, takes it out of
  /// the list and deletes its folder under MODS.
  void Delete(ModRecord* record);
  /// Deletes `folder` (a path ending in "\") with everything in it, but only when it lies
  /// below the program folder however the path is spelled; links are deleted, never followed.
  /// Failures are skipped silently.
  void DeleteAll(const std::string& folder);
  /// True when no mod is recorded active, or when the user answers Yes to going on with
  /// `what` all the same (No is the default).
  bool ConfirmAllDeactivated(const std::string& what);
  /// Appends a configuration mod's lines to the game's user.cfg (replacing it atomically).
  void AppendToUserCfg(ModRecord& record);
  /// Takes a configuration mod's lines (and every empty line) out of the game's user.cfg
  /// (replacing it atomically; it is left as it was when that cannot be done).
  void TakeFromUserCfg(ModRecord& record);

 private:
  /// DeactivateMod; `enable_after` is false for the first half of a re-activation.
  void TakeOut(ModRecord& record, bool enable_after);
  /// Adds the mod's name to activemod.dta (creating it when missing). False when it cannot.
  bool RecordActive(const ModRecord& record);
  /// Rewrites activemod.dta from the catalogue's active flags.
  void RewriteActiveMods();
  void CopyFilesIn(const ModRecord& record);
  void ActivateFile(const std::string& source_root, const std::string& file);
  /// Copies one file into the game, first keeping what is at the target as its backup (unless
  /// a backup is there already). Nothing is copied over a file that could not be kept.
  void PlaceFile(const std::string& source, const std::string& target, const std::string& file);
  void TakeFilesOut(const ModRecord& record);
  /// True when the file was deleted (so that its folder may have become empty).
  bool DeactivateFile(const std::string& file);
  /// Hides the progress window, re-derives states and shows them.
  void Refresh(ModRecord* record);
  /// The caption of the record's list item (its name when it is not in the list).
  std::string CaptionOf(const ModRecord& record) const;

  Context ctx_;
  Catalogue& catalogue_;
  Inventory& inventory_;
  MainView& view_;
  ProgressWindow& progress_;
  ConflictWarning& warning_;
};

}  // namespace kovra
