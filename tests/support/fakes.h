// Scripted stand-ins for Kovra's windows, and a temporary folder, for the core's tests.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "kernel/ui.h"

namespace kovra::testing {

/// A temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  /// path() + "/" + relative (with "\" turned into "/").
  std::string operator/(const std::string& relative) const;

 private:
  std::string path_;
};

/// Sets an environment variable (or unsets it, for nullptr) for the object's lifetime, then
/// puts back what was there, so that a test's XDG folders or Wine prefix do not leak.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

/// Writes a file (making its folders) through the operating system, outside Kovra's seam.
void WriteDiskFile(const std::string& path, const std::string& bytes);
/// The content of a file, or "<missing>".
std::string ReadDiskFile(const std::string& path);
bool DiskExists(const std::string& path);

/// Records every box; questions take their answers from a queue (the safe answer when empty).
class FakeMessageBoxes : public MessageBoxes {
 public:
  struct Shown {
    std::string kind;  // "error", "warning", "information", "stop", "info-box", "yes-no", ...
    std::string caption;
    std::string text;
  };
  void ShowMessage(NotifyKind kind, const std::string& text) override;
  void ShowStop(const std::string& caption, const std::string& text) override;
  void ShowInformation(const std::string& caption, const std::string& text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;
  Answer AskYesNoCancel(const std::string& caption, const std::string& text) override;

  std::deque<Answer> answers;
  std::vector<Shown> shown;
};

class FakeScreenLog : public ScreenLog {
 public:
  void PrependLine(const std::string& line) override { lines.insert(lines.begin(), line); }
  void Clear() override { lines.clear(); }
  std::vector<std::string> lines;  // newest first, as on screen
};

class CountingPump : public EventPump {
 public:
  void ProcessEvents() override { ++calls; }
  int calls = 0;
};

class FakeProgress : public ProgressWindow {
 public:
  void Begin(const std::string& caption_, const std::string& label_) override;
  void SetLabel(const std::string& label_) override { label = label_; }
  void SetPosition(int position) override { positions.push_back(position); }
  void Finish() override { visible = false; }
  std::string caption, label;
  std::vector<int> positions;
  bool visible = false;
  int shows = 0;
};

class FakeConflictWarning : public ConflictWarning {
 public:
  bool AskActivate(const std::string& mod_caption) override {
    asked.push_back(mod_caption);
    return answer;
  }
  bool answer = false;
  std::vector<std::string> asked;
};

}  // namespace kovra::testing
