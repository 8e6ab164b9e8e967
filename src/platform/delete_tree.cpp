/*
 * Deletes a folder tree depth first, emptying each folder before removing it. Single failures are
 * ignored; the result is only whether the path is gone.
 */
#include "platform/delete_tree.h"

#include <string>

#include "platform/path.h"

namespace kovra {
namespace {

void DeleteEntries(FileSystem& fs, const std::string& folder) {
  for (const DirEntry& entry : fs.List(folder)) {
    // Such a name would be read as a path, so it is skipped.
    if (entry.name.find('\\') != std::string::npos) continue;
    std::string path = JoinPath(folder, entry.name);
    if (entry.IsFolder()) {
      DeleteEntries(fs, path);
      fs.RemoveDir(path);
    } else {
      fs.DeleteFile(path);
    }
  }
}

}  // namespace

bool DeleteTree(FileSystem& fs, std::string_view folder) {
  EntryKind kind = fs.Stat(folder).kind;
  if (kind == EntryKind::kFolder) {
    std::string root(folder);
    DeleteEntries(fs, root);
    fs.RemoveDir(root);
  } else if (kind != EntryKind::kNone) {
    fs.DeleteFile(folder);
  }
  fs.TakePendingError();
  return !fs.Exists(folder);
}

}  // namespace kovra
