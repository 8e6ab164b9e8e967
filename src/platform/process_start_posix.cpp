#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "platform/process_start.h"

namespace kovra {

bool FolderIsShared(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return false;
  // The system's program folders count as shared even for root, who could write them.
  for (const char* system : {"/usr/", "/opt/"}) {
    if (folder.rfind(system, 0) == 0) return true;
  }
  return ::access(folder.c_str(), W_OK) != 0;
}

void RunInstead(const std::string& folder, const std::string& executable, char** argv) {
  char before[PATH_MAX];
  if (!::getcwd(before, sizeof before) || ::chdir(folder.c_str()) != 0) return;
  ::execv(executable.c_str(), argv);
  if (::chdir(before) != 0) return;
}

}  // namespace kovra
