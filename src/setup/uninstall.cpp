/*
 * Carries out the uninstall and the clean-up of a game folder. Uninstall1Click reads the dialog's
 * answer and then, in a fixed order, deactivates active mods, swaps the savegame slots back,
 * optionally walks the game folder, deletes Kovra's own files, and finally deletes the sets and
 * mods. Cleanup1Click runs the same walk after its questions. The walk uses paths relative to the
 * current folder, so CleanGameFolder changes into the game folder and back to the program folder.
 */
#include "setup/uninstall.h"

#include "platform/names.h"
#include "platform/path.h"
#include "saves/save_sets.h"
#include "saves/set_name.h"

namespace kovra {

const char kCleanupRefused[] =
    "Clean up refused: the list of the game's original files (files.dta) is missing or "
    "empty.\rWithout it every file of the game folder would count as added.";

bool Uninstaller::RecycleFile(const std::string& path) {
  // The trash gets the resolved path because the walk's paths are relative to the current folder.
  // A refusal is counted, not fatal.
  if (trash_.MoveToTrash(ctx_.fs.Resolve(path))) return true;
  ++files_kept_;
  ctx_.log.LogFile("Unexpected: can't move to the trash, left in place: " + path);
  return false;
}

bool Uninstaller::IsBackupOfOriginal(const std::string& path) const {
  // A mod still holds the game's file in this backup; in the trash it would leave the mod's
  // version in the game for good.
  constexpr std::string_view kBackup = ".kovrabak";
  std::string folded = FoldCase(path);
  // The size check keeps a bare .kovrabak out. For RES\OBJ.CRF.kovrabak the nine-character suffix
  // is cut, leaving RES\OBJ.CRF to look up in the inventory.
  return folded.size() > kBackup.size() && folded.ends_with(kBackup) &&
         inventory_.FileIsOriginal(path.substr(0, path.size() - kBackup.size()));
}

void Uninstaller::RemoveNonOriginals(const std::string& prefix) {
  FileSystem& fs = ctx_.fs;
  // An empty prefix lists the current folder itself. Deeper levels pass prefixes such as OBJ\, so
  // each entry path stays relative to the game folder.
  for (const DirEntry& entry : fs.List(prefix.empty() ? "." : prefix)) {
    if (entry.name == "KOVRA") continue;
    std::string path = prefix + entry.name;
    if (entry.IsFolder()) {
      if (fs.Resolve(path) == ctx_.folders.program) continue;  // Kovra under another name
      RemoveNonOriginals(path + "\\");
      // Tried after each folder's walk. A folder still holding originals or kept files stays, and
      // its error is discarded.
      fs.RemoveDir(path);  // only when empty
      fs.TakePendingError();
    } else if (!inventory_.FileIsOriginal(path) && !IsBackupOfOriginal(path)) {
      RecycleFile(path);
      // Events are processed after each recycled file so the window stays responsive through a
      // long walk.
      ctx_.pump.ProcessEvents();
    }
  }
  fs.TakePendingError();
}

void Uninstaller::CleanGameFolder() {
  FileSystem& fs = ctx_.fs;
  files_kept_ = 0;
  // Nothing is walked unless the game folder became current, since the relative paths would
  // otherwise point into whatever folder is current.
  if (fs.ChangeDir(ctx_.folders.game)) {
    RemoveNonOriginals("");
  } else {
    ctx_.log.LogScreen("Unexpected: can't reach the game folder " + ctx_.folders.game);
  }
  fs.TakePendingError();
  // The program folder is made current again in every case, because the later uninstall steps use
  // paths relative to it.
  fs.ChangeDir(ctx_.folders.program);
  fs.TakePendingError();
  if (files_kept_ > 0) {
    ctx_.log.LogScreen("Unexpected: " + std::to_string(files_kept_) +
                       " files could not go to the trash and stay in the game folder.");
  }
}

void Uninstaller::Cleanup1Click() {
  if (!inventory_.usable()) {
    ctx_.log.Notify(0, kCleanupRefused);
    return;
  }
  if (!ctx_.boxes.AskYesNo("Cleanup?",
                           "This will delete ALL files in ss2 directory that were not present\r"
                           "\rwhen you first run kovra.\r\rAre you sure?")) {
    return;
  }
  if (hooks_.confirm_all_deactivated && !hooks_.confirm_all_deactivated("cleanup?")) return;
  // The walk keeps the window alive with the game folder as the current folder: no other
  // command may start meanwhile.
  view_.SetMainEnabled(false);
  CleanGameFolder();
  view_.SetMainEnabled(true);
  ctx_.log.LogScreen("Cleanup complete.");
}

void Uninstaller::RestoreDefaultSaveSet() {
  ctx_.log.LogFile("Reseting default savegamseset...");
  std::string in_use = hooks_.current_save_set ? hooks_.current_save_set() : "";
  // Without a set in use there is nowhere to park the game's savegames: they stay, and the
  // default set's slots come in only where the game has none of that name.
  // A name that is not a plain folder name (a hand-edited set.dta) would park them anywhere.
  if (in_use.empty() || !IsPlainSetName(in_use)) {
    ctx_.log.LogFile("Unexpected: no savegame set in use; the game keeps its savegames.");
  } else {
    ctx_.fs.MakeDirs(SetFolder(in_use));  // parking into a missing folder would fail
    MoveSaveFolders(ctx_.fs, kGameFolder, SetFolder(in_use));
  }
  // The default set's slots come into the game in every case, after the game's own were parked.
  MoveSaveFolders(ctx_.fs, SetFolder(kDefaultSet), kGameFolder);
  ctx_.fs.TakePendingError();
}

void Uninstaller::DeleteSaveSets() {
  ctx_.log.LogFile("Deleting savegamesets...");
  if (!hooks_.delete_all) return;
  FileSystem& fs = ctx_.fs;
  // When the default set's folder holds no slot, every slot came back, so all of SAVES can go.
  bool default_back = !HoldsAnySlot(fs, SetFolder(kDefaultSet));
  fs.TakePendingError();
  if (default_back) {
    hooks_.delete_all("..\\KOVRA\\SAVES\\");
    return;
  }
  // Some of the default set's savegames are still parked: keep that set, delete the others.
  for (const DirEntry& entry : fs.List(kSavesFolder)) {
    if (entry.IsFolder() && entry.name != kDefaultSet) {
      hooks_.delete_all("..\\KOVRA\\SAVES\\" + entry.name + "\\");
    }
  }
  fs.TakePendingError();
  ctx_.log.Notify(1,
                  "Some savegames of the Default savegameset could not be put back into the "
                  "game folder.\rThey stay in " +
                      ctx_.folders.program + "/SAVES/" + kDefaultSet + ".");
}

UninstallResult Uninstaller::Uninstall1Click(UninstallDialog& dialog) {
  FileSystem& fs = ctx_.fs;
  ctx_.log.LogCall("Uninstall");
  // The main window stays disabled from here on. Only the cancel and refused paths enable it
  // again, since after an uninstall the program is to quit.
  view_.SetMainEnabled(false);
  dialog.ShowDialog();
  dialog.WaitForAnswer();
  if (!dialog.accepted()) {
    view_.SetMainEnabled(true);
    return UninstallResult::kCancelled;
  }
  UninstallChoice choice = dialog.choice();
  // Checked before any step runs, so a refusal leaves the installation untouched.
  if (choice.clean_up && !inventory_.usable()) {
    dialog.HideDialog();
    ctx_.log.Notify(0, kCleanupRefused);
    view_.SetMainEnabled(true);
    return UninstallResult::kRefused;
  }

  if (hooks_.hide_main_window) hooks_.hide_main_window();
  if (hooks_.free_rar_module) hooks_.free_rar_module();
  ctx_.log.LogFile("Prepare...");
  // With delete_everything set, both flags become true whatever DSG and DRM hold.
  bool delete_sets = choice.delete_everything || choice.delete_sets;
  bool delete_mods = choice.delete_everything || choice.delete_mods;
  fs.ChangeDir(ctx_.folders.program);
  fs.TakePendingError();

  ctx_.log.LogFile("Deactivating all mods...");
  size_t count = catalogue_.items().size();
  // The loop stops early if the catalogue shrinks while mods are deactivated.
  for (size_t i = 0; i < count && i < catalogue_.items().size(); ++i) {
    ModRecord* record = catalogue_.items()[i].record.get();
    if (record && record->active && hooks_.deactivate_mod) hooks_.deactivate_mod(*record);
  }
  // The file names below are relative to the program folder, so it is made current again after the
  // deactivations.
  fs.ChangeDir(ctx_.folders.program);
  fs.TakePendingError();

  RestoreDefaultSaveSet();

  if (choice.clean_up) {
    ctx_.log.LogFile("Doing cleanup...");
    CleanGameFolder();
  }

  ctx_.log.LogFile("Deleting kovra files...");
  for (const char* name :
       {kRarModuleName, "kovra.ini", "activemod.dta", "set.dta", "files.dta", "mod.ico", "faq.html",
        "help.html", "ss2mod.html", "trouble.html", "mm.ico", "MODS\\mod.ini.template"}) {
    fs.DeleteFile(name);
  }
  fs.TakePendingError();
  // Set right after Kovra's own files are gone, before the optional deletions.
  uninstalled_ = true;

  if (delete_sets) DeleteSaveSets();
  if (delete_mods) {
    ctx_.log.LogFile("Deleting registered mods...");
    if (hooks_.delete_all) hooks_.delete_all("..\\KOVRA\\MODS\\");
  } else {
    for (const DirEntry& entry : fs.List("MODS")) {
      if (entry.IsFolder()) fs.DeleteFile("MODS\\" + entry.name + "\\files.dta");
    }
  }
  fs.TakePendingError();
  fs.ChangeDir(ctx_.folders.program);
  fs.TakePendingError();

  dialog.HideDialog();
  ctx_.log.LogFile("Uninstall complete.");
  ctx_.boxes.ShowMessage(NotifyKind::kInformation, "Uninstall complete.");
  return UninstallResult::kUninstalled;
}

}  // namespace kovra
