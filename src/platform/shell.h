// Hands paths and addresses to the desktop, as a file manager's "open" does.
#pragma once

#include <string>

namespace kovra {

class Shell {
 public:
  virtual ~Shell() = default;
  /// Opens a file, folder or web address with the desktop's opener; does not wait.
  virtual void Open(const std::string& target) = 0;
  /// Starts a program file in `working_folder`; does not wait.
  virtual void Start(const std::string& program, const std::string& working_folder) = 0;
};

/// Opens with xdg-open in a detached child process.
class DesktopShell : public Shell {
 public:
  void Open(const std::string& target) override;
  void Start(const std::string& program, const std::string& working_folder) override;
};

}  // namespace kovra
