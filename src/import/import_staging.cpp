#include "import/import_staging.h"

#include <optional>
#include <vector>

#include "import/check_mod.h"
#include "platform/delete_tree.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {
namespace {

// Moves back what the record names: a line "game path<TAB>staging path" per move. A file
// that the import put at a game path since (a package's copy into the game, say) is moved
// aside, never deleted: it may be a game file that the package moved there. False when a
// staged file could not go back; the staging folder must then stay.
bool PutBackMoves(Context& context, const std::string& record) {
  FileSystem& fs = context.fs;
  std::optional<std::vector<std::string>> lines = ReadLines(fs, record);
  fs.TakePendingError();
  if (!lines) return true;
  bool all_back = true;
  for (auto line = lines->rbegin(); line != lines->rend(); ++line) {
    size_t tab = line->find('\t');
    if (tab == std::string::npos) continue;
    std::string game_path = line->substr(0, tab);
    std::string staged = line->substr(tab + 1);
    if (!fs.Exists(staged)) continue;
    if (fs.Exists(game_path)) {
      std::string aside = game_path + ".kovra-displaced";
      for (int n = 2; fs.Exists(aside); ++n) {
        aside = game_path + ".kovra-displaced" + std::to_string(n);
      }
      if (fs.MoveFile(game_path, aside)) {
        context.log.LogScreen("  What the import had put at " + game_path + " is kept as " + aside +
                              ".");
      }
    }
    if (fs.MoveFile(staged, game_path)) {
      context.log.LogScreen("  " + game_path + " was put back into the game folder.");
    } else {
      all_back = false;
      context.log.LogScreen("Unexpected: " + staged + " could not be put back as " + game_path);
    }
  }
  fs.TakePendingError();
  return all_back;
}

}  // namespace

std::string StagingFolder(const Folders& folders, const std::string& mod_name) {
  return folders.program + "\\MODS\\" + kStagingPrefix + mod_name;
}

std::string MovesRecord(const std::string& staging) {
  return staging + ".moves";
}

bool AbandonStaging(Context& context, const std::string& staging) {
  std::string record = MovesRecord(staging);
  // A game file that could not go back keeps the folder and its record for the next try.
  if (!PutBackMoves(context, record)) return false;
  bool removed = DeleteTree(context.fs, staging);
  context.fs.DeleteFile(record);
  context.fs.TakePendingError();
  return removed;
}

void RemoveUnfinishedImports(Context& context) {
  FileSystem& fs = context.fs;
  std::string mods = context.folders.program + "\\MODS";
  std::vector<DirEntry> entries = fs.List(mods);
  fs.TakePendingError();
  for (const DirEntry& entry : entries) {
    if (entry.name.rfind(kStagingPrefix, 0) != 0) continue;
    std::string path = JoinPath(mods, entry.name);
    if (!entry.IsFolder()) {
      // The record of an import that finished (its folder has become the mod) or was given up;
      // one whose folder is still there goes with the folder.
      std::string suffix = MovesRecord("");
      if (path.size() > suffix.size() &&
          path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
          !fs.Exists(path.substr(0, path.size() - suffix.size()))) {
        fs.DeleteFile(path);
      }
      continue;
    }
    std::string name = entry.name.substr(sizeof kStagingPrefix - 1);
    if (AbandonStaging(context, path)) {
      context.log.LogScreen("The import of " + name +
                            " did not finish last time; what it had unpacked was removed.");
    } else {
      context.log.LogScreen("Unexpected: the unfinished import MODS\\" + entry.name +
                            " could not be removed.");
    }
  }
  fs.TakePendingError();
}

bool InstallStaging(Context& context, const std::string& staging, const std::string& target) {
  FileSystem& fs = context.fs;
  CheckMod(context, staging, MovesRecord(staging));
  if (!fs.MoveFile(staging, target)) {
    fs.TakePendingError();
    AbandonStaging(context, staging);
    context.log.Notify(static_cast<unsigned>(NotifyKind::kError),
                       "Kovra could not move the unpacked mod into its folder, so it was not "
                       "installed:\r" +
                           target);
    return false;
  }
  // The mod is whole: what its package moved out of the game folder stays with it.
  fs.DeleteFile(MovesRecord(staging));
  fs.TakePendingError();
  return true;
}

}  // namespace kovra
