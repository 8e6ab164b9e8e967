/*
 * Runs one libarchive pass over a zip or 7z archive, either passing each entry to the listing
 * handler or handing it to an EntryWriter that writes through the file system. The options are
 * checked first, then a reader is set up with only the requested format and a passphrase callback.
 * The target folder is made lazily, just before the first entry that is extracted, so a refused
 * call or a failed open leaves nothing on disk. Per-entry problems are collected, links the writer
 * deferred are finished after the loop, and leftover problems turn kOk into kSomeFailed.
 */
#include "import/zip_driver.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "import/entry_name.h"

namespace kovra {
namespace {

// Read block size handed to libarchive: 1 MiB.
constexpr size_t kReadBlock = 1 << 20;

struct ReaderDeleter {
  // Lets unique_ptr free the reader on every return path, including the early ones after a failed
  // open.
  void operator()(archive* reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<archive, ReaderDeleter>;

// The password for the entry being read, handed to libarchive once when it asks.
struct Passphrase {
  std::string pending;
  // Set after the first hand-out, so a wrong password is never offered a second time for the same
  // entry.
  bool offered = false;
};

const char* OfferPassphrase(archive*, void* data) {
  auto* passphrase = static_cast<Passphrase*>(data);
  // Gives nullptr when no password was entered or the password has already been given.
  if (passphrase->offered || passphrase->pending.empty()) return nullptr;
  passphrase->offered = true;
  return passphrase->pending.c_str();
}

bool SupportedOptions(const ZipOptions& o) {
  // Any flag the driver does not act on makes it refuse the call; flags 3 and 15 are not checked.
  return o.extract_only_newer == 0 && o.to_stdout == 0 && o.freshen_update == 0 &&
         o.show_comment == 0 && o.translate_line_ends == 0 && o.archive_info == 0 &&
         o.case_insensitive == 0;
}

void Print(const ZipOptions& options, const ZipHandlers& handlers, const std::string& text) {
  // Any quiet value other than 0 silences all printing, and an empty handler is skipped.
  if (options.quiet == 0 && handlers.print) handlers.print(text.c_str(), text.size());
}

// A file is in place for the entry (a folder or a link still waiting does not count).
bool CameOut(const EntryReport& report) {
  return report.ok() && report.outcome != EntryOutcome::kFolderMade &&
         report.outcome != EntryOutcome::kLinkDeferred;
}

}  // namespace

ZipOutcome Wiz_SingleEntryUnzip(FileSystem& fs, const ZipOptions& options,
                                const ZipHandlers& handlers, ArchiveFormat format) {
  ZipOutcome outcome;
  // Checked before the reader and the target are touched, so a refused call leaves nothing behind.
  if (!SupportedOptions(options)) {
    outcome.status = ZipStatus::kBadOptions;
    outcome.error = "unsupported option";
    return outcome;
  }
  Utf8LocaleScope utf8;
  Reader reader(archive_read_new());
  if (format == ArchiveFormat::kSevenZip) {
    archive_read_support_format_7zip(reader.get());
  } else {
    archive_read_support_format_zip(reader.get());
  }
  Passphrase passphrase;
  archive_read_set_passphrase_callback(reader.get(), &passphrase, &OfferPassphrase);
  std::string path = fs.Resolve(options.archive);
  if (archive_read_open_filename(reader.get(), path.c_str(), kReadBlock) != ARCHIVE_OK) {
    outcome.status = ZipStatus::kCannotOpen;
    // A null error string becomes an empty one.
    outcome.error = archive_error_string(reader.get()) ? archive_error_string(reader.get()) : "";
    return outcome;
  }

  const bool listing = options.verbose_listing != 0;
  const bool test_only = options.test_only != 0;
  EntryWriter writer(fs, options.target);
  // Listing and testing never make the target, so they start as if it had already been made.
  bool root_made = listing || test_only;  // the target is made once an entry can be read

  WriteOptions write;
  write.keep_folders = options.recreate_folders != 0;
  write.test_only = test_only;
  write.spaces_to_underscores = options.spaces_to_underscores != 0;
  // With option 11 set, may_replace is left unset; otherwise the answer is yes only when a replace
  // handler exists and returns 1.
  if (!options.overwrite_all) {
    write.may_replace = [&handlers](const std::string& name) {
      return handlers.replace && handlers.replace(name.c_str()) == 1;
    };
  }

  for (;;) {
    archive_entry* entry = nullptr;
    int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    // ARCHIVE_FATAL and ARCHIVE_RETRY end the pass as damaged; ARCHIVE_WARN and ARCHIVE_FAILED
    // fall through, so the entry is still counted.
    if (status == ARCHIVE_FATAL || status == ARCHIVE_RETRY) {
      outcome.status = ZipStatus::kDamaged;
      const char* text = archive_error_string(reader.get());
      outcome.error = text ? text : "the archive cannot be read further";
      break;
    }
    ++outcome.entries;
    if (!root_made) {
      if (!writer.MakeRoot()) {
        outcome.status = ZipStatus::kCannotMakeTarget;
        outcome.error = "cannot make the folder " + options.target;
        return outcome;
      }
      root_made = true;
    }
    const char* raw = archive_entry_pathname(entry);
    std::string name = DecodeEntryName(raw ? raw : "");
    bool folder = archive_entry_filetype(entry) == AE_IFDIR;
    // A missing or negative size is reported as 0.
    uint64_t size = archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0
                        ? static_cast<uint64_t>(archive_entry_size(entry))
                        : 0;
    if (listing) {
      if (handlers.listing) {
        handlers.listing(ZipListing{size, name, archive_entry_mtime(entry), folder,
                                    archive_entry_is_data_encrypted(entry) != 0});
      }
      // Listing skips member_finished and the damage check below.
      continue;
    }
    // A failed header makes only this entry a kDamaged problem; the pass goes on to the next
    // header.
    if (status == ARCHIVE_FAILED) {
      const char* text = archive_error_string(reader.get());
      outcome.problems.push_back(
          EntryReport{EntryOutcome::kDamaged, name, text ? text : "unreadable header", 0, false});
    } else {
      // Reset for each entry, so one entry's password is never offered for the next.
      passphrase = Passphrase{};
      if (archive_entry_is_data_encrypted(entry) && handlers.password) {
        char buffer[256] = {};
        handlers.password(buffer, sizeof buffer, "Enter password for: ", name.c_str());
        // Ends the string even if the handler filled the whole buffer.
        buffer[sizeof buffer - 1] = '\0';
        passphrase.pending = buffer;
      }
      write.have_password = !passphrase.pending.empty();
      const char* verb = folder ? "   creating: " : test_only ? "    testing: " : "  inflating: ";
      Print(options, handlers, verb + name);
      EntryReport report = writer.Extract(reader.get(), entry, name, write);
      if (!report.ok()) outcome.problems.push_back(report);
      if (CameOut(report)) ++outcome.files;
      // A fatal report still lets member_finished hear about this entry before the pass stops.
      if (report.fatal) {
        outcome.status = ZipStatus::kDamaged;
        outcome.error = report.detail;
      }
    }
    // A non-zero answer replaces even a kDamaged status with kStopped.
    if (handlers.member_finished && handlers.member_finished(name.c_str(), size) != 0) {
      outcome.status = ZipStatus::kStopped;
      break;
    }
    if (outcome.status == ZipStatus::kDamaged) break;
  }
  // Deferred links are finished even after a stop or damage, and the sound handler runs once per
  // extraction pass.
  if (!listing) {
    for (EntryReport& report : writer.FinishLinks(write)) {
      if (CameOut(report)) ++outcome.files;
      if (!report.ok()) outcome.problems.push_back(std::move(report));
    }
    if (handlers.sound) handlers.sound();
  }
  // Only a clean pass is downgraded; kDamaged and kStopped keep their status while problems are
  // listed.
  if (outcome.status == ZipStatus::kOk && !outcome.problems.empty()) {
    outcome.status = ZipStatus::kSomeFailed;
  }
  return outcome;
}

}  // namespace kovra
