#include "saves/save_sets.h"

#include "platform/path.h"
#include "platform/text_file.h"
#include "saves/set_name.h"
#include "saves/switch_record.h"

namespace kovra {

std::string SetFolder(std::string_view name) {
  return JoinPath(kSavesFolder, name);
}

namespace {

bool IsEmptyFolder(FileSystem& fs, const std::string& path) {
  return fs.DirExists(path) && fs.List(path).empty() && fs.TakePendingError() == 0;
}

}  // namespace

SlotMoves MoveSaveFolders(FileSystem& fs, std::string_view from, std::string_view to) {
  SlotMoves result;
  for (const std::string& slot : kSaveSlots) {
    std::string source = JoinPath(from, slot);
    if (!fs.Exists(source)) continue;
    std::string target = JoinPath(to, slot);
    // An empty slot folder holds no savegame: it never stands in the way of one that does.
    if (fs.Exists(target)) {
      if (IsEmptyFolder(fs, target)) {
        fs.RemoveDir(target);
      } else if (IsEmptyFolder(fs, source)) {
        fs.RemoveDir(source);
        fs.TakePendingError();
        continue;
      }
    }
    if (fs.MoveFile(source, target)) {
      result.moved.push_back(slot);
    } else {
      result.failed.push_back(slot);
    }
  }
  fs.TakePendingError();
  return result;
}

bool HoldsAnySlot(FileSystem& fs, std::string_view folder) {
  for (const std::string& slot : kSaveSlots) {
    if (fs.Exists(JoinPath(folder, slot))) return true;
  }
  return false;
}

std::vector<std::string> ListSets(FileSystem& fs) {
  std::vector<std::string> sets;
  for (const DirEntry& entry : fs.List(kSavesFolder)) {
    if (entry.IsFolder() && IsPlainSetName(entry.name)) sets.push_back(entry.name);
  }
  fs.TakePendingError();
  return sets;
}

std::string ReadSetFile(FileSystem& fs) {
  std::optional<std::string> bytes = fs.ReadFile(kSetFile);
  fs.TakePendingError();
  if (!bytes) return "";
  std::vector<std::string> lines = SplitLines(*bytes);
  return lines.empty() ? "" : lines.front();
}

bool WriteSetFile(FileSystem& fs, const std::string& name) {
  bool written = WriteLinesAtomic(fs, kSetFile, {name});
  fs.TakePendingError();
  return written;
}

void SaveSets::ReSetSaveSetBox() {
  ctx_.log.LogCall("ReSetSaveSetBox");
  ready_ = false;
  FinishUnfinishedSwitch();
  ShowSetInUse();
}

void SaveSets::ShowSetInUse() {
  ready_ = false;
  current_ = ReadSetFile(ctx_.fs);
  ShowBox();
  ready_ = true;
}

void SaveSets::FinishUnfinishedSwitch() {
  FileSystem& fs = ctx_.fs;
  std::optional<SwitchRecord> record = ReadSwitchRecord(fs);
  if (!record) {
    if (fs.Exists(kSwitchFile)) {
      ctx_.log.LogScreen(std::string("Unexpected: ") + kSwitchFile + " is damaged - removed.");
      RemoveSwitchRecord(fs);
    }
    return;
  }
  ctx_.log.LogScreen("Finishing the switch to savegameset \"" + record->to +
                     "\" that was interrupted.");
  // Once set.dta names the new set, the set that was in use has left the game folder: what
  // is there now belongs to the new set.
  bool parked = ReadSetFile(fs) == record->to;
  current_ = parked ? record->to : record->from;
  Switch(*record, /*park=*/!parked);
  RemoveSwitchRecord(fs);
}

void SaveSets::ShowBox() {
  if (!view_) return;
  std::vector<std::string> sets = ListSets(ctx_.fs);
  std::optional<size_t> selected = FindSet(sets, current_);
  view_->ShowSets(sets, selected);
}

void SaveSets::GameChange(const std::string& picked) {
  ctx_.log.LogCall("GameChange");
  if (!ready_) return;
  SwitchTo(picked);
}

std::string SaveSets::OutgoingSet() {
  if (IsPlainSetName(current_)) return current_;
  if (!current_.empty()) {
    ctx_.log.LogScreen("Unexpected: the savegameset in use \"" + current_ +
                       "\" is not a usable folder name.");
  }
  // No usable set in use: the game's slots belong to the default set, unless its folder
  // already holds slots of its own that they would be mixed with.
  std::string name = kDefaultSet;
  if (HoldsAnySlot(ctx_.fs, kGameFolder) && HoldsAnySlot(ctx_.fs, SetFolder(name))) {
    for (int n = 2; ctx_.fs.Exists(SetFolder(name)); ++n) {
      name = std::string(kDefaultSet) + " (" + std::to_string(n) + ")";
    }
    ctx_.log.LogScreen(
        "Unexpected: no savegameset was in use; the game's savegames are kept "
        "as the new set \"" +
        name + "\".");
  }
  return name;
}

std::vector<std::string> SaveSets::MoveBack(const std::vector<std::string>& slots,
                                            const std::string& from, const std::string& to) {
  std::vector<std::string> stuck;
  for (const std::string& slot : slots) {
    std::string source = JoinPath(from, slot);
    std::string target = JoinPath(to, slot);
    if (!ctx_.fs.MoveFile(source, target)) {
      ctx_.log.LogScreen("Unexpected: could not move \"" + source + "\" back to \"" + target +
                         "\".");
      stuck.push_back(source);
    }
  }
  ctx_.fs.TakePendingError();
  return stuck;
}

void SaveSets::ReportFailedSwitch(const std::string& name, const std::string& reason,
                                  const std::vector<std::string>& stuck) {
  ctx_.log.LogScreen("Unexpected: could not switch to savegameset \"" + name + "\": " + reason);
  std::string text = "Can not switch to savegameset \"" + name + "\":\r" + reason;
  if (current_ == name) {
    text +=
        "\r\"" + name + "\" is in use now; its savegames are still in \"" + SetFolder(name) + "\".";
  } else if (stuck.empty()) {
    text += "\rNo savegame was moved.";
  }
  if (!stuck.empty()) {
    text += "\rThese folders could not be moved back:";
    for (const std::string& path : stuck) text += "\r" + path;
  }
  ctx_.boxes.ShowMessage(NotifyKind::kWarning, text);
  ShowBox();
}

void SaveSets::MakeCurrentSlot() {
  std::string current = JoinPath(kGameFolder, kSaveSlots.front());
  if (!ctx_.fs.DirExists(current)) ctx_.fs.MakeDir(current);
  ctx_.fs.TakePendingError();
}

bool SaveSets::SwitchTo(const std::string& name) {
  if (!IsPlainSetName(name)) {
    ReportFailedSwitch(name, "the name is not a folder of the set store.", {});
    return false;
  }
  FinishUnfinishedSwitch();
  if (name == current_) {
    // Already in use: only slots of the set still parked (after an interrupted switch) move.
    SlotMoves in = MoveSaveFolders(ctx_.fs, SetFolder(name), kGameFolder);
    for (const std::string& slot : in.failed) {
      ctx_.log.LogScreen("Unexpected: \"" + JoinPath(SetFolder(name), slot) +
                         "\" could not be moved into the game folder.");
    }
    MakeCurrentSlot();
    return in.failed.empty();
  }
  SwitchRecord record{OutgoingSet(), name};
  if (!WriteSwitchRecord(ctx_.fs, record)) {
    ReportFailedSwitch(name, std::string("\"") + kSwitchFile + "\" could not be written.", {});
    return false;
  }
  bool done = Switch(record, /*park=*/true);
  RemoveSwitchRecord(ctx_.fs);
  return done;
}

bool SaveSets::Switch(const SwitchRecord& record, bool park) {
  FileSystem& fs = ctx_.fs;
  const std::string& name = record.to;
  const std::string previous = current_;
  const std::string parked = SetFolder(record.from);
  fs.MakeDirs(parked);
  fs.TakePendingError();

  // Park the set in use first, so that set.dta never names a set whose slots are not in place.
  SlotMoves out;
  if (park) out = MoveSaveFolders(fs, kGameFolder, parked);
  if (!out.failed.empty()) {
    std::vector<std::string> stuck = MoveBack(out.moved, parked, kGameFolder);
    ReportFailedSwitch(name,
                       "\"" + JoinPath(kGameFolder, out.failed.front()) +
                           "\" could not be moved into \"" + parked + "\".",
                       stuck);
    MakeCurrentSlot();
    return false;
  }
  if (ReadSetFile(fs) != name && !WriteSetFile(fs, name)) {
    std::vector<std::string> stuck = MoveBack(out.moved, parked, kGameFolder);
    ReportFailedSwitch(name, std::string("\"") + kSetFile + "\" could not be written.", stuck);
    MakeCurrentSlot();
    return false;
  }
  current_ = name;

  SlotMoves in = MoveSaveFolders(fs, SetFolder(name), kGameFolder);
  if (!in.failed.empty()) {
    // Undo in reverse order. The set in use goes back only when the new set's folders are all
    // back in their own folder, so that set.dta never names a set while another one's slots
    // lie in the game folder. A switch being finished after a crash has no way back: what
    // came in before the crash is not in `in`.
    std::vector<std::string> stuck = MoveBack(in.moved, kGameFolder, SetFolder(name));
    if (park && stuck.empty() && WriteSetFile(fs, previous)) {
      current_ = previous;
      stuck = MoveBack(out.moved, parked, kGameFolder);
    } else {
      ctx_.log.LogScreen("Unexpected: savegameset \"" + name + "\" stays in use.");
    }
    ReportFailedSwitch(name,
                       "\"" + JoinPath(SetFolder(name), in.failed.front()) +
                           "\" could not be moved into the game folder.",
                       stuck);
    MakeCurrentSlot();
    return false;
  }
  MakeCurrentSlot();
  return true;
}

}  // namespace kovra
