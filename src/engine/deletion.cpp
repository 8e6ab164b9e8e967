// Deleting mods, and the delete that never leaves the program folder.
#include "engine/engine.h"
#include "engine/game_paths.h"
#include "platform/delete_tree.h"
#include "platform/path.h"

namespace kovra {
namespace {

enum class Place { kInside, kOutside, kMissing };

// Where an absolute, resolved path lies: strictly below `root`, reached only through real
// folders (never a link), and itself a real folder; or somewhere else; or nowhere.
Place PlaceOf(FileSystem& fs, const std::string& root, const std::string& path) {
  std::string prefix = root == "/" ? root : root + "/";
  if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) {
    return Place::kOutside;
  }
  for (size_t end = prefix.size(); end <= path.size(); ++end) {
    if (end < path.size() && path[end] != '/') continue;
    EntryKind kind = fs.Stat(path.substr(0, end)).kind;
    if (kind == EntryKind::kNone) return Place::kMissing;
    if (kind != EntryKind::kFolder) return Place::kOutside;
  }
  return Place::kInside;
}

}  // namespace

bool Engine::Delete(ModRecord* record) {
  ctx_.log.LogCall("DeleteClick");
  if (!record) return false;
  const std::string caption = CaptionOf(*record);
  const char* text = record->active ? "This will completly delete this ACTIVE mod. Are you sure?"
                                    : "This will completly delete selected mod. Are you sure?";
  if (ctx_.boxes.AskYesNoCancel("Deleting mod : " + caption, text) != Answer::kYes) return false;
  ctx_.log.LogScreen("Deleting mod: " + caption);
  if (record->active) DeactivateMod(*record);
  const std::string name = record->name;
  const int index = catalogue_.IndexOf(record);
  catalogue_.RemoveItem(index);  // the record is gone from here on
  view_.RefreshList();
  if (catalogue_.items().empty()) {
    view_.MainSelect(nullptr);
  } else {
    view_.SelectTopItem();
  }
  if (IsPlainFolderName(name)) {
    DeleteAll("..\\KOVRA\\MODS\\" + name + "\\");
  } else {
    ctx_.log.LogScreen("DeleteAll - safety exit.");
  }
  ctx_.fs.ChangeDir(ctx_.folders.program);
  // Judged where the catalogue reads the mod from: a folder left there (by the safety exit or a
  // failed delete) keeps the mod.
  const bool left = ctx_.fs.Exists(JoinPath("MODS", name));
  ctx_.fs.TakePendingError();
  if (left) {
    ctx_.boxes.ShowMessage(NotifyKind::kError,
                           "Could not delete all of the mod \"" + caption +
                               "\":\rwhat is left stays in MODS/" + name +
                               ", and the mod is listed again when Kovra starts next.");
  }
  return index >= 0 && !left;
}

void Engine::DeleteAll(const std::string& folder) {
  FileSystem& fs = ctx_.fs;
  Place place = Place::kOutside;
  if (folder.find("..\\KOVRA\\") != std::string::npos) {
    place = PlaceOf(fs, fs.Resolve(ctx_.folders.program), fs.Resolve(folder));
  }
  if (place == Place::kOutside) {
    ctx_.log.LogScreen("DeleteAll - safety exit.");
  } else if (place == Place::kInside) {
    DeleteTree(fs, fs.Resolve(folder));
  }
  fs.TakePendingError();
}

bool Engine::ConfirmAllDeactivated(const std::string& what) {
  if (!catalogue_.AnyActiveRecorded()) return true;
  return ctx_.boxes.AskYesNo(
      "Not all mods are deactivated!",
      "Not all of the mods are deactivated - you should\rdeactivate (if possible) them all "
      "first.\r\rContinue with " +
          what);
}

}  // namespace kovra
