// unrar.so: Kovra's rar module. libarchive reads the archive (only its RAR 4 and RAR 5 readers
// are enabled, so that a rar archive holding a zip is not read as that zip), the entries are
// written through Kovra's file system by the shared EntryWriter, which keeps every path under
// the target folder. A walk over the block headers (rar_scan.h) adds what libarchive does not
// tell: packed sizes, encrypted entries, solid RAR 4 archives.
//
// The module stands in for a separately shipped library: it has its own file system object on
// the real disk and reads the archive's headers itself with pread. Every exported function
// catches everything; no exception leaves the module.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "import/entry_name.h"
#include "import/entry_writer.h"
#include "import/rar_api.h"
#include "import/rar_scan.h"
#include "platform/posix_file_system.h"

// Exported names get C linkage and default visibility, so the program's dlsym finds them under
// their plain names.
#define KOVRA_RAR_EXPORT extern "C" __attribute__((visibility("default")))

namespace kovra::rar {
namespace {

// Block size handed to archive_read_open_filename: 1 << 20 = 1,048,576 bytes.
constexpr size_t kReadBlock = 1 << 20;

// What ReadNext learned about the current entry, from libarchive and the header walk together.
// FillHeader and the size fields of both header records are copied from it.
struct EntryInfo {
  std::string name;
  unsigned flags = 0;
  uint64_t packed = 0;
  uint64_t unpacked = 0;
  int64_t mtime = 0;
  unsigned mode = 0;
};

// State behind the opaque pointer every exported function takes: the reader, the header walk, the
// position in it, the entry read but not yet processed, the handlers and one EntryWriter per
// target folder. RAROpenArchive(Ex) creates it and RARCloseArchive deletes it.
struct Handle {
  std::string path;
  archive* reader = nullptr;
  std::optional<RarScan> scan;
  // The libarchive entry at this position is paired with scan->entries[index], so both must list
  // the entries in the same order.
  size_t index = 0;  // entries read so far
  archive_entry* current = nullptr;
  // True between a successful ReadNext and the next Process. A second Process on the same entry
  // gets the stored failure or kBadArchive.
  bool current_pending = false;
  EntryInfo info;
  bool info_encrypted = false;
  int failure = kSuccess;  // once libarchive has given up, every further read says so
  bool at_end = false;
  RarCallback callback = nullptr;
  intptr_t user = 0;
  RarProcessDataProc data_proc = nullptr;
  RarChangeVolProc volume_proc = nullptr;
  std::string password;  // kept; libarchive cannot decrypt rar data
  PosixFileSystem fs{"/"};
  // Keyed by the folder the writer was made for ("/" when testing), so entries extracted into one
  // folder share a writer. RARCloseArchive finishes the deferred links of each writer.
  std::map<std::string, std::unique_ptr<EntryWriter>> writers;  // by target folder

  ~Handle() {
    if (reader) archive_read_free(reader);
  }
};

// Runs the header walk with a reader that fills each request by pread, looping because pread may
// return fewer bytes than asked. An error or the end of file stops the loop, and the shorter
// string is returned, so the walk sees a cut file as short reads.
std::optional<RarScan> ScanFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<RarScan> scan = ScanRarHeaders([fd](uint64_t offset, size_t count) {
    std::string bytes(count, '\0');
    size_t done = 0;
    while (done < count) {
      ssize_t n = ::pread(fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
  });
  ::close(fd);
  return scan;
}

// Copies a UTF-8 name into a fixed field, cut before a character that would not fit.
void CopyName(char* field, size_t size, const std::string& name) {
  // Keeps at most size - 1 bytes to leave room for the terminating zero. Example: size 260 gives a
  // limit of 259; if byte 259 of the name is a continuation byte (10xxxxxx), length steps back to
  // the lead byte at 258, so that whole character is dropped and 258 bytes are copied.
  size_t length = std::min(name.size(), size - 1);
  while (length > 0 && length < name.size() &&
         (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
    --length;
  }
  std::memcpy(field, name.data(), length);
  field[length] = '\0';
}

// Shared by both open functions. Builds a Handle whose reader accepts only the rar formats, opens
// the file, then walks its headers. Flags are written only when the caller passes them and the
// walk gave a result. On each early return the unique_ptr frees the half-made Handle.
Handle* Open(const char* path, unsigned& result, unsigned* flags) {
  result = kSuccess;
  if (!path) {
    result = kOpenError;
    return nullptr;
  }
  Utf8LocaleScope utf8;
  auto handle = std::make_unique<Handle>();
  handle->path = path;
  handle->reader = archive_read_new();
  if (!handle->reader) {
    result = kNoMemory;
    return nullptr;
  }
  archive_read_support_format_rar(handle->reader);
  archive_read_support_format_rar5(handle->reader);
  if (archive_read_open_filename(handle->reader, path, kReadBlock) != ARCHIVE_OK) {
    // Only the EILSEQ error number maps to kBadArchive (the zip case in the tests). Any other
    // error, such as a missing file, maps to kOpenError.
    result = archive_errno(handle->reader) == EILSEQ ? kBadArchive : kOpenError;
    return nullptr;
  }
  // A failed walk leaves scan empty. The archive is still read, but without packed sizes, the
  // walk's encryption marks or the completeness check.
  handle->scan = ScanFile(path);
  if (flags && handle->scan) {
    *flags = (handle->scan->volume ? kArchiveVolume : 0) |
             (handle->scan->solid ? kArchiveSolid : 0) |
             (handle->scan->encrypted_headers ? kArchiveEncryptedHeaders : 0) |
             (handle->scan->rar5 ? kArchiveRar5 : 0);
  }
  // Ownership passes to the caller as the opaque handle.
  return handle.release();
}

// The code for a reader that has given up on the archive.
int FailureCode(const Handle& h) {
  // The order of the checks matters: encrypted headers explain a failure first. Next, a solid RAR
  // 4 archive failing after at least one entry was read gives kSolidUnsupported. Everything else
  // is kBadData. Example: a solid RAR 4 failing at index 2 gives 32; the same failing at index 0
  // gives 12.
  if (h.scan && h.scan->encrypted_headers) return kMissingPassword;
  if (h.scan && !h.scan->rar5 && h.scan->solid && h.index > 0) return kSolidUnsupported;
  return kBadData;
}

int ReadNext(Handle& h) {
  // A stored failure is sticky: every later read returns it without touching libarchive again.
  if (h.failure != kSuccess) return h.failure;
  if (h.at_end) return kEndArchive;
  Utf8LocaleScope utf8;
  // Cleared before reading, so that a failed read leaves no entry for Process.
  h.current_pending = false;
  archive_entry* entry = nullptr;
  int status = archive_read_next_header(h.reader, &entry);
  if (status == ARCHIVE_EOF) {
    // libarchive reports the end of an archive cut between two entries as a plain end; the
    // walk over the headers knows that the end block (or, for RAR 4, a clean end) is missing.
    if (h.scan && !h.scan->complete && !h.scan->encrypted_headers) {
      h.failure = kBadData;
      return h.failure;
    }
    h.at_end = true;
    return kEndArchive;
  }
  // FATAL and RETRY both end reading for good; the code is kept in failure.
  if (status == ARCHIVE_FATAL || status == ARCHIVE_RETRY) {
    h.failure = FailureCode(h);
    return h.failure;
  }
  // A single failed header is reported but not stored, so the next call goes on to the following
  // header.
  if (status == ARCHIVE_FAILED) return kBadData;
  h.current = entry;
  h.current_pending = true;
  EntryInfo info;
  const char* raw = archive_entry_pathname(entry);
  info.name = DecodeEntryName(raw ? raw : "");
  // A size libarchive does not know, or reports as zero or less, becomes 0.
  info.unpacked = archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0
                      ? static_cast<uint64_t>(archive_entry_size(entry))
                      : 0;
  info.mtime = archive_entry_mtime(entry);
  info.mode = archive_entry_mode(entry);
  h.info_encrypted = archive_entry_is_data_encrypted(entry) != 0;
  // Pairs entries by position: the index-th libarchive entry takes its packed size, encryption and
  // solid and split marks from the index-th walked header. Entries beyond the walk's list keep a
  // packed size of 0.
  if (h.scan && h.index < h.scan->entries.size()) {
    const RarScanEntry& scanned = h.scan->entries[h.index];
    info.packed = scanned.packed_size;
    h.info_encrypted = h.info_encrypted || scanned.encrypted;
    if (scanned.solid) info.flags |= kFlagSolid;
    if (scanned.split_after) info.flags |= kFlagSplitAfter;
  }
  if (h.info_encrypted) info.flags |= kFlagEncrypted;
  if (archive_entry_filetype(entry) == AE_IFDIR) info.flags |= kFlagDirectory;
  // Both symbolic links and hard links carry kFlagLink.
  if (archive_entry_filetype(entry) == AE_IFLNK || archive_entry_hardlink(entry)) {
    info.flags |= kFlagLink;
  }
  h.info = std::move(info);
  ++h.index;
  return kSuccess;
}

// Maps the writer's outcome to a module result. Outcomes that finished or kept the entry give
// kSuccess. kCancelled, as after a handler answering -1, gives kUnknown.
int CodeOf(const EntryReport& report) {
  switch (report.outcome) {
    case EntryOutcome::kWritten:
    case EntryOutcome::kFolderMade:
    case EntryOutcome::kLinkCopied:
    case EntryOutcome::kLinkDeferred:
    case EntryOutcome::kTested:
    case EntryOutcome::kKept:
      return kSuccess;
    case EntryOutcome::kUnsafePath:
    case EntryOutcome::kControlCharacter:
      return kUnsafePath;
    case EntryOutcome::kUnsafeLink:
      return kUnsafeLink;
    case EntryOutcome::kEncrypted:
      return kMissingPassword;
    case EntryOutcome::kDamaged:
    case EntryOutcome::kTruncated:
      return kBadData;
    case EntryOutcome::kCannotWrite:
      return kCreateError;
    case EntryOutcome::kUnsupported:
      return kUnsupportedEntry;
    case EntryOutcome::kLinkTargetMissing:
      return kLinkTargetMissing;
    case EntryOutcome::kCancelled:
      return kUnknown;
  }
  // Reached only for a value outside the listed enumerators.
  return kUnknown;
}

// Handles the entry returned by the last successful read, at most once. The pending mark is
// cleared before the arguments are checked, so a refused call (an unknown operation, a dest_name,
// a missing or relative dest_path) still uses up the entry.
int Process(Handle& h, int operation, const char* dest_path, const char* dest_name) {
  // With no pending entry, as before the first read, this returns the stored failure or else
  // kBadArchive.
  if (!h.current_pending) return h.failure != kSuccess ? h.failure : kBadArchive;
  h.current_pending = false;
  if (operation == kSkip) return kSuccess;
  if (operation != kTest && operation != kExtract) return kUnknown;
  if (dest_name) return kUnknown;  // extraction under another name is not supported
  if (operation == kExtract && (!dest_path || dest_path[0] != '/')) return kCreateError;
  Utf8LocaleScope utf8;
  // Testing uses one writer keyed "/" and never calls MakeRoot for it.
  std::string root = operation == kExtract ? dest_path : "/";
  std::unique_ptr<EntryWriter>& writer = h.writers[root];
  if (!writer) {
    writer = std::make_unique<EntryWriter>(h.fs, root);
    // The target folder is made when its writer is first created. If that fails the writer is
    // erased, so a later call with the same folder tries again.
    if (operation == kExtract && !writer->MakeRoot()) {
      h.writers.erase(root);
      return kCreateError;
    }
  }
  WriteOptions options;
  options.test_only = operation == kTest;
  options.known_encrypted = h.info_encrypted;
  // The data hook is set only when a handler exists. It hands each block first to the process-data
  // procedure, then to the callback. An answer of -1 from either makes it return false, which
  // stops the entry.
  if (h.callback || h.data_proc) {
    options.on_data = [&h](const void* data, size_t size) {
      auto* bytes = static_cast<unsigned char*>(const_cast<void*>(data));
      if (h.data_proc && h.data_proc(bytes, static_cast<int>(size)) == -1) return false;
      if (h.callback && h.callback(kMsgProcessData, h.user, reinterpret_cast<intptr_t>(bytes),
                                   static_cast<intptr_t>(size)) == -1) {
        return false;
      }
      return true;
    };
  }
  EntryReport report = writer->Extract(h.reader, h.current, h.info.name, options);
  // A fatal report turns into a sticky failure, chosen by FailureCode as in ReadNext, so later
  // reads fail with the same code.
  if (report.fatal) h.failure = FailureCode(h);
  return CodeOf(report);
}

// Fills the fields both header records share; the callers set the sizes, whose widths differ.
// FileCRC is always 0, meaning not known.
template <typename Header>
void FillHeader(const Handle& h, Header& header) {
  CopyName(header.ArcName, sizeof header.ArcName, h.path);
  CopyName(header.FileName, sizeof header.FileName, h.info.name);
  header.Flags = h.info.flags;
  header.FileCRC = 0;
  header.FileTime = h.info.mtime;
  header.FileAttr = h.info.mode;
}

}  // namespace
}  // namespace kovra::rar

using namespace kovra::rar;

// Exceptions from Open become kNoMemory or kUnknown in OpenResult, with nullptr returned.
KOVRA_RAR_EXPORT void* RAROpenArchive(RarOpenData* data) {
  if (!data) return nullptr;
  try {
    return Open(data->ArcName, data->OpenResult, nullptr);
  } catch (const std::bad_alloc&) {
    data->OpenResult = kNoMemory;
  } catch (...) {
    data->OpenResult = kUnknown;
  }
  return nullptr;
}

KOVRA_RAR_EXPORT void* RAROpenArchiveEx(RarOpenDataEx* data) {
  if (!data) return nullptr;
  try {
    // Zeroed first, so a failed open or a failed header walk reports no archive bits.
    data->Flags = 0;
    return Open(data->ArcName, data->OpenResult, &data->Flags);
  } catch (const std::bad_alloc&) {
    data->OpenResult = kNoMemory;
  } catch (...) {
    data->OpenResult = kUnknown;
  }
  return nullptr;
}

// Finishes the deferred links of every writer with default options, swallowing any exception. It
// then frees the handle and its reader, and returns kSuccess for any non-null handle.
KOVRA_RAR_EXPORT int RARCloseArchive(void* handle) {
  if (!handle) return kCloseError;
  auto* h = static_cast<Handle*>(handle);
  try {
    // Links whose files came later: made now, from what did come out.
    for (auto& [root, writer] : h->writers) writer->FinishLinks(kovra::WriteOptions{});
  } catch (...) {
  }
  delete h;
  return kSuccess;
}

KOVRA_RAR_EXPORT int RARReadHeader(void* handle, RarHeader* header) {
  if (!handle || !header) return kUnknown;
  auto* h = static_cast<Handle*>(handle);
  try {
    // The record is cleared first, so it holds zeros after any result other than kSuccess.
    std::memset(header, 0, sizeof *header);
    int result = ReadNext(*h);
    if (result != kSuccess) return result;
    FillHeader(*h, *header);
    // The 64-bit sizes are split into low and high halves. Example: 5 GiB = 0x140000000 gives
    // PackSize 0x40000000 and PackSizeHigh 1.
    header->PackSize = static_cast<unsigned>(h->info.packed & 0xFFFFFFFFu);
    header->PackSizeHigh = static_cast<unsigned>(h->info.packed >> 32);
    header->UnpSize = static_cast<unsigned>(h->info.unpacked & 0xFFFFFFFFu);
    header->UnpSizeHigh = static_cast<unsigned>(h->info.unpacked >> 32);
    return kSuccess;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  } catch (...) {
    return kUnknown;
  }
}

KOVRA_RAR_EXPORT int RARReadHeaderEx(void* handle, RarHeaderEx* header) {
  if (!handle || !header) return kUnknown;
  auto* h = static_cast<Handle*>(handle);
  try {
    std::memset(header, 0, sizeof *header);
    int result = ReadNext(*h);
    if (result != kSuccess) return result;
    FillHeader(*h, *header);
    header->PackSize = h->info.packed;
    header->UnpSize = h->info.unpacked;
    return kSuccess;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  } catch (...) {
    return kUnknown;
  }
}

KOVRA_RAR_EXPORT int RARProcessFile(void* handle, int operation, const char* dest_path,
                                    const char* dest_name) {
  if (!handle) return kUnknown;
  try {
    return Process(*static_cast<Handle*>(handle), operation, dest_path, dest_name);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  } catch (...) {
    return kUnknown;
  }
}

// Stored on the handle; Process uses it for the entries that follow.
KOVRA_RAR_EXPORT void RARSetCallback(void* handle, RarCallback callback, intptr_t user) {
  if (!handle) return;
  auto* h = static_cast<Handle*>(handle);
  h->callback = callback;
  h->user = user;
}

KOVRA_RAR_EXPORT void RARSetChangeVolProc(void* handle, RarChangeVolProc proc) {
  if (handle) static_cast<Handle*>(handle)->volume_proc = proc;
}

KOVRA_RAR_EXPORT void RARSetProcessDataProc(void* handle, RarProcessDataProc proc) {
  if (handle) static_cast<Handle*>(handle)->data_proc = proc;
}

KOVRA_RAR_EXPORT void RARSetPassword(void* handle, const char* password) {
  if (!handle) return;
  try {
    static_cast<Handle*>(handle)->password = password ? password : "";
  } catch (...) {
  }
}

// Lets the program compare the module's interface version with kModuleVersion.
KOVRA_RAR_EXPORT int RARGetDllVersion() {
  return kModuleVersion;
}
