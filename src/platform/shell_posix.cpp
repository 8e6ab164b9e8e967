#include <sys/wait.h>
#include <unistd.h>

#include "platform/shell.h"

namespace kovra {
namespace {

// Runs `xdg-open target` in a grandchild so that nobody has to wait for it.
void SpawnDetached(const std::string& target, const std::string& folder) {
  pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    if (fork() == 0) {
      setsid();
      if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(1);
      execlp("xdg-open", "xdg-open", target.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    _exit(0);
  }
  waitpid(child, nullptr, 0);
}

}  // namespace

void DesktopShell::Open(const std::string& target) {
  SpawnDetached(target, "");
}

void DesktopShell::Start(const std::string& program, const std::string& working_folder) {
  SpawnDetached(program, working_folder);
}

}  // namespace kovra
