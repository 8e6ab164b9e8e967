/*
 * Compound FileSystem helpers built on Stat and MakeDir, and errno codes as text.
 */
#include "platform/file_system.h"

#include <cstring>

#include "platform/path.h"

namespace kovra {

std::string ErrorText(int code) {
  return code == 0 ? "unknown error" : std::strerror(code);
}

bool FileSystem::FileExists(std::string_view path) {
  EntryKind kind = Stat(path).kind;
  return kind != EntryKind::kNone && kind != EntryKind::kFolder;
}

bool FileSystem::MakeDirs(std::string_view path) {
  if (DirExists(path)) return true;
  std::string parent = ParentPath(path);
  // Parents are made first, and the parent != path check stops the recursion at a path that is its
  // own parent.
  if (!parent.empty() && parent != path && !MakeDirs(parent)) return false;
  MakeDir(path);
  return DirExists(path);
}

}  // namespace kovra
