/*
 * Wraps realpath and stat for paths on disk, and compares paths as plain strings.
 */
#include "platform/native_path.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

namespace kovra {

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsSameOrBelow(std::string_view inner, std::string_view outer) {
  if (outer == "/") return !inner.empty() && inner[0] == '/';
  // The check after the prefix keeps "/games2" from counting as below "/games".
  return inner.starts_with(outer) && (inner.size() == outer.size() || inner[outer.size()] == '/');
}

}  // namespace kovra
