#include "engine/engine.h"

#include <cerrno>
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

void Engine::Activate(ModRecord* record) {
  ctx_.log.LogCall("B1");
  if (!record) return;
  view_.SetMainEnabled(false);
  if (!record->conflicts.empty() && !warning_.AskActivate(CaptionOf(*record))) {
    view_.SetMainEnabled(true);
    return;
  }
  if (record->active) TakeOut(*record, /*enable_after=*/false);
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
    AppendToUserCfg(*record);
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
  const std::string source_root = PayloadFolder(record.name);
  const double count = static_cast<double>(record.files.size());
  size_t done = 0;
  for (const std::string& file : record.files) {
    ActivateFile(source_root, file);
    ++done;
    progress_.SetPosition(RoundHalfEven(done * 100.0 / count));
    ctx_.pump.ProcessEvents();
  }
  ctx_.fs.TakePendingError();
}

void Engine::ActivateFile(const std::string& source_root, const std::string& file) {
  if (!IsSafeRelativePath(file)) {
    ctx_.log.LogFile("Unexpected: " + file + " would leave the game folder - skipped.");
    return;
  }
  if (ReachesProgramFolder(file, ctx_.folders.program)) {
    ctx_.log.LogFile("Unexpected: " + file + " would reach Kovra's own folder - skipped.");
    return;
  }
  const std::string source = source_root + file;
  const std::string target = GameTarget(file);
  // Most of a mod's files are new to the game: for them a copy that never replaces is tried
  // straight away, and the target is looked at only when that fails because something is
  // there (or a folder or the source is missing). After any other failure (a full disk, say)
  // what the copy left behind is the mod's and must not be taken for the game's file. The
  // game's own files are surely there and take the careful way at once.
  if (!inventory_.FileIsOriginal(file)) {
    if (ctx_.fs.CopyFile(source, target, /*replace=*/false)) return;
    int error = ctx_.fs.TakePendingError();
    if (error != EEXIST && error != ENOENT) {
      ctx_.log.LogFile("Unexpected: can't copy " + source + " to " + target);
      return;
    }
  }
  PlaceFile(source, target, file);
}

void Engine::PlaceFile(const std::string& source, const std::string& target,
                       const std::string& file) {
  FileSystem& fs = ctx_.fs;
  bool replace = false;
  EntryKind kind = fs.Stat(target).kind;
  if (kind == EntryKind::kNone) {
    const std::string folder = ParentPath(file);
    if (!folder.empty()) fs.MakeDirs(GameTarget(folder));
  } else if (kind != EntryKind::kFolder) {
    ctx_.log.LogFile("FileExists: " + target);
    const std::string backup = target + std::string(kBackupSuffix);
    // Named after the file as it is spelled on disk, so that deactivation puts it back under
    // its own name. The rename never replaces: it fails when the backup is already there.
    const std::string on_disk_backup =
        OnDiskSpelling(fs, target, file) + std::string(kBackupSuffix);
    if (fs.MoveFile(target, on_disk_backup)) {
      ctx_.log.LogFile("MakingBackup: " + backup);
    } else if (fs.TakePendingError() == EEXIST && fs.FileExists(on_disk_backup)) {
      replace = true;  // the backup keeps the older file; this replaces an earlier mod's copy
    } else {
      // Copying now would destroy the only copy of the file that is there.
      fs.TakePendingError();
      ctx_.log.LogFile("Unexpected: can't make the backup of " + target +
                       " - the file stays and the mod's copy is skipped.");
      return;
    }
  }
  if (!fs.CopyFile(source, target, replace)) {
    fs.TakePendingError();
    ctx_.log.LogFile("Unexpected: can't copy " + source + " to " + target);
  }
}

}  // namespace kovra
