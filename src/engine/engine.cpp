#include "engine/engine.h"

#include <cerrno>
#include <optional>
#include <unordered_map>

#include "engine/game_paths.h"
#include "engine/placement_check.h"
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
  const bool was_active = record->active;
  if (was_active) TakeOut(*record, /*enable_after=*/false);
  ctx_.log.LogScreen("Activating mod: " + record->name);
  // The name builds the payload path; one that is not a plain folder name could reach
  // anywhere. Without its record, a mod whose files are in the game would show as not active
  // and could never be taken out again, so the game folder is touched only once it is written.
  bool stop = false;
  if (!IsPlainFolderName(record->name)) {
    ctx_.log.LogScreen("Unexpected: the mod folder name " + record->name + " can't be used.");
    stop = true;
  } else if (record->userCfgCount == 0) {
    if (std::optional<std::string> why = WhyNotPlaceable(ctx_.fs, *record, ctx_.folders.program)) {
      ctx_.log.LogScreen("Unexpected: the mod " + record->name + " can't be activated: " + *why);
      ctx_.boxes.ShowMessage(NotifyKind::kError,
                             "Can not activate the mod \"" + CaptionOf(*record) + "\":\r" + *why +
                                 (was_active ? "\rIt was taken out of the game."
                                             : "\rNothing in the game folder was changed."));
      stop = true;
    }
  }
  if (!stop && !RecordActive(*record)) {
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

void Engine::CopyFilesIn(ModRecord& record) {
  progress_.Begin("Activating mod:", CaptionOf(record));
  ctx_.pump.ProcessEvents();
  const std::string source_root = PayloadFolder(record.name);
  const double count = static_cast<double>(record.files.size());
  size_t placed = 0;  // the files placed are always the first ones of the list
  std::optional<CopyFailure> failure;
  std::optional<PlacedFiles> active_files;  // made when a file is first found in the way
  {
    FileCommand command(ctx_.fs);
    for (std::string_view path : record.files) {
      const std::string file(path);
      // A failed file left the game as it was (a failed copy leaves nothing behind, a backup
      // just made went back): only what was placed is taken out again.
      failure = ActivateFile(record, source_root, file, active_files);
      if (failure) break;
      ++placed;
      progress_.SetPosition(RoundHalfEven(placed * 100.0 / count));
      ctx_.pump.ProcessEvents();
    }
  }
  if (failure) RollBack(record, placed, *failure);
  ctx_.fs.TakePendingError();
}

void Engine::RollBack(ModRecord& record, size_t placed, const CopyFailure& failure) {
  const std::string reason = ErrorText(failure.error);
  ctx_.log.LogScreen("Unexpected: can't copy " + failure.target + " (" + reason +
                     ") - the mod is taken out again.");
  record.active = false;
  const ActiveOrder order = ActivationOrder();
  std::vector<std::string> unrestored = TakeFilesOut(record, placed, order);
  RecordInactive(record, order);
  std::string text = "Can not activate the mod \"" + CaptionOf(record) + "\":\r\"" + failure.file +
                     (failure.backing_up ? "\" could not be kept as a backup in the game folder: "
                                         : "\" could not be copied into the game folder: ") +
                     reason + ".\r";
  text += unrestored.empty() ? "The files it had put into the game were taken out again."
                             : "These files could not be put back:" + BoxLines(unrestored);
  ctx_.boxes.ShowMessage(NotifyKind::kError, text);
}

std::optional<Engine::CopyFailure> Engine::ActivateFile(const ModRecord& record,
                                                        const std::string& source_root,
                                                        const std::string& file,
                                                        std::optional<PlacedFiles>& active_files) {
  // IsPlacedFile's two tests, apart so that the log says which one failed.
  if (!IsSafeRelativePath(file)) {
    ctx_.log.LogFile("Unexpected: " + file + " would leave the game folder - skipped.");
    return std::nullopt;
  }
  if (ReachesProgramFolder(file, ctx_.folders.program)) {
    ctx_.log.LogFile("Unexpected: " + file + " would reach Kovra's own folder - skipped.");
    return std::nullopt;
  }
  const std::string source = source_root + file;
  const std::string target = GameTarget(file);
  // Most of a mod's files are new to the game: for them a copy that never replaces is tried
  // straight away, and the target is looked at only when that fails because something is
  // there (or a folder or the source is missing). Any other failure (a full disk, an
  // unreadable source) left the target as it was. The game's own files are surely there and
  // take the careful way at once.
  const bool original = inventory_.FileIsOriginal(file);
  if (!original) {
    if (ctx_.fs.CopyFile(source, target, /*replace=*/false)) return std::nullopt;
    int error = ctx_.fs.TakePendingError();
    if (error != EEXIST && error != ENOENT) return CopyFailure{file, target, error};
  }
  return PlaceFile(record, source, target, file, original, active_files);
}

std::optional<Engine::CopyFailure> Engine::PlaceFile(const ModRecord& record,
                                                     const std::string& source,
                                                     const std::string& target,
                                                     const std::string& file, bool original,
                                                     std::optional<PlacedFiles>& active_files) {
  FileSystem& fs = ctx_.fs;
  bool replace = false;
  std::string on_disk_backup;  // set when the file at the target was just made the backup
  EntryKind kind = fs.Stat(target).kind;
  if (kind == EntryKind::kNone) {
    const std::string folder = ParentPath(file);
    if (!folder.empty()) fs.MakeDirs(GameTarget(folder));
  } else if (kind != EntryKind::kFolder) {
    ctx_.log.LogFile("FileExists: " + target);
    const std::string backup = target + std::string(kBackupSuffix);
    // Named after the file as it is spelled on disk, so that deactivation puts it back under
    // its own name. The rename never replaces: it fails when the backup is already there.
    const std::string candidate = OnDiskSpelling(fs, target, file) + std::string(kBackupSuffix);
    if (!original && PlacedByOther(record, file, active_files) && !fs.FileExists(candidate)) {
      // Another active mod's copy: it comes back from that mod's folder, never from a backup.
      replace = true;
    } else if (fs.MoveFile(target, candidate)) {
      ctx_.log.LogFile("MakingBackup: " + backup);
      on_disk_backup = candidate;
    } else if (int error = fs.TakePendingError(); error == EEXIST && fs.FileExists(candidate)) {
      replace = true;  // the backup keeps the older file; this replaces an earlier mod's copy
    } else {
      // Copying now would destroy the only copy of the file that is there, and skipping it
      // would let a later deactivation take the file for the mod's: the activation is undone.
      fs.TakePendingError();
      ctx_.log.LogFile("Unexpected: can't make the backup of " + target + ".");
      return CopyFailure{file, target, error != 0 ? error : EIO, /*backing_up=*/true};
    }
  }
  if (fs.CopyFile(source, target, replace)) return std::nullopt;
  CopyFailure failure{file, target, fs.TakePendingError()};
  // The failed copy left the target as it was: empty where the backup was just made, which
  // goes back; an earlier copy that was to be replaced stays.
  if (!on_disk_backup.empty() && !fs.MoveFile(on_disk_backup, BackedUpPath(on_disk_backup))) {
    ctx_.log.LogScreen("Unexpected: can't restore " + on_disk_backup + " - the backup stays.");
  }
  fs.TakePendingError();
  return failure;
}

bool Engine::PlacedByOther(const ModRecord& record, const std::string& file,
                           std::optional<PlacedFiles>& active_files) const {
  // One index for the whole activation, and none for the many that replace nothing.
  if (!active_files) active_files = catalogue_.IndexActiveFiles();
  const int own = catalogue_.IndexOf(&record);
  bool other = false;
  active_files->ForEachPlacer(file, PathHash(file), [&](int mod) { other = other || mod != own; });
  return other;
}

}  // namespace kovra
