#include <sys/wait.h>
#include <unistd.h>

#include <QTimer>

#include "platform/shell.h"

namespace kovra {
namespace {

// Why xdg-open ended as it did (its exit codes are documented in its manual page).
std::string OpenerFailure(int status) {
  if (WIFSIGNALED(status))
    return "xdg-open was stopped by signal " + std::to_string(WTERMSIG(status));
  switch (int code = WEXITSTATUS(status)) {
    case 127:
      return "xdg-open could not be started: is xdg-utils installed?";
    case 2:
      return "It does not exist";
    case 3:
      return "No program to open it was found";
    default:
      return "xdg-open ended with code " + std::to_string(code);
  }
}

}  // namespace

DesktopShell::DesktopShell() : timer_(std::make_unique<QTimer>()) {
  timer_->setInterval(100);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { CheckOpeners(); });
}

DesktopShell::~DesktopShell() = default;

void DesktopShell::Open(const std::string& target) {
  // A child of our own, so that its end tells whether anything opened; it leaves our
  // session so that closing Kovra does not close what it opened.
  pid_t child = fork();
  if (child < 0) {
    if (on_open_failed) on_open_failed(target, "No process could be started");
    return;
  }
  if (child == 0) {
    setsid();
    execlp("xdg-open", "xdg-open", target.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  openers_.push_back({child, target});
  timer_->start();
}

void DesktopShell::CheckOpeners() {
  for (size_t i = 0; i < openers_.size();) {
    int status = 0;
    if (waitpid(openers_[i].pid, &status, WNOHANG) == 0) {
      ++i;  // still running: xdg-open may wait for the program it started
      continue;
    }
    Opener ended = openers_[i];
    openers_.erase(openers_.begin() + static_cast<std::ptrdiff_t>(i));
    bool failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    if (failed && on_open_failed) on_open_failed(ended.target, OpenerFailure(status));
  }
  if (openers_.empty()) timer_->stop();
}

}  // namespace kovra
