// The catalogue: every mod folder under MODS as a list item with its record, the record of
// active mods (activemod.dta), and the conflicts between mods.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/mod_record.h"
#include "catalogue/placed_files.h"
#include "kernel/context.h"

namespace kovra {

/// Image indexes of the main window's image list that the catalogue chooses.
inline constexpr int kDefaultModImage = 4;
inline constexpr int kConfigModImage = 5;
/// An item whose image is the icon file named by [iconFile].
inline constexpr int kIconFileImage = -1;

/// State marks of a list item.
inline constexpr int kStateActive = 1;
inline constexpr int kStateInactive = 2;
inline constexpr int kStateConflict = 3;

/// One line of the main window's mod list.
struct ModItem {
  std::string caption;
  int image = kDefaultModImage;
  /// With image == kIconFileImage: the icon file, relative to the program folder.
  std::string icon_file;
  int state = kStateInactive;
  std::unique_ptr<ModRecord> record;
};

class Catalogue {
 public:
  explicit Catalogue(Context ctx) : ctx_(ctx) {}

  /// Builds the catalogue from MODS: one item per folder, sorted by caption without regard
  /// to the case of A-Z (then by name), with its file
  /// list (written when missing), its mod.ini's caption, icon and [user.cfg] lines; then
  /// recomputes states and conflicts. Selecting the top item is the window's business.
  void LoadMods();
  /// Fills a record's files from `list_path`, writing that list from `payload` first when it
  /// does not exist.
  void LoadAllFiles(ModRecord& record, const std::string& payload, const std::string& list_path);

  /// Re-reads activemod.dta into the active-mod list.
  void GetActive();
  /// Is the name (folded A-Z) in the active-mod list?
  bool IsModActive(std::string_view name) const;
  /// Re-derives every item's active flag, state mark and (for inactive mods) conflict text.
  void RecomputeActive();
  /// The captions of the active mods (other than `own_index`) that share a file with
  /// `record`, in catalogue order, joined by ", ".
  std::string GetConflictsList(int own_index, int last_index, const ModRecord& record);
  /// The indexes of the active mods (other than `own_index`) that share a file with `record`,
  /// in catalogue order. `placed_by` is IndexActiveFiles(). The window's conflict text and the
  /// command line's list both go by this one rule.
  std::vector<int> ConflictingMods(int own_index, const ModRecord& record,
                                   const PlacedFiles& placed_by) const;
  /// True while activemod.dta named at least one line at its last reading.
  bool AnyActiveRecorded() const { return !active_.empty(); }

  std::vector<ModItem>& items() { return items_; }
  const std::vector<ModItem>& items() const { return items_; }
  /// Index of the item holding the record, or -1.
  int IndexOf(const ModRecord* record) const;
  /// Removes an item; its record is gone with it.
  void RemoveItem(int index);
  /// For each file that an active mod places: the indexes of the active mods placing it.
  /// The index points into the records' file lists, which must outlive it.
  PlacedFiles IndexActiveFiles() const;

 private:
  void ReadModIni(ModItem& item, const std::string& folder);
  std::string GetConflictsList(int own_index, int last_index, const ModRecord& record,
                               const PlacedFiles& placed_by);

  Context ctx_;
  std::vector<ModItem> items_;
  std::unordered_set<std::string> active_;
};

}  // namespace kovra
