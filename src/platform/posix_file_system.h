// The real disk. The only place in Kovra that sees errno.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/file_system.h"

namespace kovra {

class PosixFileSystem : public FileSystem {
 public:
  /// Starts in `current_dir` (absolute), or in the process's working directory when empty.
  explicit PosixFileSystem(std::string current_dir = "");

  std::string CurrentDir() const override { return cwd_; }
  bool ChangeDir(std::string_view path) override;
  std::string Resolve(std::string_view path) override;
  EntryInfo Stat(std::string_view path) override;
  std::vector<DirEntry> List(std::string_view folder) override;
  bool CopyFile(std::string_view from, std::string_view to, bool replace = true) override;
  bool MoveFile(std::string_view from, std::string_view to) override;
  bool DeleteFile(std::string_view path) override;
  bool MakeDir(std::string_view path) override;
  bool RemoveDir(std::string_view path) override;
  std::optional<std::string> ReadFile(std::string_view path) override;
  std::optional<std::string> ReadFileHead(std::string_view path, size_t count) override;
  bool WriteFile(std::string_view path, std::string_view bytes, bool atomic) override;
  bool AppendFile(std::string_view path, std::string_view bytes) override;
  std::unique_ptr<OutputFile> OpenOutput(std::string_view path, bool append) override;
  std::optional<uint64_t> FreeBytes(std::string_view path) override;
  bool CanWriteIn(std::string_view folder) override;

 private:
  // A folder's names, kept while the folder's modification time stays the same, and updated
  // by Kovra's own writes, so that resolving many paths in one folder lists it once.
  struct Listing {
    timespec mtime{};
    ino_t inode = 0;
    bool confirmed = false;  // false while the folder was changed too recently to trust mtime
    std::unordered_set<std::string> names;
    std::unordered_map<std::string, std::vector<std::string>> folded;  // sorted by bytes
    void Add(const std::string& name);
    void Remove(const std::string& name);
  };

  std::string Normalize(std::string_view path) const;
  Listing* GetListing(const std::string& folder);
  void BeforeChange(const std::string& path);
  void NoteAdded(const std::string& path);
  void NoteRemoved(const std::string& path, bool was_folder);
  bool Fail(int code);

  std::string cwd_;
  std::unordered_map<std::string, Listing> cache_;
  /// The folder whose listing the current operation's look-up has just checked.
  std::string just_validated_;
  mode_t umask_ = 07777;
};

}  // namespace kovra
