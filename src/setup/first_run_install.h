// First-run install: started from its distribution folder with the setup marker beside it,
// Kovra asks for the game folder, copies the distribution into the game's KOVRA folder, binds
// the .ss2mod type and puts a launcher on the desktop, then may go on in the new installation.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/context.h"
#include "platform/xdg_desktop.h"

namespace kovra {

/// What RunSetup asks of the setup dialog TFInstall.
class SetupDialog {
 public:
  virtual ~SetupDialog() = default;
  /// Shows the dialog, which clears its answer and guesses the game folder.
  virtual void ShowDialog() = 0;
  /// Keeps the windows alive until the user has answered with Setup or Cancel.
  virtual void WaitForAnswer() = 0;
  /// The answer was Setup and the chosen folder passed the checks.
  virtual bool accepted() const = 0;
  /// The Path text: the chosen game folder, ending in "/" once accepted.
  virtual std::string path() const = 0;
  /// "Start KOVRA after setup".
  virtual bool run_it() const = 0;
  /// The copy's progress, 0 to 100.
  virtual void SetProgress(int percent) = 0;
  virtual void HideDialog() = 0;
};

/// InstallClick's checks on the Path text, after "/" has been appended to it: a folder whose
/// KOVRA folder holds the executable is refused ("KOVRA already installed to:"), then an empty
/// text or a folder without shock2.exe ("Ivalid path:"), each with a stop box. True when setup
/// may go on.
bool AcceptGameFolder(Context& ctx, std::string& path);

/// CMPSize: the total size in bytes of every file below the folder `prefix` (relative to the
/// current directory, or absolute; "" for the current directory itself; else ending in a
/// separator). Logs "##Call: CMPSize" for each folder it walks. Links count with their own
/// size and are not followed.
int64_t CMPSize(Context& ctx, const std::string& prefix);

/// Copies a distribution folder's tree into the installation folder, moving the dialog's bar.
class DistributionCopy {
 public:
  /// `total` is the size to copy (CMPSize); `installation` the absolute folder copied into,
  /// which is never copied into itself when it lies inside the source.
  DistributionCopy(Context& ctx, SetupDialog& dialog, int64_t total, std::string installation)
      : ctx_(ctx), dialog_(dialog), total_(total), installation_(std::move(installation)) {}

  /// CopyAll: copies the tree below `source` into the existing folder `target` (both ending
  /// in a separator), replacing files there; a folder that exists already is used as it is.
  /// A folder that cannot be made shows "Setup failed!\rCopyAll error - can't create folder."
  /// and is skipped with its content; a file that cannot be copied is logged. Either makes
  /// failed() true.
  void CopyAll(const std::string& source, const std::string& target);
  bool failed() const { return failed_folders_ + failed_files_ > 0; }
  int failed_files() const { return failed_files_; }

 private:
  void Advance(uint64_t bytes);

  Context& ctx_;
  SetupDialog& dialog_;
  int64_t total_;
  int64_t copied_ = 0;
  std::string installation_;
  int failed_folders_ = 0;
  int failed_files_ = 0;
};

/// RunSetup: shows the setup dialog, deletes the setup marker from the current folder, waits
/// for the answer, and on Setup copies the program folder (the distribution) into the chosen
/// game folder's KOVRA folder, makes it the current folder, binds .ss2mod to its executable,
/// puts the launcher on the desktop and shows "Setup complete :)". Returns true when start-up
/// is to go on in the new installation (Folders' program and start name it); false when the
/// program is to quit: cancelled, "Start KOVRA after setup" unchecked, or a copy that failed
/// (then without binding, launcher or success box, after "Setup failed!").
bool RunSetup(Context& ctx, SetupDialog& dialog, XdgDesktop& desktop);

}  // namespace kovra
