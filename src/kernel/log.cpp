/*
 * Sends each line to the log file; LogScreen also puts it on top of the on-screen log, and Notify
 * also shows it in a box. While no file is open, file writes are skipped.
 */
#include "kernel/log.h"

#include <cmath>

#include "platform/path.h"

namespace kovra {

int RoundHalfEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

void Log::Open(const std::string& path) {
  Close();
  fs_.MakeDirs(ParentPath(path));
  file_ = fs_.OpenOutput(path, /*append=*/false);
  // Clearing the error keeps a failed open silent; file_ then stays null.
  fs_.TakePendingError();
}

void Log::Close() {
  if (file_) file_->Close();
  file_.reset();
}

void Log::Flush() {
  if (file_) file_->Flush();
}

void Log::LogScreen(const std::string& text) {
  if (screen_) screen_->PrependLine(text);
  LogFile(text);
}

void Log::LogFile(const std::string& text) {
  if (file_) file_->WriteLine(text);
}

void Log::LogCall(const std::string& name) {
  LogFile("##Call: " + name);
}

void Log::Notify(unsigned kind, const std::string& text) {
  LogFile(text);
  if (kind > 2 || !boxes_) return;
  boxes_->ShowMessage(static_cast<NotifyKind>(kind), text);
}

}  // namespace kovra
