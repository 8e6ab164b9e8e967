// One run of the command line: the objects of a running Kovra with a terminal for a screen,
// and the start-up that the window would run, without the window.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "import/extractor.h"
#include "program/application.h"
#include "program/command_line.h"
#include "program/terminal_screen.h"

namespace kovra {

/// Where a session writes and what it may do.
struct SessionSetting {
  /// The executable's folder: the installation, or the distribution for --setup.
  std::string program_folder;
  /// Results go to `out`; messages, questions and progress to `err`.
  std::ostream& out;
  std::ostream& err;
  /// Draw progress on `err` (it is a terminal).
  bool show_progress = false;
  /// This Kovra holds the single-instance lock: it keeps the log file and may prepare the game.
  bool holds_lock = false;
};

class CommandSession {
 public:
  CommandSession(const CommandLine& command, const SessionSetting& setting);
  CommandSession(const CommandSession&) = delete;
  CommandSession& operator=(const CommandSession&) = delete;

  /// Start-up as the window runs it: the folders, kovra.ini, the game's preparation on the
  /// first run (only for a command that changes files, while holding the lock), the catalogue, the
  /// savegame sets and the inventory, with the rar module when `load_rar_module`, and `run_setup`
  /// as the setup step. False when start-up ended Kovra (the reason is on `err`).
  bool Start(bool load_rar_module, std::function<bool()> run_setup = {});
  /// What an orderly end does: kovra.ini is written when start-up prepared the game.
  void Finish();

  /// True once an error, warning or stop box, a refused conflict warning or (after start-up)
  /// an "Unexpected" line has told of a failure.
  bool failed() const;
  /// kExitFailed when failed() or `done` is false, else kExitDone.
  int Status(bool done) const { return done && !failed() ? kExitDone : kExitFailed; }

  const CommandLine& command;
  std::ostream& out;
  std::ostream& err;

  TerminalBoxes boxes;
  NoEventPump pump;
  TerminalView view;
  Application app;
  TerminalProgress extract_progress;
  TerminalProgress copy_progress;
  TerminalConflictWarning warning;
  Extractor extractor;
  Engine engine;

 private:
  bool holds_lock_;
  bool prepared_ = false;
  int startup_faults_ = 0;
};

}  // namespace kovra
