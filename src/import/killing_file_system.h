// For kill tests only: a FileSystem that forwards every call to another one and ends the
// process with SIGKILL just before its k-th changing operation, as a crash or a power cut
// would stop Kovra. Run it in a child process; the parent then looks at what is left.
#pragma once

#include <memory>

#include "platform/file_system.h"

namespace kovra::testing {

class KillingFileSystem : public FileSystem {
 public:
  /// Kills the process before the `kill_at`-th operation (1-based) that changes the disk:
  /// copy, move, delete, make or remove a folder, write or append a file, open a file for
  /// writing, and each flush or close of such a file. 0 never kills (to count them).
  KillingFileSystem(FileSystem& inner, int kill_at) : inner_(inner), kill_at_(kill_at) {}

  /// Changing operations so far.
  int operations() const { return operations_; }

  std::string CurrentDir() const override { return inner_.CurrentDir(); }
  bool ChangeDir(std::string_view path) override { return Pass(inner_.ChangeDir(path)); }
  std::string Resolve(std::string_view path) override { return inner_.Resolve(path); }
  EntryInfo Stat(std::string_view path) override { return inner_.Stat(path); }
  std::vector<DirEntry> List(std::string_view folder) override { return Pass(inner_.List(folder)); }
  bool CopyFile(std::string_view from, std::string_view to, bool replace = true) override;
  bool MoveFile(std::string_view from, std::string_view to) override;
  bool DeleteFile(std::string_view path) override;
  bool MakeDir(std::string_view path) override;
  bool RemoveDir(std::string_view path) override;
  std::optional<std::string> ReadFile(std::string_view path) override {
    return Pass(inner_.ReadFile(path));
  }
  std::optional<std::string> ReadFileHead(std::string_view path, size_t count) override {
    return Pass(inner_.ReadFileHead(path, count));
  }
  bool WriteFile(std::string_view path, std::string_view bytes, bool atomic) override;
  bool AppendFile(std::string_view path, std::string_view bytes) override;
  std::unique_ptr<OutputFile> OpenOutput(std::string_view path, bool append) override;
  std::optional<uint64_t> FreeBytes(std::string_view path) override {
    return Pass(inner_.FreeBytes(path));
  }
  bool CanWriteIn(std::string_view folder) override { return Pass(inner_.CanWriteIn(folder)); }

  /// Counts one changing operation; raises SIGKILL when it is the chosen one.
  void Step();

 private:
  template <typename T>
  T Pass(T result) {
    if (int code = inner_.TakePendingError()) SetPendingError(code);
    return result;
  }

  FileSystem& inner_;
  int kill_at_;
  int operations_ = 0;
};

}  // namespace kovra::testing
