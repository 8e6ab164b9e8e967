// Writes archive entries that libarchive reads into a target folder, through Kovra's file
// system. Shared by the zip driver and the rar module. It keeps every path under the target
// folder: entries with "..", absolute paths or drive letters are refused, nothing is written
// through a link on disk, and links in the archive are made as copies of the file they point
// to, only when that file lies inside the target folder. A file whose data fails (encrypted,
// damaged, truncated) leaves nothing behind, and an existing file it was to replace is kept.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/file_system.h"

struct archive;
struct archive_entry;

namespace kovra {

/// What became of one entry.
enum class EntryOutcome {
  kWritten,            // a file came out whole
  kFolderMade,         // a folder entry (made, or there already)
  kLinkCopied,         // a link, made as a copy of the file it points to
  kLinkDeferred,       // a link whose file comes later in the archive: made by FinishLinks
  kTested,             // test mode: the data read back whole, nothing written
  kKept,               // an existing file was kept: the replace question said no
  kUnsafePath,         // the path would leave the target folder, or passes through a link on disk
  kControlCharacter,   // the name holds a control character (a byte below 0x20)
  kUnsafeLink,         // the link points outside the target folder
  kEncrypted,          // encrypted data and no password that can decrypt it
  kDamaged,            // the data could not be read
  kTruncated,          // the data is shorter or longer than the entry declares
  kCannotWrite,        // the file or a folder on its path could not be made
  kUnsupported,        // a device, a pipe, a socket, a link to a folder
  kLinkTargetMissing,  // the file a link points to is not in the target folder
  kCancelled,          // the data observer asked to stop
};

struct EntryReport {
  EntryOutcome outcome = EntryOutcome::kWritten;
  /// The entry's name (UTF-8), as the archive gives it.
  std::string name;
  /// libarchive's reason for a failure, or what was refused.
  std::string detail;
  /// Bytes of data read for the entry.
  uint64_t bytes = 0;
  /// True when the reader cannot go on after this entry (libarchive gave up).
  bool fatal = false;

  /// True for the outcomes where the entry came out as asked (or was kept on request).
  bool ok() const;
  /// A short English text of the outcome and its detail, for the log.
  std::string Describe() const;
};

struct WriteOptions {
  /// Recreate the stored folders; without it every file lands directly in the target folder.
  bool keep_folders = true;
  /// Read the data and check it, write nothing.
  bool test_only = false;
  /// Blanks in names become underscores.
  bool spaces_to_underscores = false;
  /// A passphrase was given to the reader, so encrypted entries are tried.
  bool have_password = false;
  /// The caller knows the entry's data is encrypted (libarchive does not always say so).
  bool known_encrypted = false;
  /// Asked with the entry's name when a file of that name exists; false keeps the file.
  /// Without it existing files are replaced.
  std::function<bool(const std::string& name)> may_replace;
  /// Sees every block of data; false stops the entry (kCancelled).
  std::function<bool(const void* data, size_t size)> on_data;
};

class EntryWriter {
 public:
  /// `root` is the target folder as the file system takes it (absolute).
  EntryWriter(FileSystem& fs, std::string root);

  const std::string& root() const { return root_; }

  /// Makes the target folder with its parents. False when it cannot be made.
  bool MakeRoot();

  /// Extracts the entry whose header `reader` has just read. `name` is the entry's decoded
  /// UTF-8 name (DecodeEntryName). Reads data only for regular files.
  EntryReport Extract(archive* reader, archive_entry* entry, const std::string& name,
                      const WriteOptions& options);

  /// Makes the links that waited for files later in the archive; one report for each.
  std::vector<EntryReport> FinishLinks(const WriteOptions& options);

 private:
  enum class FolderState { kReady, kUnsafe, kFailed };
  struct PendingLink {
    std::string name;
    std::vector<std::string> link;    // components of the link's own path
    std::vector<std::string> target;  // components of the file it points to
  };

  std::string PathOf(const std::vector<std::string>& parts, size_t count) const;
  std::string PathOf(const std::vector<std::string>& parts) const {
    return PathOf(parts, parts.size());
  }
  /// Makes the first `count` components as folders; refuses to pass through a link or file.
  FolderState EnsureFolders(const std::vector<std::string>& parts, size_t count);
  /// True when no existing component before the last one is anything but a folder.
  bool PassesOnlyFolders(const std::vector<std::string>& parts);
  EntryReport WriteFile(archive* reader, archive_entry* entry, EntryReport report,
                        const std::vector<std::string>& parts, const WriteOptions& options);
  EntryReport MakeLink(EntryReport report, const PendingLink& link, bool final_try,
                       const WriteOptions& options);

  FileSystem& fs_;
  std::string root_;
  /// Folded relative paths of folders known to be real folders under the root.
  std::unordered_set<std::string> ready_folders_;
  std::vector<PendingLink> pending_links_;
};

}  // namespace kovra
