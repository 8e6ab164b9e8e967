// Runs the desktop's helper programs (update-mime-database, xdg-user-dir, ...), which may or
// may not be installed; Kovra goes on without them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kovra {

class ToolRunner {
 public:
  virtual ~ToolRunner() = default;
  /// Runs the tool (looked up on PATH) with the arguments and waits for it. False when the
  /// tool is not installed or ends with an error.
  virtual bool Run(const std::string& tool, const std::vector<std::string>& arguments) = 0;
  /// Runs the tool and returns what it printed, or nothing when it is not installed or fails.
  virtual std::optional<std::string> Output(const std::string& tool,
                                            const std::vector<std::string>& arguments) = 0;
};

/// Starts the tools as child processes with no input and their messages discarded.
class SystemToolRunner : public ToolRunner {
 public:
  bool Run(const std::string& tool, const std::vector<std::string>& arguments) override;
  std::optional<std::string> Output(const std::string& tool,
                                    const std::vector<std::string>& arguments) override;
};

/// The absolute path of an executable file named `tool` in a folder of PATH, or "".
std::string FindTool(const std::string& tool);

}  // namespace kovra
