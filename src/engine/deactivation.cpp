// Taking a mod out of the game.
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/engine.h"
#include "engine/game_paths.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {
namespace {

// The most files a box names; the log has them all.
constexpr size_t kMaxNamedFiles = 12;

}  // namespace

void Engine::Deactivate(ModRecord* record) {
  if (record && record->active) DeactivateMod(*record);
}

void Engine::DeactivateMod(ModRecord& record) {
  TakeOut(record, /*enable_after=*/true);
}

void Engine::TakeOut(ModRecord& record, bool enable_after) {
  ctx_.log.LogCall("B2");
  view_.SetMainEnabled(false);
  ctx_.log.LogScreen("DeActivating mod: " + record.name);
  std::vector<std::string> unrestored;
  std::unique_ptr<PreparedFile> new_record;
  const bool config = record.userCfgCount > 0;
  if (config) TakeFromUserCfg(record);
  // Read once: the new record and the choice of the copies that stay both go by it.
  const ActiveOrder order = ActivationOrder();
  if (!config) {
    // activemod.dta without the mod is written and flushed before the files go, and takes the
    // old one's place after: flushed at the end, it would wait for the disk to take in every
    // removal first (tens of milliseconds on XFS). Should the rename not reach the disk before
    // a power cut, the mod is still listed as active, and taking it out again is harmless.
    new_record = ctx_.fs.PrepareFile(kActiveModsFile, JoinLines(InactiveRecord(record, order)));
    ctx_.fs.TakePendingError();
    unrestored = TakeFilesOut(record, record.files.size(), order);
  }
  record.active = false;
  if (!new_record || !new_record->Commit()) {
    ctx_.fs.TakePendingError();
    RecordInactive(record, order);
  }
  if (!unrestored.empty()) {
    if (unrestored.size() > kMaxNamedFiles) {
      size_t more = unrestored.size() - kMaxNamedFiles;
      unrestored.resize(kMaxNamedFiles);
      unrestored.push_back("... and " + std::to_string(more) + " more (see the log file)");
    }
    ctx_.boxes.ShowMessage(NotifyKind::kWarning,
                           "The mod \"" + CaptionOf(record) +
                               "\" was deactivated, but these game files could not be put "
                               "back:" +
                               BoxLines(unrestored) + "\rTheir backups (\"" +
                               std::string(kBackupSuffix) + "\") stay in the game folder.");
  }
  Refresh(&record);
  if (enable_after) view_.SetMainEnabled(true);
}

std::vector<std::string> Engine::TakeFilesOut(const ModRecord& record, size_t count,
                                              const ActiveOrder& order) {
  progress_.Begin("DeActivating mod:", CaptionOf(record));
  ctx_.pump.ProcessEvents();
  FileCommand command(ctx_.fs);
  const Placers placers = LatestOtherPlacers(record, order);
  std::vector<std::string> unrestored;
  // Each folder that lost a file is removed if that left it empty. Trying once per folder
  // after the walk, in the order of the last file each one lost, removes exactly what trying
  // after every file would, with one system call per folder instead of one per file.
  std::unordered_map<std::string, size_t> last_loss;
  size_t done = 0;
  while (done < count) {
    const std::string_view file = record.files[done];
    auto placer = placers.find(file);
    if (DeactivateFile(file, placer == placers.end() ? nullptr : placer->second, unrestored)) {
      std::string folder = ParentPath(file);
      if (!folder.empty()) last_loss[folder] = done;
    }
    ++done;
    progress_.SetPosition(RoundHalfEven(done / static_cast<double>(count) * 100.0));
    ctx_.pump.ProcessEvents();
  }
  std::vector<std::pair<size_t, std::string>> emptied;
  emptied.reserve(last_loss.size());
  for (auto& [folder, position] : last_loss) emptied.emplace_back(position, folder);
  std::sort(emptied.begin(), emptied.end());
  for (const auto& [position, folder] : emptied) RemoveEmptiedFolders(folder);
  for (std::string_view name : kGameFolderNames) ctx_.fs.RemoveDir(GameTarget(name));
  ctx_.fs.TakePendingError();
  return unrestored;
}

void Engine::RemoveEmptiedFolders(std::string folder) {
  // A slot folder or Kovra's own folder is never removed, not even empty: the game and Kovra
  // expect them there.
  std::vector<std::string> parts = SplitPath(folder);
  if (parts.empty() || IsSaveSlotName(parts.front()) ||
      ReachesProgramFolder(folder, ctx_.folders.program)) {
    return;
  }
  while (!folder.empty() && ctx_.fs.RemoveDir(GameTarget(folder))) folder = ParentPath(folder);
  ctx_.fs.TakePendingError();
}

bool Engine::DeactivateFile(std::string_view file, const ModRecord* placer,
                            std::vector<std::string>& unrestored) {
  // IsPlacedFile's two tests, apart so that the log says which one failed.
  if (!IsSafeRelativePath(file)) {
    ctx_.log.LogFile("Unexpected: " + std::string(file) +
                     " would leave the game folder - skipped.");
    return false;
  }
  if (ReachesProgramFolder(file, ctx_.folders.program)) {
    ctx_.log.LogFile("Unexpected: " + std::string(file) +
                     " would reach Kovra's own folder - skipped.");
    return false;
  }
  FileSystem& fs = ctx_.fs;
  const std::string target = GameTarget(file);
  const std::string backup = target + std::string(kBackupSuffix);
  if (placer) {
    // Another active mod places the file too: its copy stays in the game, and the backup
    // waits for the last of them to go.
    ctx_.log.LogFile("Sharing: " + target + " goes back to mod " + placer->name);
    if (!fs.CopyFile(PayloadFolder(placer->name).append(file), target, /*replace=*/true)) {
      std::string reason = ErrorText(fs.TakePendingError());
      ctx_.log.LogFile("Unexpected: can't put back the copy of mod " + placer->name + " of " +
                       target + " (" + reason + ")");
      unrestored.push_back(std::string(file) + " (mod " + placer->name + "'s copy: " + reason +
                           ")");
    }
    return false;
  }
  if (fs.FileExists(backup)) {
    ctx_.log.LogFile("Killing: " + target);
    ctx_.log.LogFile("Restoring: " + backup);
    // Back under the name the file had on disk when the backup was made. Spelled as the mod
    // spells it, it takes the place of the mod's copy in one step (the game's file is never
    // missing); under another spelling the mod's copy goes first.
    const std::string on_disk =
        OnDiskSpelling(fs, backup, std::string(file) + std::string(kBackupSuffix));
    const bool same_spelling = on_disk == backup;
    const std::string restored = same_spelling ? target : BackedUpPath(on_disk);
    if (!same_spelling) {
      fs.DeleteFile(target);
      fs.TakePendingError();
    }
    if (!fs.MoveFile(on_disk, restored, /*replace=*/same_spelling)) {
      std::string reason = ErrorText(fs.TakePendingError());
      ctx_.log.LogFile("Unexpected: can't restore " + backup + " - the backup stays.");
      unrestored.push_back(std::string(file) + " (" + reason + ")");
    }
    return false;
  }
  if (inventory_.FileIsOriginal(file)) {
    ctx_.log.LogFile("FileIsOriginal: " + target);
    return false;
  }
  if (!inventory_.usable()) {
    // Without the list of the game's own files this one may well be the game's.
    ctx_.log.LogFile("Unexpected: no list of original files - " + target + " is left in place.");
    return false;
  }
  fs.DeleteFile(target);
  fs.TakePendingError();
  ctx_.log.LogFile("Killing: " + target);
  return true;
}

Engine::ActiveOrder Engine::ActivationOrder() {
  std::optional<std::vector<std::string>> lines = ReadLines(ctx_.fs, kActiveModsFile);
  ctx_.fs.TakePendingError();
  if (!lines && ctx_.fs.Exists(kActiveModsFile)) return std::nullopt;
  std::vector<std::string> names;
  if (lines) {
    for (const std::string& line : *lines) names.push_back(FoldCase(Cut255(line)));
  }
  return names;
}

Engine::Placers Engine::LatestOtherPlacers(const ModRecord& leaving, const ActiveOrder& order) {
  // The other active mods, earliest activated first: a later one's entry replaces an
  // earlier one's. activemod.dta says which mods are active; only when it cannot be read do
  // the records' flags stand in.
  std::vector<std::pair<ptrdiff_t, const ModRecord*>> others;
  for (const ModItem& item : catalogue_.items()) {
    const ModRecord* other = item.record.get();
    if (other == &leaving || other->userCfgCount > 0) continue;
    if (!order) {
      if (other->active) others.emplace_back(0, other);
      continue;
    }
    auto it = std::find(order->rbegin(), order->rend(), FoldCase(other->name));
    if (it != order->rend()) others.emplace_back(order->rend() - it, other);
  }
  std::stable_sort(others.begin(), others.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // The leaving mod's files, indexed once (by their place in its list); each other mod's files
  // are looked up in it with the hashes they keep.
  const PathList& files = leaving.files;
  PlacedFiles leaving_files;
  leaving_files.Reserve(files.size());
  for (size_t f = 0; f < files.size(); ++f) {
    leaving_files.Add(files[f], files.HashAt(f), static_cast<int>(f));
  }
  Placers placers;
  for (const auto& [position, other] : others) {
    const PathList& theirs = other->files;
    for (size_t f = 0; f < theirs.size(); ++f) {
      leaving_files.ForEachPlacer(theirs[f], theirs.HashAt(f),
                                  [&](int at) { placers[files[at]] = other; });
    }
  }
  return placers;
}

std::vector<std::string> Engine::InactiveRecord(const ModRecord& leaving,
                                                const ActiveOrder& order) {
  // activemod.dta keeps its order, which tells which of two mods placing the same file came
  // last. Lines naming no mod of the list go; active mods without a line are added.
  std::vector<std::string> names;
  auto add = [&names](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  const std::vector<ModItem>& items = catalogue_.items();
  std::vector<std::string> folded;  // each record's name, folded once rather than per line
  folded.reserve(items.size());
  for (const ModItem& item : items) folded.push_back(FoldCase(item.record->name));
  const std::string leaving_name = FoldCase(leaving.name);
  if (order) {
    for (const std::string& name : *order) {
      if (name == leaving_name) continue;
      for (size_t i = 0; i < items.size(); ++i) {
        if (folded[i] == name) add(items[i].record->name);
      }
    }
  }
  for (const ModItem& item : catalogue_.items()) {
    if (item.record->active && item.record.get() != &leaving) add(item.record->name);
  }
  return names;
}

void Engine::RecordInactive(const ModRecord& leaving, const ActiveOrder& order) {
  if (!WriteLinesAtomic(ctx_.fs, kActiveModsFile, InactiveRecord(leaving, order))) {
    ctx_.log.LogScreen("Unexpected: Ou... fuck! activemod.dta rebuild failing...");
  }
  ctx_.fs.TakePendingError();
}

}  // namespace kovra
