// The savegame set store. The set in use keeps its slot folders in the game folder, where the
// game reads and writes them; every other set is parked in its own folder under SAVES. set.dta
// names the set in use. Switching moves folders on the same disk and never copies.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_paths.h"  // kSaveSlots
#include "kernel/context.h"
#include "platform/file_system.h"
#include "saves/switch_record.h"

namespace kovra {

/// The set store, in the program folder.
inline constexpr char kSavesFolder[] = "SAVES";
/// The file naming the set in use, in the program folder.
inline constexpr char kSetFile[] = "set.dta";
/// The set that always exists and that uninstall brings back into the game.
inline constexpr char kDefaultSet[] = "Default savegameset";
/// The game folder, seen from the program folder.
inline constexpr char kGameFolder[] = "..";

/// The folder of a set in the store: "SAVES\" + name.
std::string SetFolder(std::string_view name);

/// What a move of slot folders did.
struct SlotMoves {
  std::vector<std::string> moved;   ///< slots renamed, in order
  std::vector<std::string> failed;  ///< slots that existed at the source and stayed there
};

/// For each of the 16 slots in order, renames from\slot to to\slot, once. A slot missing at
/// the source is skipped; an existing target is never replaced (the source then stays),
/// except that an empty slot folder never blocks: an empty target is removed first, and an
/// empty source beside a target that holds something is removed instead of moved.
SlotMoves MoveSaveFolders(FileSystem& fs, std::string_view from, std::string_view to);

/// True when any of the 16 slot names exists in the folder (as a folder, file or link).
bool HoldsAnySlot(FileSystem& fs, std::string_view folder);

/// The sets of the store: the folders in SAVES in the order the disk lists them. Files and
/// links are not sets; names that cannot be addressed as one folder are left out too.
std::vector<std::string> ListSets(FileSystem& fs);

/// The first line of set.dta, unchanged, or "" when the file is missing or unreadable.
std::string ReadSetFile(FileSystem& fs);

/// Replaces set.dta with the name and CR LF, atomically. False when it could not be written.
bool WriteSetFile(FileSystem& fs, const std::string& name);

/// The main window's `Game` box, as the set store fills it.
class SetBoxView {
 public:
  virtual ~SetBoxView() = default;
  /// Shows the set names in the given order and selects one, or none. This selection is the
  /// program's own: it must not come back as the user's pick.
  virtual void ShowSets(const std::vector<std::string>& sets, std::optional<size_t> selected) = 0;
};

/// The set in use and the switch between sets. One per program.
class SaveSets {
 public:
  explicit SaveSets(Context& ctx) : ctx_(ctx) {}

  /// The box that ReSetSaveSetBox fills (may be null: nothing is shown then).
  void set_view(SetBoxView* view) { view_ = view; }

  /// Finishes a switch that was cut short, reads set.dta into CurrentSaveSet and refills the
  /// box with the sets, selecting the set in use (none when there is no such set).
  void ReSetSaveSetBox();
  /// As ReSetSaveSetBox, but an unfinished switch is left for the Kovra that runs it (a
  /// command that only reads, beside a running window).
  void ShowSetInUse();

  /// The user picked a set in the box: switches to it unless the box is being filled.
  void GameChange(const std::string& picked);

  /// Makes `name` the set in use: parks the game's slot folders in the folder of the set in use
  /// (made when missing), records the name in set.dta and brings the set's slot folders into
  /// the game folder. All or nothing: when a folder cannot be moved, or set.dta cannot be
  /// written, what was moved goes back, the user is told, and the set in use stays. A record
  /// written before the first move lets a switch cut short by a crash be finished (first thing
  /// here, and at start-up). Choosing the set in use brings in its slots still parked. The
  /// game's "current" folder exists afterwards. True when the switch was made.
  bool SwitchTo(const std::string& name);

  /// The name of the set in use, as last read from or written to set.dta.
  const std::string& CurrentSaveSet() const { return current_; }

  /// False while the box is being filled; GameChange does nothing then.
  bool SetBoxReady() const { return ready_; }
  void set_box_ready(bool ready) { ready_ = ready; }

 private:
  /// Finishes the switch that setswitch.dta records, if any, and removes the record.
  void FinishUnfinishedSwitch();
  /// Parks the game's slots (unless `park` is false: they are parked already) in record.from,
  /// records record.to in set.dta and brings its slots in, undoing what it can on failure.
  bool Switch(const SwitchRecord& record, bool park);
  /// Where the game's slots go when the set in use is parked.
  std::string OutgoingSet();
  /// Fills the box from the store and CurrentSaveSet, without reading set.dta.
  void ShowBox();
  /// Moves the slots back from `from` to `to`; returns the ones that could not be moved.
  std::vector<std::string> MoveBack(const std::vector<std::string>& slots, const std::string& from,
                                    const std::string& to);
  /// Tells the user why the switch to `name` was not made, and shows the set in use again.
  void ReportFailedSwitch(const std::string& name, const std::string& reason,
                          const std::vector<std::string>& stuck);
  void MakeCurrentSlot();

  Context& ctx_;
  SetBoxView* view_ = nullptr;
  std::string current_;
  bool ready_ = false;
};

}  // namespace kovra
