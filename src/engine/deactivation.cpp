// Taking a mod out of the game.
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/engine.h"
#include "engine/game_paths.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {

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
  if (record.userCfgCount > 0) {
    TakeFromUserCfg(record);
  } else {
    TakeFilesOut(record);
  }
  record.active = false;
  RewriteActiveMods();
  Refresh(&record);
  if (enable_after) view_.SetMainEnabled(true);
}

void Engine::TakeFilesOut(const ModRecord& record) {
  progress_.Begin("DeActivating mod:", CaptionOf(record));
  ctx_.pump.ProcessEvents();
  // Each folder that lost a file is removed if that left it empty. Trying once per folder
  // after the walk, in the order of the last file each one lost, removes exactly what trying
  // after every file would, with one system call per folder instead of one per file.
  std::unordered_map<std::string, size_t> last_loss;
  const double count = static_cast<double>(record.files.size());
  size_t done = 0;
  for (const std::string& file : record.files) {
    if (DeactivateFile(file)) {
      std::string folder = ParentPath(file);
      if (!folder.empty()) last_loss[folder] = done;
    }
    ++done;
    progress_.SetPosition(RoundHalfEven(done / count * 100.0));
    ctx_.pump.ProcessEvents();
  }
  std::vector<std::pair<size_t, std::string>> emptied;
  emptied.reserve(last_loss.size());
  for (auto& [folder, position] : last_loss) emptied.emplace_back(position, folder);
  std::sort(emptied.begin(), emptied.end());
  for (const auto& [position, folder] : emptied) ctx_.fs.RemoveDir(GameTarget(folder));
  for (std::string_view name : kGameFolderNames) ctx_.fs.RemoveDir(GameTarget(name));
  ctx_.fs.TakePendingError();
}

bool Engine::DeactivateFile(const std::string& file) {
  if (!IsSafeRelativePath(file)) {
    ctx_.log.LogFile("Unexpected: " + file + " would leave the game folder - skipped.");
    return false;
  }
  if (ReachesProgramFolder(file, ctx_.folders.program)) {
    ctx_.log.LogFile("Unexpected: " + file + " would reach Kovra's own folder - skipped.");
    return false;
  }
  FileSystem& fs = ctx_.fs;
  const std::string target = GameTarget(file);
  const std::string backup = target + std::string(kBackupSuffix);
  if (fs.FileExists(backup)) {
    ctx_.log.LogFile("Killing: " + target);
    fs.DeleteFile(target);
    ctx_.log.LogFile("Restoring: " + backup);
    // Back under the name the file had on disk when the backup was made.
    const std::string on_disk = OnDiskSpelling(fs, backup, file + std::string(kBackupSuffix));
    const std::string restored = on_disk == backup ? target : BackedUpPath(on_disk);
    if (!fs.MoveFile(on_disk, restored)) {
      fs.TakePendingError();
      ctx_.log.LogFile("Unexpected: can't restore " + backup + " - the backup stays.");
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
  ctx_.log.LogFile("Killing: " + target);
  return true;
}

void Engine::RewriteActiveMods() {
  std::vector<std::string> names;
  for (const ModItem& item : catalogue_.items()) {
    if (item.record->active) names.push_back(item.record->name);
  }
  if (!WriteLinesAtomic(ctx_.fs, kActiveModsFile, names)) {
    ctx_.log.LogScreen("Unexpected: Ou... fuck! activemod.dta rebuild failing...");
  }
  ctx_.fs.TakePendingError();
}

}  // namespace kovra
