// Hands paths and addresses to the desktop, as a file manager's "open" does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace kovra {

class Shell {
 public:
  virtual ~Shell() = default;
  /// Opens a file, folder or web address with the desktop's opener; does not wait.
  virtual void Open(const std::string& target) = 0;
};

/// Opens with xdg-open in a child process.
class DesktopShell : public Shell {
 public:
  DesktopShell();
  ~DesktopShell() override;
  void Open(const std::string& target) override;

  /// Called from the event loop when an Open came to nothing: xdg-open could not be started
  /// or ended with an error (no browser, no file manager). `reason` says which, in words.
  std::function<void(const std::string& target, const std::string& reason)> on_open_failed;

 private:
  struct Opener {
    int pid;
    std::string target;
  };
  /// Collects the openers that have ended and reports those that failed.
  void CheckOpeners();

  std::vector<Opener> openers_;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace kovra
