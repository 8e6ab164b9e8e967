// The mod activation engine: puts a mod into the game (copying its files, after saving each
// game file they replace as a ".kovrabak" backup, or appending its lines to user.cfg), takes
// it out again, and deletes mods. Every path is relative to the program folder, which is the
// file system's current directory; the game folder is "..".
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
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
  /// conflicts with active mods; an active mod is deactivated and then activated afresh. A mod
  /// whose files do not fit on the game's disk, or whose folders in the game cannot be
  /// written, is refused with a box before anything changes. The mod is recorded in
  /// activemod.dta (synced) before the game folder is touched, and not touched at all when the
  /// record cannot be written. A copy that fails midway undoes the whole activation and says
  /// so in a box. The main window stays disabled throughout.
  void Activate(ModRecord* record);
  /// "&DeactivateMod" for the selected record; nothing for null or a mod that is not active.
  void Deactivate(ModRecord* record);
  /// Takes a mod out of the game: each of its files gets the copy of the latest activated other
  /// active mod that places it too, else is put back from its backup, left when it is one of
  /// the game's original files, or deleted; folders its files leave empty go; a configuration
  /// mod has its lines taken out of user.cfg. Then activemod.dta is rewritten without the mod
  /// and the window refreshed. A file that cannot be put back is named in a box. A game file is
  /// never deleted on the word of a missing inventory.
  void DeactivateMod(ModRecord& record);
  /// "Delete mod": asks (Cancel is the default), deactivates an active mod, takes it out of
  /// the list and deletes its folder under MODS. True when the mod is deleted: its item has
  /// left the list and nothing is left at MODS\<name>.
  bool Delete(ModRecord* record);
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
  /// Why a file could not be copied into the game.
  struct CopyFailure {
    std::string file;  ///< as the mod names it
    std::string target;
    int error = 0;
    bool backing_up = false;  ///< the game's file could not be kept as its backup
  };
  /// Other active mods' records by the files of a leaving mod that they place too: for each
  /// file, the latest activated of them.
  using Placers = std::unordered_map<std::string_view, const ModRecord*>;
  /// The names of activemod.dta, folded, in its order; nothing when it is there but cannot be
  /// read (see ActivationOrder).
  using ActiveOrder = std::optional<std::vector<std::string>>;

  /// DeactivateMod; `enable_after` is false for the first half of a re-activation.
  void TakeOut(ModRecord& record, bool enable_after);
  /// Adds the mod's name to activemod.dta (creating it when missing). False when it cannot.
  bool RecordActive(const ModRecord& record);
  /// The lines of activemod.dta without the mod, in the order in which the others were
  /// activated (`order`, as ActivationOrder read it).
  std::vector<std::string> InactiveRecord(const ModRecord& leaving, const ActiveOrder& order);
  /// Rewrites activemod.dta as InactiveRecord has it.
  void RecordInactive(const ModRecord& leaving, const ActiveOrder& order);
  /// Copies the mod's files in; on a failed copy undoes everything and tells the user.
  void CopyFilesIn(ModRecord& record);
  /// `active_files`: the files of the active mods, once PlacedByOther has made it.
  std::optional<CopyFailure> ActivateFile(const ModRecord& record, const std::string& source_root,
                                          const std::string& file,
                                          std::optional<PlacedFiles>& active_files);
  /// Copies one file into the game, first keeping what is at the target as its backup (unless
  /// a backup is there already, or it is another active mod's copy). Nothing is copied over a
  /// file that could not be kept. A failed copy leaves the target as it was found. `original`:
  /// the file is one of the game's own (as the inventory says).
  std::optional<CopyFailure> PlaceFile(const ModRecord& record, const std::string& source,
                                       const std::string& target, const std::string& file,
                                       bool original, std::optional<PlacedFiles>& active_files);
  /// Takes the files of a mod whose copy failed out again (the first `placed` of its list,
  /// the ones copied in) and records it inactive.
  void RollBack(ModRecord& record, size_t placed, const CopyFailure& failure);
  /// Takes the first `count` files of the mod's list out of the game; returns the lines naming
  /// the files that could not be put back.
  std::vector<std::string> TakeFilesOut(const ModRecord& record, size_t count,
                                        const ActiveOrder& order);
  /// True when the file was deleted (so that its folder may have become empty). Files that
  /// could not be put back are added to `unrestored`.
  bool DeactivateFile(std::string_view file, const ModRecord* placer,
                      std::vector<std::string>& unrestored);
  /// Removes the folder if empty, then each parent it leaves empty, below the game folder.
  void RemoveEmptiedFolders(std::string folder);
  Placers LatestOtherPlacers(const ModRecord& leaving, const ActiveOrder& order);
  /// True when another active mod places the file (the very path). Makes `active_files` (the
  /// files of the active mods) when it is not made yet.
  bool PlacedByOther(const ModRecord& record, const std::string& file,
                     std::optional<PlacedFiles>& active_files) const;
  /// The names of activemod.dta, folded, in its order (none when it is missing); nothing
  /// when it is there but cannot be read.
  ActiveOrder ActivationOrder();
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
