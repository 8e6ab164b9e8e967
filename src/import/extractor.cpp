/*
 * Unpacks a player's archive into a target folder and reports the result once. MyExtract reads the
 * first four bytes and passes RAR archives to ExtractRar and zip or 7z archives to ExtractZip.
 * ExtractRar drives the rar module through the function pointers in rar_, which LoadUnRarLib fills
 * and FreeUnRarLib releases. ExtractZip runs Wiz_SingleEntryUnzip twice, first to list sizes and
 * then to extract. Both keep extract_done_ and extract_total_ for the progress window and collect
 * problems into one ExtractFailure. Fail records it in last_failure_, notifies the log with the
 * text from ExtractFailureText, and finishes the window.
 */
#include "import/extractor.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "import/zip_driver.h"
#include "platform/names.h"
#include "platform/path.h"

namespace kovra {
namespace {

// Compared whole against the first four bytes of the archive in MyExtract.
const char kZipSignature[] = {'P', 'K', 3, 4};
const char kSevenZipSignature[] = {'7', 'z', '\xBC', '\xAF'};

// What a player can do with an archive Kovra cannot read.
constexpr char kOtherTool[] = " Unpack it with another tool and drop the folder on Kovra.";

// The rar module's notifications all get the answer 0: no password, no other volume.
int IgnoreNotification(unsigned, intptr_t, intptr_t, intptr_t) {
  return 0;
}

// Joins the module's two 32-bit halves of a size. For example, low 5 and high 1 give 4294967301.
uint64_t Combine(unsigned low, unsigned high) {
  return (static_cast<uint64_t>(high) << 32) | low;
}

}  // namespace

// Gives progress in thousandths. An unknown or empty total shows as complete, and out-of-range
// values are clamped. For example, 1 of 3 gives 333, and 1 of 2000 gives 0.5, which rounds
// half-even to 0, while 3 of 2000 gives 1.5, which rounds to 2.
int ExtractPosition(int64_t done, int64_t total) {
  if (total <= 0) return 1000;
  int position = RoundHalfEven(static_cast<double>(done) * 1000.0 / static_cast<double>(total));
  return std::clamp(position, 0, 1000);
}

// Adds without passing the largest int64 and treats a negative running total as 0. For example,
// with total at the maximum minus 10, adding 10 or more returns the maximum, and adding 9 returns
// the maximum minus 1.
int64_t AddBytes(int64_t total, uint64_t bytes) {
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  if (total < 0) total = 0;
  if (bytes >= static_cast<uint64_t>(kMost - total)) return kMost;
  return total + static_cast<int64_t>(bytes);
}

std::string ExtractFailureText(ExtractFailure failure, const std::string& archive,
                               const std::string& detail) {
  // The detail goes in parentheses for failed entries and after a colon for the target folder. The
  // other kinds ignore it, and an empty detail just ends the sentence.
  std::string text;
  switch (failure) {
    case ExtractFailure::kNone:
    case ExtractFailure::kDamaged:
      text = "Kovra could not unpack this archive: it is damaged or incomplete.";
      break;
    case ExtractFailure::kNothingCameOut:
      text = "This archive holds no files, so there is nothing to install.";
      break;
    case ExtractFailure::kEntriesFailed:
      text = "Kovra could not unpack all of this archive";
      text += detail.empty() ? "." : " (" + detail + ").";
      text += " The screen log lists every file that did not come out.";
      break;
    case ExtractFailure::kEncrypted:
      text = "This archive is protected by a password, which Kovra cannot unpack.";
      text += kOtherTool;
      break;
    case ExtractFailure::kVolume:
      text = "This archive is one part of a multi-part RAR archive, which Kovra cannot unpack.";
      text += kOtherTool;
      break;
    case ExtractFailure::kSolidRar4:
      text = "This archive is a solid RAR 4 archive, which Kovra cannot unpack.";
      text += kOtherTool;
      break;
    case ExtractFailure::kCannotMakeTarget:
      text = "Kovra could not make the folder to unpack this archive into";
      text += detail.empty() ? "." : ": " + detail + ".";
      break;
  }
  // "\r" separates the message from the archive path, as in the other notifications.
  return text + "\r" + archive;
}

Extractor::Extractor(Context& context, ProgressWindow& window)
    : context_(context), window_(window) {}

void Extractor::ShowPosition() {
  window_.SetPosition(ExtractPosition(extract_done_, extract_total_));
}

// Only for unexpected problems: it leaves last_failure_ as it is, so callers that know the kind
// set it first.
int Extractor::Fail(const std::string& archive) {
  context_.log.Notify(static_cast<unsigned>(NotifyKind::kError),
                      "Exception on extracting file:\r" + archive);
  window_.Finish();
  return kExtractFailed;
}

int Extractor::Fail(const std::string& archive, ExtractFailure failure, const std::string& detail) {
  last_failure_ = failure;
  context_.log.Notify(static_cast<unsigned>(NotifyKind::kError),
                      ExtractFailureText(failure, archive, detail));
  window_.Finish();
  return kExtractFailed;
}

int Extractor::MyExtract(const std::string& archive, const std::string& target) {
  Log& log = context_.log;
  FileSystem& fs = context_.fs;
  log.LogCall("MyExtract: " + archive + " to " + target);
  // Reset so a failure left by an earlier archive is not reported for this one.
  last_failure_ = ExtractFailure::kNone;
  try {
    std::optional<std::string> head = fs.ReadFileHead(archive, 4);
    if (!head) {
      // The read error is taken off the file system here and replaced by the notification. The
      // window was not begun, so there is nothing to finish.
      fs.TakePendingError();
      log.Notify(static_cast<unsigned>(NotifyKind::kError),
                 "Can't open file for extracting!\r" + archive);
      return kExtractFailed;
    }
    // The packed size is the progress total for RAR. ExtractZip replaces it with the sum of
    // unpacked sizes.
    extract_total_ = AddBytes(0, fs.Stat(archive).size);
    extract_done_ = 0;
    // The head is cut at its first zero byte. None of the three signatures holds one, so a head
    // shorter than four bytes simply matches nothing.
    std::string signature = head->substr(0, head->find('\0'));
    if (signature == "Rar!") return ExtractRar(archive, target);
    if (signature == std::string(kZipSignature, 4)) return ExtractZip(archive, target, false);
    if (signature == std::string(kSevenZipSignature, 4)) return ExtractZip(archive, target, true);
    log.Notify(static_cast<unsigned>(NotifyKind::kError),
               "Can't extract file - unknown format.\r" + archive);
    window_.Finish();
    return kExtractFailed;
  } catch (...) {
    last_failure_ = ExtractFailure::kDamaged;
    return Fail(archive);
  }
}

int Extractor::ExtractRar(const std::string& archive, const std::string& target) {
  Log& log = context_.log;
  FileSystem& fs = context_.fs;
  window_.Begin("Extracting: " + archive, "");
  // With any function missing (the module not loaded), nothing is attempted.
  if (!rar_.RAROpenArchive || !rar_.RARSetCallback || !rar_.RARReadHeader || !rar_.RARProcessFile ||
      !rar_.RARCloseArchive) {
    return Fail(archive);
  }
  // The module works on the real disk: hand it absolute paths, spelled as they are found.
  // It makes the target folder when it writes the first entry.
  std::string archive_path = NativePath(fs.Resolve(archive));
  std::string target_path = NativePath(fs.Resolve(target));
  rar::RarOpenData open;
  open.ArcName = archive_path.c_str();
  open.OpenMode = rar::kOpenExtract;
  open.OpenResult = 0;
  void* handle = rar_.RAROpenArchive(&open);
  if (!handle || open.OpenResult != 0) {
    // A handle can come back together with an error result, and it still has to be closed.
    if (handle) rar_.RARCloseArchive(handle);
    return Fail(archive, ExtractFailure::kDamaged);
  }
  // The archive is closed however the loop ends, also when a window call throws.
  struct Closer {
    RarBinding& rar;
    void* handle;
    ~Closer() { rar.RARCloseArchive(handle); }
  } closer{rar_, handle};
  rar_.RARSetCallback(handle, &IgnoreNotification, 0);

  ExtractFailure failure = ExtractFailure::kNone;
  std::string first_failed;
  // Keeps the first non-empty entry name as the detail. std::max keeps whichever of the two kinds
  // compares higher in ExtractFailure's declared order, so a later lesser problem does not hide an
  // earlier greater one.
  auto note = [&](ExtractFailure what, const std::string& name) {
    if (first_failed.empty()) first_failed = name;
    failure = std::max(failure, what);
  };
  int files = 0;
  for (;;) {
    rar::RarHeader header{};
    int read = rar_.RARReadHeader(handle, &header);
    if (read == rar::kEndArchive) break;
    // A header that cannot be read ends the loop, since no entry after it can be located.
    if (read != rar::kSuccess) {
      if (read == rar::kBadData) {
        log.LogScreen("... Bad data");
        note(ExtractFailure::kDamaged, "");
      } else if (read == rar::kSolidUnsupported) {
        log.LogScreen(
            "... Solid RAR 4 archive: its entries after the first cannot be read "
            "and were not extracted.");
        note(ExtractFailure::kSolidRar4, "");
      } else if (read == rar::kMissingPassword) {
        log.LogScreen("... Encrypted archive: nothing can be extracted without its password.");
        note(ExtractFailure::kEncrypted, "");
      } else {
        log.LogScreen("... Something did go wrong on extracting.");
        note(ExtractFailure::kDamaged, "");
      }
      break;
    }
    std::string name(header.FileName);
    // The module writes the entry itself into target_path and returns a code for that entry alone.
    int result = rar_.RARProcessFile(handle, rar::kExtract, target_path.c_str(), nullptr);
    bool stop = false;
    switch (result) {
      case rar::kSuccess:
        // Folders are not counted, so an archive holding only folders ends as kNothingCameOut.
        if (!(header.Flags & rar::kFlagDirectory)) ++files;
        break;
      case rar::kMissingPassword:
        log.LogScreen("... Not extracted, encrypted (no password): " + name);
        note(ExtractFailure::kEncrypted, name);
        break;
      case rar::kUnsafePath:
        log.LogScreen("... Refused, the path leaves the target folder: " + name);
        note(ExtractFailure::kEntriesFailed, name);
        break;
      case rar::kUnsafeLink:
        log.LogScreen("... Refused, the link points outside the target folder: " + name);
        note(ExtractFailure::kEntriesFailed, name);
        break;
      case rar::kUnsupportedEntry:
        log.LogScreen("... Not extracted, unsupported kind of entry: " + name);
        note(ExtractFailure::kEntriesFailed, name);
        break;
      case rar::kLinkTargetMissing:
        log.LogScreen("... Link not made, its file is missing: " + name);
        note(ExtractFailure::kEntriesFailed, name);
        break;
      case rar::kCreateError:
      case rar::kWriteError:
        log.LogScreen("... Not extracted, cannot write: " + name);
        note(ExtractFailure::kEntriesFailed, name);
        break;
      case rar::kBadData:
        log.LogScreen("... Not extracted, damaged or incomplete data: " + name);
        log.LogScreen("... Bad data");
        // Data that goes on in the next volume cannot be read from this one.
        note(header.Flags & rar::kFlagSplitAfter ? ExtractFailure::kVolume
                                                 : ExtractFailure::kDamaged,
             name);
        // Unreadable data leaves the stream unusable for the entries after it, so the loop stops
        // here, unlike the refused entries, which let it go on.
        stop = true;
        break;
      default:
        log.LogScreen("... Not extracted: " + name);
        log.LogScreen("... Something did go wrong on extracting.");
        note(ExtractFailure::kDamaged, name);
        stop = true;
        break;
    }
    if (stop) break;
    window_.SetLabel(name);
    // Packed bytes are counted for every entry that did not stop the loop, including refused ones,
    // so progress still moves toward the archive's size.
    extract_done_ = AddBytes(extract_done_, Combine(header.PackSize, header.PackSizeHigh));
    ShowPosition();
    // Lets the window repaint and respond between entries.
    context_.pump.ProcessEvents();
  }
  if (failure == ExtractFailure::kNone && files == 0) failure = ExtractFailure::kNothingCameOut;
  // first_failed is the detail, but the text uses it only for kEntriesFailed.
  if (failure != ExtractFailure::kNone) return Fail(archive, failure, first_failed);
  window_.Finish();
  return kExtractDone;
}

int Extractor::ExtractZip(const std::string& archive, const std::string& target, bool seven_zip) {
  Log& log = context_.log;
  window_.Begin("Extracting: " + archive, "");
  ArchiveFormat format = seven_zip ? ArchiveFormat::kSevenZip : ArchiveFormat::kZip;

  ZipOptions options;
  // The first pass only lists: the listing handler adds each entry's unpacked size to the total.
  options.verbose_listing = 1;
  options.recreate_folders = 0;
  options.restore_rights = 1;
  options.archive = archive;
  options.target = target;

  ZipHandlers handlers;
  handlers.print = [this](const char* text, unsigned long length) {
    window_.SetLabel(std::string(text, length));
    context_.pump.ProcessEvents();
    return static_cast<int>(length);
  };
  // The replace answer comes from the extractor's replace_answer_ member, the same for every
  // entry.
  handlers.replace = [this](const char*) { return replace_answer_; };
  // Every password request is answered with 1 and nothing is written into the buffer.
  handlers.password = [](char*, int, const char*, const char*) { return 1; };
  handlers.listing = [this](const ZipListing& entry) {
    extract_total_ = AddBytes(extract_total_, entry.uncompressed_size);
  };
  handlers.member_finished = [this](const char*, uint64_t size) {
    extract_done_ = AddBytes(extract_done_, size);
    ShowPosition();
    context_.pump.ProcessEvents();
    return 0;
  };

  // Zeroed so the listing pass sets the total from unpacked sizes, replacing the archive size
  // MyExtract put there.
  extract_total_ = 0;
  ZipOutcome listed = Wiz_SingleEntryUnzip(context_.fs, options, handlers, format);
  // Only an archive that cannot be opened ends the run after listing. Other listing statuses still
  // go on to extraction.
  if (listed.status == ZipStatus::kCannotOpen) return Fail(archive, ExtractFailure::kDamaged);

  options.verbose_listing = 0;
  options.recreate_folders = 1;
  // The second pass extracts with folders recreated. member_finished advances progress by each
  // finished entry's size.
  ZipOutcome extracted = Wiz_SingleEntryUnzip(context_.fs, options, handlers, format);
  for (const EntryReport& problem : extracted.problems) log.LogScreen("... " + problem.Describe());
  ExtractFailure failure = ExtractFailure::kNone;
  switch (extracted.status) {
    case ZipStatus::kOk:
      if (extracted.files == 0) failure = ExtractFailure::kNothingCameOut;
      break;
    case ZipStatus::kDamaged:
      log.LogScreen("... Bad data: " + extracted.error +
                    " (the entries after this point were not extracted)");
      failure = ExtractFailure::kDamaged;
      break;
    case ZipStatus::kCannotMakeTarget:
      return Fail(archive, ExtractFailure::kCannotMakeTarget, target);
    // Any other status means some entries failed while the rest came out.
    default:
      failure = ExtractFailure::kEntriesFailed;
      break;
  }
  if (failure == ExtractFailure::kNone) {
    window_.Finish();
    return kExtractDone;
  }
  // Encrypted entries have a reason of their own: another tool can unpack them.
  std::string first_failed;
  // An encrypted problem turns any failure into kEncrypted, even a damaged or empty result. The
  // first problem's description is used as the detail only when the kind stays kEntriesFailed.
  for (const EntryReport& problem : extracted.problems) {
    if (problem.outcome == EntryOutcome::kEncrypted) failure = ExtractFailure::kEncrypted;
    if (first_failed.empty()) first_failed = problem.Describe();
  }
  return Fail(archive, failure, failure == ExtractFailure::kEntriesFailed ? first_failed : "");
}

bool Extractor::LoadUnRarLib(const std::string& program_folder) {
  // The module is loaded from the program folder by its native absolute path. A failure is written
  // only to the log file, and the result is whether the module ended up loaded.
  std::string path = NativePath(context_.fs.Resolve(JoinPath(program_folder, kRarModuleName)));
  if (!rar_.Load(path)) context_.log.LogFile("Unexpected: " + rar_.error());
  return rar_.loaded();
}

void Extractor::FreeUnRarLib() {
  rar_.Free();
}

}  // namespace kovra
