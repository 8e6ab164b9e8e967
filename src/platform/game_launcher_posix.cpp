#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/game_launcher.h"
#include "platform/tool_runner.h"

extern char** environ;

namespace kovra {
namespace {

// What the grandchild reports through the pipe when it cannot become the program.
struct Failure {
  char stage;  // 'f' fork, 'c' chdir, 'e' exec
  int error;
};

// Kovra's environment with the start's variables set over it.
std::vector<std::string> EnvironmentFor(const ProcessStart& start) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    std::string variable = *entry;
    bool replaced = false;
    for (const auto& [name, value] : start.environment) {
      replaced = replaced || variable.compare(0, name.size() + 1, name + "=") == 0;
    }
    if (!replaced) result.push_back(std::move(variable));
  }
  for (const auto& [name, value] : start.environment) result.push_back(name + "=" + value);
  return result;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void Report(int fd, char stage) {
  Failure failure{stage, errno};
  ssize_t ignored = write(fd, &failure, sizeof failure);
  (void)ignored;
}

}  // namespace

std::string DetachedProcessSpawner::Spawn(const ProcessStart& start) {
  if (start.argv.empty() || start.argv[0].empty()) return "no program was given";
  std::string path = FindTool(start.argv[0]);
  if (path.empty()) return start.argv[0] + " was not found (not installed, or not on PATH)";

  // Everything the child needs is made before the fork: between fork and exec only calls that
  // are safe in a copy of a threaded process may run.
  std::vector<std::string> arguments = start.argv;
  std::vector<std::string> environment = EnvironmentFor(start);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  const char* folder = start.working_folder.empty() ? nullptr : start.working_folder.c_str();

  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return std::string("no pipe: ") + std::strerror(errno);
  pid_t child = fork();
  if (child == 0) {
    // The grandchild becomes the program, so that nobody has to wait for it; the pipe closes
    // at a successful exec and carries the error of a failed one.
    close(pipe_fds[0]);
    pid_t grandchild = fork();
    if (grandchild == 0) {
      setsid();
      // The game keeps none of Kovra's files open (a lock, a socket, the log): every
      // descriptor above the standard three closes at the exec.
      if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int fd = 3; fd < 1024; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
      }
      if (folder && chdir(folder) != 0) {
        Report(pipe_fds[1], 'c');
      } else {
        execve(path.c_str(), argv.data(), envp.data());
        Report(pipe_fds[1], 'e');
      }
      _exit(127);
    }
    if (grandchild < 0) Report(pipe_fds[1], 'f');
    _exit(0);
  }
  close(pipe_fds[1]);
  if (child < 0) {
    close(pipe_fds[0]);
    return std::string("no process: ") + std::strerror(errno);
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  Failure failure{};
  ssize_t got;
  do {
    got = read(pipe_fds[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(pipe_fds[0]);
  if (got != static_cast<ssize_t>(sizeof failure)) return "";
  std::string reason = std::strerror(failure.error);
  switch (failure.stage) {
    case 'c':
      return "the folder " + start.working_folder + " cannot be entered: " + reason;
    case 'e':
      return path + " cannot be run: " + reason;
    default:
      return "no process: " + reason;
  }
}

}  // namespace kovra
