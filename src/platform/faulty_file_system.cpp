#include "platform/faulty_file_system.h"

namespace kovra {

void FaultyFileSystem::Reset() {
  for (auto& set : failing_) set.clear();
  always_.fill(false);
  failing_any_.clear();
}

bool FaultyFileSystem::ShouldFail(FsOp op) {
  size_t index = static_cast<size_t>(op);
  int n = ++counts_[index];
  bool fail = always_[index] || failing_[index].count(n) > 0;
  if (op != FsOp::kStat) {
    ++total_;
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
  return ShouldFail(FsOp::kCopyFile) ? false : Pass(inner_.CopyFile(from, to, replace));
}

bool FaultyFileSystem::MoveFile(std::string_view from, std::string_view to) {
  return ShouldFail(FsOp::kMoveFile) ? false : Pass(inner_.MoveFile(from, to));
}

bool FaultyFileSystem::DeleteFile(std::string_view path) {
  return ShouldFail(FsOp::kDeleteFile) ? false : Pass(inner_.DeleteFile(path));
}

bool FaultyFileSystem::MakeDir(std::string_view path) {
  return ShouldFail(FsOp::kMakeDir) ? false : Pass(inner_.MakeDir(path));
}

bool FaultyFileSystem::RemoveDir(std::string_view path) {
  return ShouldFail(FsOp::kRemoveDir) ? false : Pass(inner_.RemoveDir(path));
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
  return ShouldFail(FsOp::kWriteFile) ? false : Pass(inner_.WriteFile(path, bytes, atomic));
}

bool FaultyFileSystem::AppendFile(std::string_view path, std::string_view bytes) {
  return ShouldFail(FsOp::kAppendFile) ? false : Pass(inner_.AppendFile(path, bytes));
}

std::unique_ptr<OutputFile> FaultyFileSystem::OpenOutput(std::string_view path, bool append) {
  if (ShouldFail(FsOp::kOpenOutput)) return nullptr;
  return Pass(inner_.OpenOutput(path, append));
}

}  // namespace kovra
