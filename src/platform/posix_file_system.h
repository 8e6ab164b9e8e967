// The real disk. The only place in Kovra that sees errno.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/file_copy.h"
#include "platform/file_system.h"

namespace kovra {

class PosixFileSystem : public FileSystem {
 public:
  /// Hashes strings and views alike, so that paths are looked up without being copied.
  struct PathHasher {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  /// Starts in `current_dir` (absolute), or in the process's working directory when empty.
  explicit PosixFileSystem(std::string current_dir = "");

  std::string CurrentDir() const override { return cwd_; }
  bool ChangeDir(std::string_view path) override;
  std::string Resolve(std::string_view path) override;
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
  void BeginCommand() override;
  void EndCommand() override;

  /// How CopyFile moves bytes: which ways it may try (tests force each one) and what it did.
  ByteCopier& copier() { return copier_; }

 private:
  // A folder's names, kept while the folder's modification time stays the same, and updated
  // by Kovra's own writes, so that resolving many paths in one folder lists it once.
  struct Listing {
    timespec mtime{};
    timespec ctime{};  // unlike mtime, no program can set it back
    ino_t inode = 0;
    dev_t device = 0;
    bool confirmed = false;   // false while the folder was changed too recently to trust mtime
    uint64_t checked_in = 0;  // the command during which the folder was last looked at
    std::unordered_set<std::string, PathHasher, std::equal_to<>> names;
    /// The names holding capitals, by their case-folded form, sorted by bytes. A name without
    /// capitals is its own folded form, and `names` finds it.
    std::unordered_map<std::string, std::vector<std::string>, PathHasher, std::equal_to<>> capitals;
    /// Changes whenever the listing may answer a look-up differently: listed afresh, a name
    /// removed, or a name added beside one that differs only in letter case.
    uint64_t generation = 0;
    /// True when the folder's stat says it is still the folder listed, unchanged since.
    bool Matches(const struct stat& st) const;
    void Add(std::string_view name);   // an entry made since the folder was listed
    void AddListed(std::string name);  // an entry read while listing the folder
    void Remove(std::string_view name);
    /// The entry a name reaches: itself, else the first in byte order of the names that
    /// differ from it only in letter case, else nothing.
    const std::string* Find(std::string_view name) const;
    static uint64_t NextGeneration();
  };
  // A folder path as spelled by the caller, resolved. It holds while the folder exists (the
  // look-up checks it) and while no listing that chose one of its names in other letter case
  // has changed: another program's new folder "obj" beside "Obj" must win from then on.
  struct Guard {
    std::string folder;
    uint64_t generation = 0;
  };
  struct KnownPrefix {
    std::string folder;
    std::vector<Guard> guards;
  };

  std::string Normalize(std::string_view path) const;
  /// Resolve, also telling (through `absent`, when given) that a checked listing of the
  /// path's folder holds no entry of its name in any letter case.
  std::string Resolve(std::string_view path, bool* absent);
  using Listings = std::unordered_map<std::string, Listing, PathHasher, std::equal_to<>>;
  Listing* GetListing(std::string_view folder);
  /// The on-disk folder that a remembered folder path resolves to, or "" when it is not
  /// remembered or no longer holds.
  std::string_view KnownFolder(std::string_view spelled);
  void BeforeChange(const std::string& path);
  void NoteAdded(const std::string& path);
  void NoteRemoved(const std::string& path, bool was_folder);
  /// True when the listing was looked at during the command under way.
  bool TrustedNow(const Listing& listing) const;
  /// Updates the listing of the folder after Kovra's own change in it.
  void Patch(Listings::iterator it);
  bool Fail(int code);
  /// Writes the bytes to a new temporary file beside `target` (named in `temp`) with the
  /// target's mode, flushed to the disk. 0, or the error.
  int WriteTemporary(const std::string& target, std::string_view bytes, std::string& temp);
  /// Renames a temporary file over `target`, keeping the listing up to date (BeforeChange
  /// comes first, from the caller).
  bool RenameOver(const std::string& temp, const std::string& target);
  /// Opens `target` for writing, truncated or appended to, never through a link (a link is
  /// replaced by a file when truncating), keeping the listing up to date. -1 (errno set) on
  /// failure.
  int OpenForWriting(const std::string& target, bool append);
  /// Writes the bytes into `target` in place (OpenForWriting).
  bool WriteInPlace(const std::string& target, std::string_view bytes, bool append);
  class Prepared;
  /// Fails a change of the entry at `path`: the disk's refusal may tell what the folder's
  /// listing does not know (a change by another program), so the listing goes.
  bool FailChange(const std::string& path, int code);

  std::string cwd_;
  Listings cache_;
  std::unordered_map<std::string, KnownPrefix, PathHasher, std::equal_to<>> prefixes_;
  /// The listing that the current operation's look-up has just checked.
  const Listing* just_validated_ = nullptr;
  int command_depth_ = 0;
  uint64_t command_ = 0;  // counts commands; the one under way while command_depth_ > 0
  mode_t umask_ = 07777;
  ByteCopier copier_;
};

}  // namespace kovra
