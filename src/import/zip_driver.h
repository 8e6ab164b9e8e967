// Kovra's zip driver: libarchive reads the zip archive, Kovra's file system writes the entries.
// It is driven like a single-call unzip library: an options record whose fields have fixed
// roles, and a record of six handlers that the driver calls while it lists or extracts. The
// same driver reads 7z archives, with the same rules.
//
// Only the reader of the one format asked for is enabled: with every format on, libarchive 3.6
// may read an archive as some other format it happens to contain.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "import/entry_writer.h"
#include "platform/file_system.h"

namespace kovra {

/// The options record: fifteen flags (0 or 1) by position, then the archive and the target.
/// The driver acts on 2, 4, 6, 7, 10, 11 and 15; 3 adds nothing to the replace handler; the
/// other flags must stay 0 (the driver refuses the call otherwise).
struct ZipOptions {
  int extract_only_newer = 0;     // 1  (not supported)
  int spaces_to_underscores = 0;  // 2
  int prompt_to_overwrite = 0;    // 3  (the replace handler is asked either way)
  int quiet = 0;                  // 4  0: the print handler gets every text; more: none
  int to_stdout = 0;              // 5  (not supported)
  int test_only = 0;              // 6  read and check the data, write nothing
  int verbose_listing = 0;        // 7  list the entries (handler 5), extract nothing
  int freshen_update = 0;         // 8  (not supported)
  int show_comment = 0;           // 9  (not supported)
  int recreate_folders = 0;       // 10 keep the stored folders; 0 puts every file in the target
  int overwrite_all = 0;          // 11 replace existing files without asking
  int translate_line_ends = 0;    // 12 (not supported)
  int archive_info = 0;           // 13 (not supported)
  int case_insensitive = 0;       // 14 (not supported)
  int restore_rights = 0;         // 15 accepted; Linux files keep the default permission bits
  std::string archive;            // 16 archive path, as the file system takes it
  std::string target;             // 17 folder to extract into
};

/// What the listing pass tells about each entry (handler 5). libarchive does not give the
/// compressed size, the method or the CRC of a zip entry, so they are not passed on.
struct ZipListing {
  uint64_t uncompressed_size = 0;
  std::string name;   // UTF-8
  int64_t mtime = 0;  // seconds since 1970
  bool folder = false;
  bool encrypted = false;
};

/// The six handlers, in their fixed order. Any may be empty.
struct ZipHandlers {
  /// 1: a text for the user (what is being extracted); returns the length it was given.
  std::function<int(const char* text, unsigned long length)> print;
  /// 2: called once when an extraction pass has ended.
  std::function<void()> sound;
  /// 3: a file of the entry's name exists; 1 replaces it, 0 keeps it. Without this handler
  /// (and without option 11) existing files are kept.
  std::function<int(const char* name)> replace;
  /// 4: an entry is encrypted: the handler may put a zero-ended password into the buffer.
  /// Its answer is not examined; an empty buffer leaves the entry unextracted.
  std::function<int(char* buffer, int size, const char* prompt, const char* name)> password;
  /// 5: one entry of the listing pass.
  std::function<void(const ZipListing& entry)> listing;
  /// 6: the extraction pass is done with an entry (extracted or not); `size` is its declared
  /// uncompressed size. Any answer but 0 stops the pass.
  std::function<int(const char* name, uint64_t size)> member_finished;
};

enum class ZipStatus {
  kOk,          // every entry came out
  kSomeFailed,  // the pass went through; `problems` lists the entries that did not
  kDamaged,     // libarchive gave up part-way; `error` says why
  kCannotOpen,  // not a zip archive libarchive can read
  kBadOptions,  // an unsupported option was set
  kCannotMakeTarget,
  kStopped,  // handler 6 asked to stop
};

struct ZipOutcome {
  ZipStatus status = ZipStatus::kOk;
  std::string error;
  /// Entry headers read.
  int entries = 0;
  /// Files (and links made as copies) that came out, or were kept on the replace answer.
  int files = 0;
  /// Entries that did not come out as asked (refused, encrypted, damaged, unwritable).
  std::vector<EntryReport> problems;
};

/// The archive formats the driver reads.
enum class ArchiveFormat { kZip, kSevenZip };

/// Runs one listing pass (option 7) or one extraction pass over the whole archive.
ZipOutcome Wiz_SingleEntryUnzip(FileSystem& fs, const ZipOptions& options,
                                const ZipHandlers& handlers,
                                ArchiveFormat format = ArchiveFormat::kZip);

}  // namespace kovra
