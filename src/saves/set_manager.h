// The logic of the savegame set dialog: statistics over every set, the savegames of one set,
// creating a set from a typed name and deleting a set that is not in use.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kernel/context.h"

namespace kovra {

/// What the savegame set dialog shows. Texts are Kovra's bytes.
class SetManagerView {
 public:
  virtual ~SetManagerView() = default;
  /// Replaces the items of the set list (`SaveList`); the typed text stays as it is.
  virtual void SetSetNames(const std::vector<std::string>& names) = 0;
  /// Selects an item of the set list, or none.
  virtual void SelectSet(std::optional<size_t> index) = 0;
  /// The text of the set list: the name picked or typed.
  virtual std::string SetNameText() = 0;
  /// The statistics over all sets: number of sets, size, number of savegames.
  virtual void ShowTotals(const std::string& sets, const std::string& size,
                          const std::string& savegames) = 0;
  /// The shown set: its 16 slot lines, its size and its number of savegames.
  virtual void ShowSet(const std::vector<std::string>& lines, const std::string& size,
                       const std::string& savegames) = 0;
  /// Enables or disables "Delete current set".
  virtual void EnableDelSet(bool enabled) = 0;
};

class SetManager {
 public:
  SetManager(Context& ctx, SetManagerView& view) : ctx_(ctx), view_(view) {}

  /// Logs the opening, takes the set in use and fills the dialog.
  void Open(const std::string& set_in_use);

  /// Lists the sets, selects the set in use, counts every set (the set in use in the game
  /// folder) and shows the set in use. "Delete current set" is off while the set in use is
  /// the default set.
  void FillWithData();

  /// The text of the set list changed: the typed name is checked and, when it names a set,
  /// that set is shown. Ignored while the program itself changes the list.
  void SaveListChange();
  /// Enter was typed in the set list: as a change, but a new valid name is created as a set.
  void SaveListKeyPress();

  /// Checks the typed name (refusing an invalid one with a box), selects and shows the set it
  /// names, or, with `create`, makes a new set of that name. "Delete current set" is on only
  /// while the name is an existing set other than the default set.
  void UseOrCreateSet(bool create);

  /// Deletes the set named in the set list after the user confirms, then fills the dialog
  /// again. The set in use and the default set are never deleted.
  void DelSetClick();

  /// Shows the 16 slots and counters of a set: the set in use from the game folder, any
  /// other set from its folder in the store.
  void ShowSetSaves(const std::string& name);

  const std::string& set_in_use() const { return set_in_use_; }
  /// The sets listed, in listing order.
  const std::vector<std::string>& sets() const { return sets_; }

 private:
  /// True when the name stands for the set in use (spelled so, or the same listed set).
  bool IsSetInUse(const std::string& name) const;
  /// The program's own change of the list: not handled as the user's.
  void SelectQuietly(std::optional<size_t> index);
  bool CreateSet(const std::string& name);

  Context& ctx_;
  SetManagerView& view_;
  std::string set_in_use_;
  std::vector<std::string> sets_;
  bool handling_changes_ = true;
};

}  // namespace kovra
