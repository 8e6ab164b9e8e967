// A FileSystem for tests that forwards to another one and fails the calls it is told to fail,
// as a disk that fails mid-way would. CI runs as root, where permissions stop nothing.
#pragma once

#include <array>
#include <cerrno>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace kovra {

/// How the child process of RunInChild ended.
enum class ChildEnd { kFinished, kKilled, kFailed };

/// Runs `work` in a child process (a fork of this one) and waits for it: kKilled when it was
/// killed by SIGKILL (see FaultyFileSystem::KillAtOperation), kFinished when `work` returned,
/// kFailed for any other end. The child leaves without running destructors or flushing.
ChildEnd RunInChild(const std::function<void()>& work);

class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  /// Fails the n-th call (1-based, counted from now) of one operation.
  void FailCall(FsOp op, int n) { failing_[static_cast<size_t>(op)].insert(count(op) + n); }
  /// Fails the n-th call (1-based, counted from now) of any operation that changes the disk
  /// or reads a file (everything but CurrentDir, Resolve and Stat).
  void FailNthOperation(int n) { failing_any_.insert(total_ + n); }
  /// Fails every call of one operation from now on (until Reset).
  void FailAlways(FsOp op) { always_[static_cast<size_t>(op)] = true; }
  /// Kills the process (SIGKILL, as a power cut or the task manager would) at the start of
  /// the n-th counted operation from now, before it reaches the disk.
  void KillAtOperation(int n) { kill_at_ = total_ + n; }
  /// The free bytes that SpaceOn reports from now on (nothing: what the disk says).
  void SetFreeBytes(std::optional<uint64_t> bytes) { free_bytes_ = bytes; }
  /// The used bytes that SpaceOn reports from now on (nothing: what the disk says).
  void SetUsedBytes(std::optional<uint64_t> bytes) { used_bytes_ = bytes; }
  /// Lets copies put at most this many more bytes on the disk (nothing: no limit). A copy
  /// that does not fit fails with ENOSPC and leaves nothing behind, as a real copy does.
  void LimitRoom(std::optional<uint64_t> bytes) { room_ = bytes; }
  /// Makes a folder read-only: entries in it cannot be made, renamed or removed, nor files in
  /// it written (EROFS). The folder's subfolders are not affected.
  void MakeReadOnly(std::string_view folder) { read_only_.insert(inner_.Resolve(folder)); }
  /// Ends every failure, limit and read-only folder set so far.
  void Reset();
  int count(FsOp op) const { return counts_[static_cast<size_t>(op)]; }
  /// Number of counted operations so far (see FailNthOperation).
  int total() const { return total_; }
  int failures() const { return failures_; }

  std::string CurrentDir() const override { return inner_.CurrentDir(); }
  bool ChangeDir(std::string_view path) override;
  std::string Resolve(std::string_view path) override { return inner_.Resolve(path); }
  EntryInfo Stat(std::string_view path) override;
  std::vector<DirEntry> List(std::string_view folder) override;
  bool CopyFile(std::string_view from, std::string_view to, bool replace = true) override;
  bool MoveFile(std::string_view from, std::string_view to, bool replace = false) override;
  bool DeleteFile(std::string_view path) override;
  bool MakeDir(std::string_view path) override;
  bool RemoveDir(std::string_view path) override;
  std::optional<std::string> ReadFile(std::string_view path) override;
  std::optional<std::string> ReadFileHead(std::string_view path, size_t count) override;
  bool WriteFile(std::string_view path, std::string_view bytes, bool atomic) override;
  bool AppendFile(std::string_view path, std::string_view bytes) override;
  std::unique_ptr<OutputFile> OpenOutput(std::string_view path, bool append) override;
  std::unique_ptr<PreparedFile> PrepareFile(std::string_view path, std::string_view bytes) override;
  std::optional<DiskSpace> SpaceOn(std::string_view path) override;
  bool CanWriteIn(std::string_view folder) override;
  void BeginCommand() override { inner_.BeginCommand(); }
  void EndCommand() override { inner_.EndCommand(); }

 private:
  class Prepared;  // fails its commit when told to, as kCommitFile

  /// Counts the call and tells whether it is to fail (setting the pending error if so).
  bool ShouldFail(FsOp op);
  /// True (with EROFS pending, counted as a failure) when the entry lies in a read-only folder.
  bool ReadOnly(std::string_view path);
  /// True (with EROFS pending) when the folder, as Resolve spells it, was made read-only.
  bool RefusesWrites(std::string_view resolved_folder);
  /// Carries the inner object's pending error over to this one.
  template <typename T>
  T Pass(T result) {
    if (int code = inner_.TakePendingError()) SetPendingError(code);
    return result;
  }

  FileSystem& inner_;
  std::array<int, static_cast<size_t>(FsOp::kCount)> counts_{};
  std::array<std::set<int>, static_cast<size_t>(FsOp::kCount)> failing_{};
  std::array<bool, static_cast<size_t>(FsOp::kCount)> always_{};
  std::set<int> failing_any_;
  int total_ = 0;
  int failures_ = 0;
  int kill_at_ = 0;
  std::optional<uint64_t> free_bytes_;
  std::optional<uint64_t> used_bytes_;
  std::optional<uint64_t> room_;
  std::set<std::string, std::less<>> read_only_;
};

}  // namespace kovra
