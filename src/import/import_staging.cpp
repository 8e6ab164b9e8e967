#include "import/import_staging.h"

#include <vector>

#include "platform/path.h"

namespace kovra {
namespace {

// Empties a folder, deepest entries first. Names holding "\" cannot be named through the file
// system and stay (the folder then stays too).
void EmptyFolder(FileSystem& fs, const std::string& folder) {
  std::vector<DirEntry> entries = fs.List(folder);
  for (const DirEntry& entry : entries) {
    if (entry.name.find('\\') != std::string::npos) continue;
    std::string path = JoinPath(folder, entry.name);
    if (!entry.IsFolder()) {
      fs.DeleteFile(path);
      continue;
    }
    EmptyFolder(fs, path);
    fs.RemoveDir(path);
  }
}

}  // namespace

std::string StagingFolder(const Folders& folders, const std::string& mod_name) {
  return folders.program + "\\MODS\\" + kStagingPrefix + mod_name;
}

bool RemoveStagingFolder(FileSystem& fs, const std::string& folder) {
  switch (fs.Stat(folder).kind) {
    case EntryKind::kNone:
      return true;
    case EntryKind::kFolder:
      EmptyFolder(fs, folder);
      fs.RemoveDir(folder);
      break;
    default:
      fs.DeleteFile(folder);
      break;
  }
  fs.TakePendingError();
  return !fs.Exists(folder);
}

void RemoveUnfinishedImports(Context& context) {
  FileSystem& fs = context.fs;
  std::string mods = context.folders.program + "\\MODS";
  std::vector<DirEntry> entries = fs.List(mods);
  fs.TakePendingError();
  for (const DirEntry& entry : entries) {
    if (entry.name.rfind(kStagingPrefix, 0) != 0) continue;
    std::string name = entry.name.substr(sizeof kStagingPrefix - 1);
    if (RemoveStagingFolder(fs, JoinPath(mods, entry.name))) {
      context.log.LogScreen("The import of " + name +
                            " did not finish last time; what it had unpacked was removed.");
    } else {
      context.log.LogScreen("Unexpected: the unfinished import MODS\\" + entry.name +
                            " could not be removed.");
    }
  }
}

}  // namespace kovra
