// Kovra's event log: the log file (emptied at each start) and the on-screen log.
#pragma once

#include <memory>
#include <string>

#include "kernel/ui.h"
#include "platform/file_system.h"

namespace kovra {

class Log {
 public:
  /// `screen` and `boxes` may be null (nothing is shown then).
  Log(FileSystem& fs, ScreenLog* screen, MessageBoxes* boxes)
      : fs_(fs), screen_(screen), boxes_(boxes) {}
  ~Log() { Close(); }

  /// Creates or empties the log file, making its folder. A failure is silent: logging then
  /// leaves the disk alone.
  void Open(const std::string& path);
  void Close();
  void Flush();

  /// The line on top of the on-screen log, then in the file.
  void LogScreen(const std::string& text);
  /// The line in the file only.
  void LogFile(const std::string& text);
  /// "##Call: " + the operation's name, in the file.
  void LogCall(const std::string& name);
  /// The line in the file, then a message box of the kind (0 error, 1 warning,
  /// 2 information); other kinds log only.
  void Notify(unsigned kind, const std::string& text);

  void set_screen(ScreenLog* screen) { screen_ = screen; }
  void set_boxes(MessageBoxes* boxes) { boxes_ = boxes; }
  MessageBoxes* boxes() const { return boxes_; }

 private:
  FileSystem& fs_;
  ScreenLog* screen_;
  MessageBoxes* boxes_;
  std::unique_ptr<OutputFile> file_;
};

}  // namespace kovra
