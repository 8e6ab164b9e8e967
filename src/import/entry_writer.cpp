/*
 * Writes the entries a libarchive reader hands out below one root folder. Extract takes each entry
 * with its decoded name, refuses paths and links that would leave the root, makes folders, and
 * streams regular files through WriteFile, which writes a file being replaced to a side file
 * first. Links are made as copies of their target file; a link whose target has not been extracted
 * yet is kept in pending_links_, and FinishLinks must be called after the last entry to retry
 * those. ready_folders_ remembers, by case-folded key, the folder prefixes already seen to be real
 * folders, so each prefix is checked on disk once. Each call returns an EntryReport with its
 * outcome and detail.
 */
#include "import/entry_writer.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <optional>

#include "import/entry_name.h"
#include "platform/path.h"

namespace kovra {
namespace {

// The components a link points to: relative to `base` (the link's folder for a symbolic link,
// the target folder for a hard link). Nothing when it would leave the target folder.
std::optional<std::vector<std::string>> LinkTarget(std::vector<std::string> base,
                                                   std::string_view target) {
  // A target that starts with a separator is absolute and is refused.
  if (target.empty() || IsSeparator(target.front())) return std::nullopt;
  // A target like "C:x" names a drive and is refused.
  if (target.size() >= 2 && target[1] == ':') return std::nullopt;
  // "." parts are skipped and ".." drops the last base part. For a link at a/b/l (base a, b),
  // "../c" gives a/c, while "../../../x" runs out of base and is refused.
  for (std::string& part : SplitPath(target)) {
    if (part == ".") continue;
    if (part == "..") {
      if (base.empty()) return std::nullopt;
      base.pop_back();
      continue;
    }
    base.push_back(std::move(part));
  }
  // An empty result, as from "." or "x/..", would name the root folder itself.
  if (base.empty()) return std::nullopt;
  return base;
}

// Joins the first count parts with "/" for a report's detail text.
std::string Joined(const std::vector<std::string>& parts, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out;
}

// libarchive may have no error text to give, so a fixed text stands in for the null pointer.
std::string ReaderError(archive* reader) {
  const char* text = archive_error_string(reader);
  return text ? text : "unknown error";
}

}  // namespace

// Outcomes that leave nothing wrong: a link waiting for its file and an existing file kept at the
// caller's wish both count as fine.
bool EntryReport::ok() const {
  switch (outcome) {
    case EntryOutcome::kWritten:
    case EntryOutcome::kFolderMade:
    case EntryOutcome::kLinkCopied:
    case EntryOutcome::kLinkDeferred:
    case EntryOutcome::kTested:
    case EntryOutcome::kKept:
      return true;
    default:
      return false;
  }
}

// The text is the name, ": ", the words of the matching outcome, and the detail in brackets when
// set; for example a truncated "a.bin" gives "a.bin: not extracted, data incomplete (10 of 20
// bytes)".
std::string EntryReport::Describe() const {
  static constexpr std::pair<EntryOutcome, const char*> kTexts[] = {
      {EntryOutcome::kWritten, "extracted"},
      {EntryOutcome::kFolderMade, "folder made"},
      {EntryOutcome::kLinkCopied, "link made as a copy"},
      {EntryOutcome::kLinkDeferred, "link waits for its file"},
      {EntryOutcome::kTested, "tested"},
      {EntryOutcome::kKept, "existing file kept"},
      {EntryOutcome::kUnsafePath, "refused, the path leaves the target folder"},
      {EntryOutcome::kControlCharacter, "refused, the name holds a control character"},
      {EntryOutcome::kUnsafeLink, "refused, the link points outside the target folder"},
      {EntryOutcome::kEncrypted, "not extracted, encrypted and no password"},
      {EntryOutcome::kDamaged, "not extracted, damaged data"},
      {EntryOutcome::kTruncated, "not extracted, data incomplete"},
      {EntryOutcome::kCannotWrite, "not extracted, cannot write"},
      {EntryOutcome::kUnsupported, "not extracted, unsupported kind of entry"},
      {EntryOutcome::kLinkTargetMissing, "link not made, its file is missing"},
      {EntryOutcome::kCancelled, "not extracted, stopped"},
  };
  std::string text = name + ": ";
  for (const auto& [kind, what] : kTexts) {
    if (kind == outcome) text += what;
  }
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

EntryWriter::EntryWriter(FileSystem& fs, std::string root) : fs_(fs), root_(std::move(root)) {}

// Makes the root folder with any missing parents; the file system's pending error is taken because
// the result is given by the return value.
bool EntryWriter::MakeRoot() {
  bool made = fs_.MakeDirs(root_);
  fs_.TakePendingError();
  return made;
}

// Joins the first count parts onto the root one at a time.
std::string EntryWriter::PathOf(const std::vector<std::string>& parts, size_t count) const {
  std::string path = root_;
  for (size_t i = 0; i < count; ++i) path = JoinPath(path, parts[i]);
  return path;
}

// Walks the first count parts from the root, making each missing folder. A prefix that exists but
// is not a folder (a file or a link) gives kUnsafe, so no later write goes through it; a folder
// that is still missing after MakeDir gives kFailed. Only prefixes that ended as real folders
// enter ready_folders_.
EntryWriter::FolderState EntryWriter::EnsureFolders(const std::vector<std::string>& parts,
                                                    size_t count) {
  std::string key;
  for (size_t i = 0; i < count; ++i) {
    key += FoldCase(parts[i]);
    key += '/';
    if (ready_folders_.count(key)) continue;
    std::string path = PathOf(parts, i + 1);
    EntryKind kind = fs_.Stat(path).kind;
    if (kind == EntryKind::kNone) {
      fs_.MakeDir(path);
      fs_.TakePendingError();
      kind = fs_.Stat(path).kind;
      if (kind == EntryKind::kNone) return FolderState::kFailed;
    }
    if (kind != EntryKind::kFolder) return FolderState::kUnsafe;
    ready_folders_.insert(key);
  }
  return FolderState::kReady;
}

// Checks the folders on the way to a link's target (every part but the last) without making any:
// each must be a folder or not exist yet.
bool EntryWriter::PassesOnlyFolders(const std::vector<std::string>& parts) {
  std::string key;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    key += FoldCase(parts[i]);
    key += '/';
    if (ready_folders_.count(key)) continue;
    EntryKind kind = fs_.Stat(PathOf(parts, i + 1)).kind;
    if (kind != EntryKind::kFolder && kind != EntryKind::kNone) return false;
  }
  return true;
}

// Sorts one entry into folder, link, regular file or unsupported, and refuses unsafe names before
// anything touches the disk.
EntryReport EntryWriter::Extract(archive* reader, archive_entry* entry, const std::string& name,
                                 const WriteOptions& options) {
  EntryReport report;
  report.name = name;
  const char* hardlink = archive_entry_hardlink(entry);
  mode_t type = archive_entry_filetype(entry);
  // "./", which tar-like tools store for the folder they packed, is the target folder itself.
  if (type == AE_IFDIR && !hardlink && !name.empty() && NormalizeRelativePath(name).empty()) {
    report.outcome = EntryOutcome::kFolderMade;
    return report;
  }
  std::optional<std::vector<std::string>> split = SplitEntryPath(name);
  if (!split || split->empty()) {
    // A name that is refused or names nothing is told apart by whether any byte is below 0x20.
    bool control = std::any_of(name.begin(), name.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    report.outcome = control ? EntryOutcome::kControlCharacter : EntryOutcome::kUnsafePath;
    return report;
  }
  std::vector<std::string> parts = std::move(*split);
  // Spaces are replaced in every part, folders included, before any path or cache key is built, so
  // folders and files of one entry agree.
  if (options.spaces_to_underscores) {
    for (std::string& part : parts) {
      for (char& c : part) {
        if (c == ' ') c = '_';
      }
    }
  }

  if (type == AE_IFDIR && !hardlink) {
    report.outcome = EntryOutcome::kFolderMade;
    // Folder entries are only made on disk when folders are kept and this is not a test run;
    // either way they report kFolderMade.
    if (!options.keep_folders || options.test_only) return report;
    FolderState state = EnsureFolders(parts, parts.size());
    if (state == FolderState::kUnsafe) report.outcome = EntryOutcome::kUnsafePath;
    if (state == FolderState::kFailed) report.outcome = EntryOutcome::kCannotWrite;
    return report;
  }
  // Without folders only the file name is kept: "a/b/c.txt" becomes "c.txt".
  if (!options.keep_folders) parts.erase(parts.begin(), parts.end() - 1);

  // A hard link's target is taken from the root and a symbolic link's from the link's own folder;
  // after the flattening above that folder is the root too.
  if (hardlink || type == AE_IFLNK) {
    std::vector<std::string> base;
    std::string target_name;
    if (hardlink) {
      target_name = DecodeEntryName(hardlink);
    } else {
      const char* symlink = archive_entry_symlink(entry);
      target_name = DecodeEntryName(symlink ? symlink : "");
      base.assign(parts.begin(), parts.end() - 1);
    }
    report.detail = "-> " + target_name;
    std::optional<std::vector<std::string>> target = LinkTarget(base, target_name);
    if (!target) {
      report.outcome = EntryOutcome::kUnsafeLink;
      return report;
    }
    if (options.test_only) {
      report.outcome = EntryOutcome::kTested;
      return report;
    }
    // The first try may defer the link, which then waits in pending_links_ for FinishLinks.
    return MakeLink(std::move(report), PendingLink{name, parts, *target}, false, options);
  }
  // Devices, pipes and other kinds are not written.
  if (type != AE_IFREG) {
    report.outcome = EntryOutcome::kUnsupported;
    return report;
  }
  return WriteFile(reader, entry, std::move(report), parts, options);
}

EntryReport EntryWriter::WriteFile(archive* reader, archive_entry* entry, EntryReport report,
                                   const std::vector<std::string>& parts,
                                   const WriteOptions& options) {
  // The entry is refused before any file is opened, so an encrypted entry never leaves an empty
  // file behind.
  if (options.known_encrypted ||
      (archive_entry_is_data_encrypted(entry) && !options.have_password)) {
    report.outcome = EntryOutcome::kEncrypted;
    return report;
  }
  std::string path;
  std::string write_path;
  std::unique_ptr<OutputFile> out;
  bool replacing = false;
  if (!options.test_only) {
    FolderState state = EnsureFolders(parts, parts.size() - 1);
    if (state != FolderState::kReady) {
      report.outcome =
          state == FolderState::kUnsafe ? EntryOutcome::kUnsafePath : EntryOutcome::kCannotWrite;
      return report;
    }
    path = PathOf(parts);
    EntryKind kind = fs_.Stat(path).kind;
    if (kind == EntryKind::kFolder) {
      report.outcome = EntryOutcome::kCannotWrite;
      report.detail = "a folder of that name is there";
      return report;
    }
    replacing = kind != EntryKind::kNone;
    // Without a may_replace callback an existing file is always replaced.
    if (replacing && options.may_replace && !options.may_replace(report.name)) {
      report.outcome = EntryOutcome::kKept;
      return report;
    }
    // A file being replaced stays whole until the new one is complete.
    write_path =
        replacing ? PathOf(parts, parts.size() - 1) + "\\." + parts.back() + ".kovra-part" : path;
    out = fs_.OpenOutput(write_path, /*append=*/false);
    if (!out) {
      fs_.TakePendingError();
      report.outcome = EntryOutcome::kCannotWrite;
      return report;
    }
  }

  // In a test run out stays null: blocks are read and counted but nothing is written, so
  // truncation is still detected.
  bool write_failed = false;
  for (;;) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    int status = archive_read_data_block(reader, &block, &size, &offset);
    if (status == ARCHIVE_EOF) break;
    // A read error is put down to encryption when the entry is marked encrypted; fatal tells the
    // caller that the reader cannot continue.
    if (status != ARCHIVE_OK) {
      report.outcome = archive_entry_is_data_encrypted(entry) ? EntryOutcome::kEncrypted
                                                              : EntryOutcome::kDamaged;
      report.detail = ReaderError(reader);
      report.fatal = status == ARCHIVE_FATAL;
      break;
    }
    // Offsets must not be negative, go back below what was already written, or pass the entry's
    // declared size.
    if (offset < 0 || static_cast<uint64_t>(offset) < report.bytes ||
        (archive_entry_size_is_set(entry) && offset > archive_entry_size(entry))) {
      report.outcome = EntryOutcome::kDamaged;
      report.detail = "data out of order";
      break;
    }
    // A hole in a sparse file: zeros, a piece at a time.
    static const std::string kZeros(64 * 1024, '\0');
    // Fills the gap up to offset in pieces of at most 64 KiB; a gap of 150000 bytes gives 65536,
    // 65536 and 18928.
    while (static_cast<uint64_t>(offset) > report.bytes && !write_failed) {
      size_t piece = static_cast<size_t>(
          std::min<uint64_t>(kZeros.size(), static_cast<uint64_t>(offset) - report.bytes));
      if (out && !out->Write(std::string_view(kZeros).substr(0, piece))) write_failed = true;
      report.bytes += piece;
    }
    // on_data sees each block before it is written; when it returns false the block is not written
    // and the entry reports kCancelled.
    if (options.on_data && !options.on_data(block, size)) {
      report.outcome = EntryOutcome::kCancelled;
      break;
    }
    if (out && !out->Write(std::string_view(static_cast<const char*>(block), size))) {
      write_failed = true;
    }
    report.bytes += size;
    if (write_failed) break;
  }
  if (out && !out->Close()) write_failed = true;
  // A write failure replaces only a successful outcome, so a read error or cancellation keeps its
  // own, more precise outcome.
  if (report.outcome == EntryOutcome::kWritten && write_failed) {
    report.outcome = EntryOutcome::kCannotWrite;
  }
  // A declared size that the data did not reach means the archive stopped early; for 10 of 20
  // bytes the detail reads "10 of 20 bytes".
  if (report.outcome == EntryOutcome::kWritten && archive_entry_size_is_set(entry) &&
      report.bytes != static_cast<uint64_t>(archive_entry_size(entry))) {
    report.outcome = EntryOutcome::kTruncated;
    report.detail = std::to_string(report.bytes) + " of " +
                    std::to_string(archive_entry_size(entry)) + " bytes";
  }
  if (options.test_only) {
    if (report.outcome == EntryOutcome::kWritten) report.outcome = EntryOutcome::kTested;
    return report;
  }
  // On any failure the file being written is deleted: the side file when replacing, otherwise the
  // new file itself.
  if (report.outcome != EntryOutcome::kWritten) {
    fs_.DeleteFile(write_path);
    fs_.TakePendingError();
    return report;
  }
  // The old file is deleted and the finished side file moved into its place; when the move fails
  // the side file is removed and the entry reports kCannotWrite.
  if (replacing) {
    fs_.DeleteFile(path);
    if (!fs_.MoveFile(write_path, path)) {
      fs_.DeleteFile(write_path);
      report.outcome = EntryOutcome::kCannotWrite;
    }
    fs_.TakePendingError();
  }
  return report;
}

// Makes a link as a copy of its target file. When the target does not exist yet, final_try decides
// between deferring the link and reporting it missing.
EntryReport EntryWriter::MakeLink(EntryReport report, const PendingLink& link, bool final_try,
                                  const WriteOptions& options) {
  const std::vector<std::string>& target = link.target;
  if (!PassesOnlyFolders(target)) {
    report.outcome = EntryOutcome::kUnsafeLink;
    return report;
  }
  EntryKind kind = fs_.Stat(PathOf(target)).kind;
  if (kind == EntryKind::kNone) {
    if (final_try) {
      report.outcome = EntryOutcome::kLinkTargetMissing;
    } else {
      report.outcome = EntryOutcome::kLinkDeferred;
      pending_links_.push_back(link);
    }
    return report;
  }
  // A target that is itself a link on disk is refused; links made by this writer are copies, so
  // they count as files here.
  if (kind == EntryKind::kLink) {
    report.outcome = EntryOutcome::kUnsafeLink;
    return report;
  }
  if (kind != EntryKind::kFile) {
    report.outcome = EntryOutcome::kUnsupported;
    return report;
  }
  const std::vector<std::string>& parts = link.link;
  FolderState state = EnsureFolders(parts, parts.size() - 1);
  if (state != FolderState::kReady) {
    report.outcome =
        state == FolderState::kUnsafe ? EntryOutcome::kUnsafePath : EntryOutcome::kCannotWrite;
    return report;
  }
  std::string path = PathOf(parts);
  EntryKind existing = fs_.Stat(path).kind;
  if (existing == EntryKind::kFolder) {
    report.outcome = EntryOutcome::kCannotWrite;
    return report;
  }
  // As with files, an existing file at the link's place is kept only when the may_replace callback
  // says no.
  if (existing != EntryKind::kNone && options.may_replace && !options.may_replace(report.name)) {
    report.outcome = EntryOutcome::kKept;
    return report;
  }
  bool copied = fs_.CopyFile(PathOf(target), path, /*replace=*/true);
  fs_.TakePendingError();
  report.outcome = copied ? EntryOutcome::kLinkCopied : EntryOutcome::kCannotWrite;
  return report;
}

// Retries the deferred links in rounds. Each round takes the waiting list, and MakeLink puts back
// every link whose target is still missing; rounds go on while any link got a final outcome. If A
// points to B and B to a file extracted after both, a round may defer A while it copies B, and the
// next round then copies A.
std::vector<EntryReport> EntryWriter::FinishLinks(const WriteOptions& options) {
  std::vector<EntryReport> reports;
  // A link may point to another link that waits too: retry while any of them was made.
  bool progress = true;
  while (progress && !pending_links_.empty()) {
    progress = false;
    std::vector<PendingLink> waiting = std::move(pending_links_);
    pending_links_.clear();
    for (const PendingLink& link : waiting) {
      EntryReport report;
      report.name = link.name;
      // The detail shows the resolved target path joined with "/", not the text the archive
      // stored.
      report.detail = "-> " + Joined(link.target, link.target.size());
      report = MakeLink(std::move(report), link, false, options);
      if (report.outcome == EntryOutcome::kLinkDeferred) continue;
      progress = true;
      reports.push_back(std::move(report));
    }
  }
  // The links still waiting after a round without progress get their last try, which reports their
  // target as missing.
  for (const PendingLink& link : pending_links_) {
    EntryReport report;
    report.name = link.name;
    report.detail = "-> " + Joined(link.target, link.target.size());
    reports.push_back(MakeLink(std::move(report), link, true, options));
  }
  pending_links_.clear();
  return reports;
}

}  // namespace kovra
