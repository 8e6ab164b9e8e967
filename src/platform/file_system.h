// The disk as Kovra sees it. Every file operation of the core goes through a FileSystem;
// the real one works on the Linux disk, a fault-injecting wrapper fails chosen calls in tests.
//
// Paths are relative to the object's own current directory unless absolute. Each component
// is looked up exactly first, then without regard to the case of A-Z (the first match in byte
// order wins); components that do not exist are used as spelled. Links are never followed by
// walks or deletes: a link is listed and deleted as a file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {

enum class EntryKind { kNone, kFile, kFolder, kLink, kOther };

struct EntryInfo {
  EntryKind kind = EntryKind::kNone;
  uint64_t size = 0;  // bytes for a file or link; what the system reports for a folder
};

struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::kFile;
  uint64_t size = 0;
  bool IsFolder() const { return kind == EntryKind::kFolder; }
};

/// The system's words for an error code (an errno value), e.g. "No space left on device".
std::string ErrorText(int code);

/// The file operations that the rest of Kovra may use, named after what they do.
enum class FsOp {
  kStat,
  kChangeDir,
  kList,
  kCopyFile,
  kMoveFile,
  kDeleteFile,
  kMakeDir,
  kRemoveDir,
  kReadFile,
  kWriteFile,
  kAppendFile,
  kOpenOutput,
  kPrepareFile,
  kCommitFile,
  kCount
};

/// A file opened for writing; bytes are buffered and reach the disk at Flush or Close.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  /// Buffers the bytes; returns false once a write has failed.
  virtual bool Write(std::string_view bytes) = 0;
  virtual bool Flush() = 0;
  virtual bool Close() = 0;
  /// Writes the text followed by CR LF.
  bool WriteLine(std::string_view line) { return Write(line) && Write("\r\n"); }
};

/// A file's new content, written beside it and already on the disk, waiting to take the file's
/// place in one rename. Dropped uncommitted, it is removed.
class PreparedFile {
 public:
  virtual ~PreparedFile() = default;
  /// Renames the new content over the file. The rename is not waited for: after a power cut
  /// the file may hold its old content, never a part of the new one.
  virtual bool Commit() = 0;
};

/// The room on one disk.
struct DiskSpace {
  uint64_t device = 0;  // tells disks apart
  uint64_t free = 0;    // the bytes an unprivileged writer may still put on it
  uint64_t used = 0;    // the bytes its files and folders take
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// The current directory, absolute, without a trailing separator ("/" for the root).
  virtual std::string CurrentDir() const = 0;
  /// Makes the folder the current directory. Sets the pending error on failure.
  virtual bool ChangeDir(std::string_view path) = 0;
  /// The absolute path on disk that a path names, after the case-insensitive lookup.
  virtual std::string Resolve(std::string_view path) = 0;
  /// What is at the path (links are not followed).
  virtual EntryInfo Stat(std::string_view path) = 0;
  /// Every entry of a folder but "." and "..", dot-files included, in the order the disk
  /// gives. Sets the pending error when the folder cannot be read.
  virtual std::vector<DirEntry> List(std::string_view folder) = 0;
  /// Copies a file, keeping modification time and permission bits. With `replace` an existing
  /// target file is replaced; without it an existing target makes the copy fail. A source that
  /// is a link is not copied. A copy that fails leaves no partial file: a target it made is
  /// gone, a target it was to replace keeps its old content, a target it was not to replace
  /// is untouched whatever failed (the source, the disk).
  virtual bool CopyFile(std::string_view from, std::string_view to, bool replace = true) = 0;
  /// Renames a file or folder. Without `replace` it never replaces an existing target; with
  /// it a file takes the place of a file or link at the target in one step (a folder is never
  /// replaced, nor moved so). A file is copied and deleted when the target is on another file
  /// system; a folder then fails.
  virtual bool MoveFile(std::string_view from, std::string_view to, bool replace = false) = 0;
  /// Deletes a file or a link (never what a link points to).
  virtual bool DeleteFile(std::string_view path) = 0;
  /// Makes one folder (its parent must exist). Sets the pending error on failure.
  virtual bool MakeDir(std::string_view path) = 0;
  /// Removes an empty folder. Sets the pending error on failure.
  virtual bool RemoveDir(std::string_view path) = 0;
  /// The whole content of a file, or nothing (and the pending error) when it cannot be read.
  virtual std::optional<std::string> ReadFile(std::string_view path) = 0;
  /// Reads at most `count` bytes from the start of a file.
  virtual std::optional<std::string> ReadFileHead(std::string_view path, size_t count) = 0;
  /// Writes a whole file. With `atomic`, the bytes go to a temporary file in the same folder,
  /// are flushed, and the temporary file is renamed over the target: the old content stays
  /// until the new one is complete. Without it the file is truncated and written in place.
  virtual bool WriteFile(std::string_view path, std::string_view bytes, bool atomic) = 0;
  /// Writes the bytes to a temporary file beside the target and waits until they are on the
  /// disk, for a record that a long command writes when it ends: the wait comes before the
  /// command's thousands of changes queue up for the disk, not after. Nothing (and the pending
  /// error) when the file cannot be written.
  virtual std::unique_ptr<PreparedFile> PrepareFile(std::string_view path,
                                                    std::string_view bytes) = 0;
  /// Appends to a file, creating it when missing.
  virtual bool AppendFile(std::string_view path, std::string_view bytes) = 0;
  /// Opens a file for buffered writing (truncating it, or appending), or nothing on failure.
  virtual std::unique_ptr<OutputFile> OpenOutput(std::string_view path, bool append) = 0;
  /// The room on the disk holding the path, or nothing (and the pending error) when the
  /// system cannot tell.
  virtual std::optional<DiskSpace> SpaceOn(std::string_view path) = 0;
  /// True when entries can be made and removed in the folder (false on a read-only disk or
  /// without the permission). Sets the pending error when false.
  virtual bool CanWriteIn(std::string_view folder) = 0;

  /// Starts one command of many file operations (an activation, say); commands nest, and each
  /// ends with EndCommand (see FileCommand). Within a command a folder looked at once is
  /// trusted for the rest of it, so that its thousands of operations do not each look at their
  /// folder again: another program's change meanwhile may go unseen until the command ends
  /// (an operation that the disk refuses because of it still fails). Kovra's own changes are
  /// always seen.
  virtual void BeginCommand() {}
  virtual void EndCommand() {}

  /// Returns the code of the last recorded failure (an errno value) and clears it.
  int TakePendingError() {
    int code = pending_error_;
    pending_error_ = 0;
    return code;
  }
  void SetPendingError(int code) { pending_error_ = code; }

  // Compound operations, built on the primitives above.
  bool Exists(std::string_view path) { return Stat(path).kind != EntryKind::kNone; }
  /// True for a file or a link (anything but a folder).
  bool FileExists(std::string_view path);
  bool DirExists(std::string_view path) { return Stat(path).kind == EntryKind::kFolder; }
  /// Makes a folder and every missing parent. True when the folder exists afterwards.
  bool MakeDirs(std::string_view path);

 private:
  int pending_error_ = 0;
};

/// One command of file operations for as long as it lives (see FileSystem::BeginCommand).
class FileCommand {
 public:
  explicit FileCommand(FileSystem& fs) : fs_(fs) { fs_.BeginCommand(); }
  ~FileCommand() { fs_.EndCommand(); }
  FileCommand(const FileCommand&) = delete;
  FileCommand& operator=(const FileCommand&) = delete;

 private:
  FileSystem& fs_;
};

}  // namespace kovra
