// Kovra's screen on a terminal: what the windows would show goes to standard error, in the
// same words; questions are answered by the command line's options, never by waiting.
#pragma once

#include <ostream>
#include <string>

#include "kernel/main_view.h"
#include "kernel/ui.h"

namespace kovra {

/// Boxes as lines on `out`. Error, warning and stop boxes count as failures; a question is
/// answered Yes only when the command line said so (--yes), else with its safe answer.
class TerminalBoxes : public MessageBoxes {
 public:
  TerminalBoxes(std::ostream& out, bool answer_yes) : out_(out), answer_yes_(answer_yes) {}

  void ShowMessage(NotifyKind kind, const std::string& text) override;
  void ShowStop(const std::string& caption, const std::string& text) override;
  void ShowInformation(const std::string& caption, const std::string& text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;
  Answer AskYesNoCancel(const std::string& caption, const std::string& text) override;

  int failures() const { return failures_; }

 private:
  void Print(const std::string& caption, const std::string& text);
  void PrintAnswer();

  std::ostream& out_;
  bool answer_yes_;
  int failures_ = 0;
};

/// A progress window as one line on `out` that rewrites itself (only when `shown`: a
/// terminal), in percent of `range`.
class TerminalProgress : public ProgressWindow {
 public:
  TerminalProgress(std::ostream& out, bool shown, int range)
      : out_(out), shown_(shown), range_(range) {}

  void Begin(const std::string& caption, const std::string& label) override;
  void SetLabel(const std::string& label) override;
  void SetPosition(int position) override;
  void Finish() override;

 private:
  void Draw();

  std::ostream& out_;
  bool shown_;
  int range_;
  std::string caption_, label_;
  int percent_ = -1;
  bool drawn_ = false;
};

/// The conflict warning: its text on `out`, then Activate only with --force.
class TerminalConflictWarning : public ConflictWarning {
 public:
  TerminalConflictWarning(std::ostream& out, bool force) : out_(out), force_(force) {}
  bool AskActivate(const std::string& mod_caption) override;
  bool refused() const { return refused_; }

 private:
  std::ostream& out_;
  bool force_;
  bool refused_ = false;
};

/// The main window's on-screen log as lines on `out`; its list and details have nothing to
/// show. While quiet (start-up's routine reports) only lines telling of a fault are printed.
/// Lines starting with "Unexpected" count as failures.
class TerminalView : public MainView, public ScreenLog {
 public:
  explicit TerminalView(std::ostream& out) : out_(out) {}

  void SetMainEnabled(bool) override {}
  void RefreshList() override {}
  void MainSelect(ModRecord*) override {}
  void SelectTopItem() override {}
  void ClearAll() override {}

  void PrependLine(const std::string& line) override;
  void Clear() override {}

  void set_quiet(bool quiet) { quiet_ = quiet; }
  int failures() const { return failures_; }

 private:
  std::ostream& out_;
  bool quiet_ = false;
  int failures_ = 0;
};

/// Nothing to keep alive: the command line has no windows.
class NoEventPump : public EventPump {
 public:
  void ProcessEvents() override {}
};

}  // namespace kovra
