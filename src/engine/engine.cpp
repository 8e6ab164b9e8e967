#include "engine/engine.h"

#include <optional>

#include "engine/game_paths.h"
#include "platform/path.h"

namespace kovra {

Engine::Engine(Context ctx, Catalogue& catalogue, Inventory& inventory, MainView& view,
               ProgressWindow& progress, ConflictWarning& warning)
    : ctx_(ctx),
      catalogue_(catalogue),
      inventory_(inventory),
      view_(view),
      progress_(progress),
      warning_(warning) {}

std::string Engine::CaptionOf(const ModRecord& record) const {
  int index = catalogue_.IndexOf(&record);
  return index < 0 ? record.name : catalogue_.items()[index].caption;
}

void Engine::Refresh(ModRecord* record) {
  progress_.Finish();
  catalogue_.RecomputeActive();
  view_.RefreshList();
  view_.MainSelect(record);
}

void Engine::B1Click(ModRecord* record) {
  ctx_.log.LogCall("B1");
  if (!record) return;
  view_.SetMainEnabled(false);
  if (!record->conflicts.empty() && !warning_.AskActivate(CaptionOf(*record))) {
    view_.SetMainEnabled(true);
    return;
  }
  if (record->active) Deactivate(*record, /*enable_after=*/false);
  ctx_.log.LogScreen("Activating mod: " + record->name);
  // The name builds the payload path; one that is not a plain folder name could reach
  // anywhere. Without its record, a mod whose files are in the game would show as not active
  // and could never be taken out again, so the game folder is touched only once it is written.
  bool stop = false;
  if (!IsPlainFolderName(record->name)) {
    ctx_.log.LogScreen("Unexpected: the mod folder name " + record->name + " can't be used.");
    stop = true;
  } else if (!RecordActive(*record)) {
    ctx_.log.LogScreen("Unexpected: problems with activemod.dta");
    stop = true;
  }
  if (stop) {
    Refresh(record);
    view_.SetMainEnabled(true);
    return;
  }
  record->active = true;
  if (record->userCfgCount > 0) {
    A_Special(*record);
  } else {
    CopyFilesIn(*record);
  }
  Refresh(record);
  view_.SetMainEnabled(true);
}

bool Engine::RecordActive(const ModRecord& record) {
  std::string bytes;
  if (std::optional<std::string> old = ctx_.fs.ReadFile(kActiveModsFile)) {
    bytes = std::move(*old);
    if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
  } else if (ctx_.fs.Exists(kActiveModsFile)) {
    ctx_.fs.TakePendingError();
    return false;  // there but unreadable: writing it anew would lose the other records
  } else {
    ctx_.log.LogFile("activemod.dta didn't exist - creating it.");
  }
  bytes += record.name;
  bytes += "\r\n";
  bool written = ctx_.fs.WriteFile(kActiveModsFile, bytes, /*atomic=*/true);
  ctx_.fs.TakePendingError();
  return written;
}

void Engine::CopyFilesIn(const ModRecord& record) {
  progress_.Begin("Activating mod:", CaptionOf(record));
  ctx_.pump.ProcessEvents();
  made_folders_.clear();
  const std::string source_root = PayloadFolder(record.name);
  const double count = static_cast<double>(record.files.size());
  size_t done = 0;
  for (const std::string& file : record.files) {
    ActivateFile(source_root, file);
    ++done;
    progress_.SetPosition(RoundHalfEven(done * 100.0 / count));
    ctx_.pump.ProcessEvents();
  }
  made_folders_.clear();
  ctx_.fs.TakePendingError();
}

void Engine::ActivateFile(const std::string& source_root, const std::string& file) {
  if (!IsSafeRelativePath(file)) {
    ctx_.log.LogFile("Unexpected: " + file + " would leave the game folder - skipped.");
    return;
  }
  FileSystem& fs = ctx_.fs;
  const std::string target = GameTarget(file);
  bool replace = false;
  EntryKind kind = fs.Stat(target).kind;
  if (kind != EntryKind::kNone && kind != EntryKind::kFolder) {
    ctx_.log.LogFile("FileExists: " + target);
    // The backup is named after the file as it is spelled on disk, so that deactivation puts
    // it back under its own name.
    const std::string on_disk = fs.Resolve(target);
    const std::string on_disk_backup = on_disk + std::string(kBackupSuffix);
    if (fs.FileExists(on_disk_backup)) {
      replace = true;  // the backup keeps the older file; this replaces an earlier mod's copy
    } else {
      ctx_.log.LogFile("MakingBackup: " + target + std::string(kBackupSuffix));
      if (!fs.MoveFile(on_disk, on_disk_backup)) {
        // Copying now would destroy the only copy of the file that is there.
        fs.TakePendingError();
        ctx_.log.LogFile("Unexpected: can't make the backup of " + target +
                         " - the file stays and the mod's copy is skipped.");
        return;
      }
    }
  }
  const std::string folder = ParentPath(file);
  if (!folder.empty() && made_folders_.count(folder) == 0 && fs.MakeDirs(GameTarget(folder))) {
    made_folders_.insert(folder);
  }
  // Without a replace, a file that the look-up above failed to see is never overwritten.
  if (!fs.CopyFile(source_root + file, target, replace)) {
    fs.TakePendingError();
    ctx_.log.LogFile("Unexpected: can't copy " + source_root + file + " to " + target);
  }
}

}  // namespace kovra
