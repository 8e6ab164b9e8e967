/*
 * Wraps another file system to inject faults for tests. Chosen calls fail with EIO, writes into
 * listed folders fail with EROFS, and copies fail with ENOSPC once a byte budget runs out;
 * reported disk space can also be overridden. ShouldFail counts calls per operation and, except
 * Stat, in one overall count that can also raise SIGKILL, which RunInChild confines to a forked
 * child.
 */
#include "platform/faulty_file_system.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "platform/path.h"

namespace kovra {

ChildEnd RunInChild(const std::function<void()>& work) {
  pid_t child = fork();
  if (child < 0) return ChildEnd::kFailed;
  if (child == 0) {
    // The child runs the work and leaves by _exit, skipping the exit handlers of its copy of the
    // process.
    work();
    _exit(0);
  }
  int status = 0;
  // waitpid is retried when a signal interrupts it.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return ChildEnd::kFailed;
  }
  // A child ended by SIGKILL, as kill_at_ does, is kKilled, and exit status 0 is kFinished. Any
  // other end, and a failed fork or wait, is kFailed.
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ChildEnd::kKilled;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ChildEnd::kFinished;
  return ChildEnd::kFailed;
}

void FaultyFileSystem::Reset() {
  // Call counters, total_ and failures_ are kept, so call numbers set after Reset continue from
  // the earlier counts.
  for (auto& set : failing_) set.clear();
  always_.fill(false);
  failing_any_.clear();
  kill_at_ = 0;
  free_bytes_.reset();
  room_.reset();
  read_only_.clear();
}

bool FaultyFileSystem::ReadOnly(std::string_view path) {
  // read_only_ holds resolved folders; a path is refused when NativeParent of its resolved form
  // matches one of them exactly.
  if (read_only_.empty()) return false;
  const std::string resolved = inner_.Resolve(path);
  if (!RefusesWrites(NativeParent(resolved))) return false;
  ++failures_;
  return true;
}

bool FaultyFileSystem::RefusesWrites(std::string_view resolved_folder) {
  if (!read_only_.contains(resolved_folder)) return false;
  // Sets EROFS without counting a failure; callers that should count do it themselves.
  SetPendingError(EROFS);
  return true;
}

bool FaultyFileSystem::ShouldFail(FsOp op) {
  size_t index = static_cast<size_t>(op);
  // Counts start at 1: with failing_[op] = {2}, the second call of that operation fails.
  int n = ++counts_[index];
  bool fail = always_[index] || failing_[index].count(n) > 0;
  // Stat is left out of the overall count, so the numbers in kill_at_ and failing_any_ count only
  // other operations.
  if (op != FsOp::kStat) {
    ++total_;
    if (total_ == kill_at_) std::raise(SIGKILL);
    fail = fail || failing_any_.count(total_) > 0;
  }
  if (fail) {
    ++failures_;
    SetPendingError(EIO);
  }
  return fail;
}

bool FaultyFileSystem::ChangeDir(std::string_view path) {
  return ShouldFail(FsOp::kChangeDir) ? false : Pass(inner_.ChangeDir(path));
}

EntryInfo FaultyFileSystem::Stat(std::string_view path) {
  return ShouldFail(FsOp::kStat) ? EntryInfo{} : inner_.Stat(path);
}

std::vector<DirEntry> FaultyFileSystem::List(std::string_view folder) {
  return ShouldFail(FsOp::kList) ? std::vector<DirEntry>{} : Pass(inner_.List(folder));
}

bool FaultyFileSystem::CopyFile(std::string_view from, std::string_view to, bool replace) {
  if (ShouldFail(FsOp::kCopyFile) || ReadOnly(to)) return false;
  // The budget is charged when the copy may create or replace a file, before the inner copy runs.
  // With 100 bytes of room, a 60-byte copy leaves 40, and a 50-byte one then fails with ENOSPC.
  if (room_ && (replace || !inner_.Exists(to))) {
    uint64_t size = inner_.Stat(from).size;
    if (size > *room_) {
      SetPendingError(ENOSPC);
      ++failures_;
      return false;
    }
    *room_ -= size;
  }
  return Pass(inner_.CopyFile(from, to, replace));
}

bool FaultyFileSystem::MoveFile(std::string_view from, std::string_view to, bool replace) {
  // Both folders must accept writes, since a move changes both.
  if (ShouldFail(FsOp::kMoveFile) || ReadOnly(from) || ReadOnly(to)) return false;
  return Pass(inner_.MoveFile(from, to, replace));
}

bool FaultyFileSystem::DeleteFile(std::string_view path) {
  if (ShouldFail(FsOp::kDeleteFile) || ReadOnly(path)) return false;
  return Pass(inner_.DeleteFile(path));
}

bool FaultyFileSystem::MakeDir(std::string_view path) {
  if (ShouldFail(FsOp::kMakeDir) || ReadOnly(path)) return false;
  return Pass(inner_.MakeDir(path));
}

bool FaultyFileSystem::RemoveDir(std::string_view path) {
  if (ShouldFail(FsOp::kRemoveDir) || ReadOnly(path)) return false;
  return Pass(inner_.RemoveDir(path));
}

std::optional<std::string> FaultyFileSystem::ReadFile(std::string_view path) {
  if (ShouldFail(FsOp::kReadFile)) return std::nullopt;
  return Pass(inner_.ReadFile(path));
}

std::optional<std::string> FaultyFileSystem::ReadFileHead(std::string_view path, size_t count) {
  if (ShouldFail(FsOp::kReadFile)) return std::nullopt;
  return Pass(inner_.ReadFileHead(path, count));
}

bool FaultyFileSystem::WriteFile(std::string_view path, std::string_view bytes, bool atomic) {
  if (ShouldFail(FsOp::kWriteFile) || ReadOnly(path)) return false;
  return Pass(inner_.WriteFile(path, bytes, atomic));
}

bool FaultyFileSystem::AppendFile(std::string_view path, std::string_view bytes) {
  if (ShouldFail(FsOp::kAppendFile) || ReadOnly(path)) return false;
  return Pass(inner_.AppendFile(path, bytes));
}

std::unique_ptr<OutputFile> FaultyFileSystem::OpenOutput(std::string_view path, bool append) {
  if (ShouldFail(FsOp::kOpenOutput) || ReadOnly(path)) return nullptr;
  return Pass(inner_.OpenOutput(path, append));
}

// Wraps the inner prepared file so Commit goes through fault injection and the read-only check at
// commit time, counted apart from PrepareFile; it refers to its owner, which must outlive it.
class FaultyFileSystem::Prepared : public PreparedFile {
 public:
  Prepared(FaultyFileSystem& owner, std::string path, std::unique_ptr<PreparedFile> inner)
      : owner_(owner), path_(std::move(path)), inner_(std::move(inner)) {}
  bool Commit() override {
    if (owner_.ShouldFail(FsOp::kCommitFile) || owner_.ReadOnly(path_)) return false;
    return owner_.Pass(inner_->Commit());
  }

 private:
  FaultyFileSystem& owner_;
  std::string path_;
  std::unique_ptr<PreparedFile> inner_;
};

std::unique_ptr<PreparedFile> FaultyFileSystem::PrepareFile(std::string_view path,
                                                            std::string_view bytes) {
  if (ShouldFail(FsOp::kPrepareFile) || ReadOnly(path)) return nullptr;
  std::unique_ptr<PreparedFile> inner = Pass(inner_.PrepareFile(path, bytes));
  if (!inner) return nullptr;
  return std::make_unique<Prepared>(*this, std::string(path), std::move(inner));
}

std::optional<DiskSpace> FaultyFileSystem::SpaceOn(std::string_view path) {
  std::optional<DiskSpace> space = Pass(inner_.SpaceOn(path));
  if (space && free_bytes_) space->free = *free_bytes_;
  if (space && used_bytes_) space->used = *used_bytes_;
  return space;
}

bool FaultyFileSystem::CanWriteIn(std::string_view folder) {
  // The folder itself is compared here, not its parent, and no failure is counted.
  if (!read_only_.empty() && RefusesWrites(inner_.Resolve(folder))) return false;
  return Pass(inner_.CanWriteIn(folder));
}

}  // namespace kovra
