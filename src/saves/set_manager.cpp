/*
 * Drives the savegame set dialog through a SetManagerView. Open records the set in use, and
 * FillWithData lists the store's sets, counts them and shows the set in use. Edits of the set list
 * reach UseOrCreateSet through SaveListChange and SaveListKeyPress. DelSetClick removes a parked
 * set and then refills the dialog. handling_changes_ is cleared around every list update the
 * manager makes itself, because a view may report those updates back as text changes, which would
 * otherwise re-enter UseOrCreateSet.
 */
#include "saves/set_manager.h"

#include "platform/delete_tree.h"
#include "saves/save_sets.h"
#include "saves/set_name.h"
#include "saves/set_statistics.h"

namespace kovra {
namespace {

constexpr char kCreateCaption[] = "Creating new savegameset.";

}  // namespace

void SetManager::Open(const std::string& set_in_use) {
  ctx_.log.LogCall("OtherClick (baah. that was cryptic - it's Manage button)");
  set_in_use_ = set_in_use;
  FillWithData();
}

void SetManager::SelectQuietly(std::optional<size_t> index) {
  handling_changes_ = false;
  view_.SelectSet(index);
  handling_changes_ = true;
}

void SetManager::FillWithData() {
  sets_ = ListSets(ctx_.fs);
  handling_changes_ = false;
  view_.SetSetNames(sets_);
  handling_changes_ = true;
  SelectQuietly(FindSet(sets_, set_in_use_));

  // sets starts at -1, so three listed sets plus the game folder make four calls and give 3: the
  // set in use's own folder and the game folder count as one set.
  StoreTotals totals;
  for (const std::string& name : sets_) CountSetSaves(ctx_.fs, SetFolder(name), totals);
  CountSetSaves(ctx_.fs, kGameFolder, totals);  // where the set in use keeps its slots
  view_.ShowTotals(std::to_string(totals.sets), FormatMegabytes(totals.bytes),
                   std::to_string(totals.savegames));

  ShowSetSaves(set_in_use_);
  view_.EnableDelSet(set_in_use_ != kDefaultSet);
}

bool SetManager::IsSetInUse(const std::string& name) const {
  if (name == set_in_use_) return true;
  std::optional<size_t> set = FindSet(sets_, name);
  // Both names must resolve to the same listed index: with A in use, "a" folds to A's index and
  // counts as in use, while a name missing from the list gives nothing and so false.
  return set && set == FindSet(sets_, set_in_use_);
}

void SetManager::ShowSetSaves(const std::string& name) {
  SetListing set;
  if (IsSetInUse(name)) {
    set = ListSetSaves(ctx_.fs, kGameFolder);
  } else if (IsPlainSetName(name)) {
    set = ListSetSaves(ctx_.fs, SetFolder(name));
  } else {
    set.lines.assign(kSaveSlots.size(), "--");  // no folder of the store: nothing to read
  }
  view_.ShowSet(set.lines, FormatMegabytes(set.bytes), std::to_string(set.savegames));
}

void SetManager::SaveListChange() {
  if (handling_changes_) UseOrCreateSet(false);
}

void SetManager::SaveListKeyPress() {
  if (handling_changes_) UseOrCreateSet(true);
}

bool SetManager::CreateSet(const std::string& name) {
  std::string folder = SetFolder(name);
  bool made = ctx_.fs.MakeDirs(folder);
  // The pending error is taken whether or not the folder was made; success is judged only by the
  // returned flag.
  ctx_.fs.TakePendingError();
  if (!made) {
    ctx_.log.LogScreen("Unexpected: could not make the folder \"" + folder + "\".");
    ctx_.boxes.ShowMessage(NotifyKind::kError, "Can not create savegameset \"" + name +
                                                   "\": the folder \"" + folder +
                                                   "\" could not be made.");
    return false;
  }
  // Appended at the end, not sorted in, and not selected, so the new set is never the set in use.
  sets_.push_back(name);
  handling_changes_ = false;
  view_.SetSetNames(sets_);
  handling_changes_ = true;
  ctx_.boxes.ShowInformation(kCreateCaption,
                             "A new savegameset has been created: \"" + name + "\".");
  return true;
}

void SetManager::UseOrCreateSet(bool create) {
  std::string name = view_.SetNameText();
  // Turned off first so that a refusal or a new name leaves the button off; only the found-set
  // branch turns it on again.
  view_.EnableDelSet(false);
  if (!CheckSetName(name)) {
    ctx_.boxes.ShowInformation(kCreateCaption, "Can not create savegameset \"" + name +
                                                   "\"!\rIllegal chars in set name: "
                                                   "'<','>','\"','\\','|','?','*',':'.");
    return;
  }
  std::optional<size_t> found = FindSet(sets_, name);
  if (found) {
    SelectQuietly(found);
    view_.EnableDelSet(!IsDefaultSetName(name));
    ShowSetSaves(sets_[*found]);
    return;
  }
  if (create) CreateSet(name);
  // Without create, a new valid name shows its absent folder as 16 "--" lines; after a creation it
  // shows the new, empty folder.
  ShowSetSaves(name);
}

void SetManager::DelSetClick() {
  std::string name = view_.SetNameText();
  if (IsSetInUse(name)) {
    ctx_.boxes.ShowInformation("Can't delete...",
                               "Can not delete selected savegameset - it's in use!");
    return;
  }
  std::optional<size_t> found = FindSet(sets_, name);
  if (!found || IsDefaultSetName(name) || IsDefaultSetName(sets_[*found])) return;
  if (!ctx_.boxes.AskYesNo("Delete savegameset...",
                           "Sure you want to delete selected savegameset?")) {
    return;
  }
  std::string folder = SetFolder(sets_[*found]);
  if (!DeleteTree(ctx_.fs, folder)) {
    ctx_.log.LogScreen("Unexpected: \"" + folder + "\" could not be deleted completely.");
  }
  // Refilled even after a partial deletion, which reselects the set in use and recounts the
  // totals.
  FillWithData();
}

}  // namespace kovra
