#include "import/extractor.h"

#include <algorithm>
#include <exception>

#include "import/zip_driver.h"
#include "platform/names.h"
#include "platform/path.h"

namespace kovra {
namespace {

const char kZipSignature[] = {'P', 'K', 3, 4};

// The rar module's notifications all get the answer 0: no password, no other volume.
int IgnoreNotification(unsigned, intptr_t, intptr_t, intptr_t) {
  return 0;
}

uint64_t Combine(unsigned low, unsigned high) {
  return (static_cast<uint64_t>(high) << 32) | low;
}

}  // namespace

int ExtractPosition(int64_t done, int64_t total) {
  if (total <= 0) return 1000;
  int position = RoundHalfEven(static_cast<double>(done) * 1000.0 / static_cast<double>(total));
  return std::clamp(position, 0, 1000);
}

Extractor::Extractor(Context& context, ProgressWindow& window)
    : context_(context), window_(window) {}

void Extractor::ShowPosition() {
  window_.SetPosition(ExtractPosition(extract_done_, extract_total_));
}

int Extractor::Fail(const std::string& archive) {
  context_.log.Notify(static_cast<unsigned>(NotifyKind::kError),
                      "Exception on extracting file:\r" + archive);
  window_.Finish();
  return kExtractFailed;
}

int Extractor::MyExtract(const std::string& archive, const std::string& target) {
  Log& log = context_.log;
  FileSystem& fs = context_.fs;
  log.LogCall("MyExtract: " + archive + " to " + target);
  try {
    std::optional<std::string> head = fs.ReadFileHead(archive, 4);
    if (!head) {
      fs.TakePendingError();
      log.Notify(static_cast<unsigned>(NotifyKind::kError),
                 "Can't open file for extracting!\r" + archive);
      return kExtractFailed;
    }
    extract_total_ = static_cast<int64_t>(fs.Stat(archive).size);
    extract_done_ = 0;
    std::string signature = head->substr(0, head->find('\0'));
    if (signature == "Rar!") return ExtractRar(archive, target);
    if (signature == std::string(kZipSignature, 4)) return ExtractZip(archive, target);
    log.Notify(static_cast<unsigned>(NotifyKind::kError),
               "Can't extract file - unknown format.\r" + archive);
    window_.Finish();
    return kExtractFailed;
  } catch (...) {
    return Fail(archive);
  }
}

int Extractor::ExtractRar(const std::string& archive, const std::string& target) {
  Log& log = context_.log;
  FileSystem& fs = context_.fs;
  window_.Begin("Extracting: " + archive, "");
  if (!rar_.RAROpenArchive || !rar_.RARSetCallback || !rar_.RARReadHeader || !rar_.RARProcessFile ||
      !rar_.RARCloseArchive) {
    return Fail(archive);
  }
  // The module works on the real disk: hand it absolute paths, spelled as they are found.
  std::string archive_path = NativePath(fs.Resolve(archive));
  std::string target_path = NativePath(fs.Resolve(target));
  rar::RarOpenData open;
  open.ArcName = archive_path.c_str();
  open.OpenMode = rar::kOpenExtract;
  open.OpenResult = 0;
  void* handle = rar_.RAROpenArchive(&open);
  if (!handle || open.OpenResult != 0) {
    if (handle) rar_.RARCloseArchive(handle);
    return Fail(archive);
  }
  // The archive is closed however the loop ends, also when a window call throws.
  struct Closer {
    RarBinding& rar;
    void* handle;
    ~Closer() { rar.RARCloseArchive(handle); }
  } closer{rar_, handle};
  rar_.RARSetCallback(handle, &IgnoreNotification, 0);
  fs.MakeDirs(target);
  fs.TakePendingError();

  for (;;) {
    rar::RarHeader header{};
    int read = rar_.RARReadHeader(handle, &header);
    if (read == rar::kEndArchive) break;
    if (read != rar::kSuccess) {
      if (read == rar::kBadData) {
        log.LogScreen("... Bad data");
      } else if (read == rar::kSolidUnsupported) {
        log.LogScreen(
            "... Solid RAR 4 archive: its entries after the first cannot be read "
            "and were not extracted.");
      } else if (read == rar::kMissingPassword) {
        log.LogScreen("... Encrypted archive: nothing can be extracted without its password.");
      } else {
        log.LogScreen("... Something did go wrong on extracting.");
      }
      break;
    }
    std::string name(header.FileName);
    int result = rar_.RARProcessFile(handle, rar::kExtract, target_path.c_str(), nullptr);
    bool stop = false;
    switch (result) {
      case rar::kSuccess:
        break;
      case rar::kMissingPassword:
        log.LogScreen("... Not extracted, encrypted (no password): " + name);
        break;
      case rar::kUnsafePath:
        log.LogScreen("... Refused, the path leaves the target folder: " + name);
        break;
      case rar::kUnsafeLink:
        log.LogScreen("... Refused, the link points outside the target folder: " + name);
        break;
      case rar::kUnsupportedEntry:
        log.LogScreen("... Not extracted, unsupported kind of entry: " + name);
        break;
      case rar::kLinkTargetMissing:
        log.LogScreen("... Link not made, its file is missing: " + name);
        break;
      case rar::kCreateError:
      case rar::kWriteError:
        log.LogScreen("... Not extracted, cannot write: " + name);
        break;
      case rar::kBadData:
        log.LogScreen("... Not extracted, damaged or incomplete data: " + name);
        log.LogScreen("... Bad data");
        stop = true;
        break;
      default:
        log.LogScreen("... Not extracted: " + name);
        log.LogScreen("... Something did go wrong on extracting.");
        stop = true;
        break;
    }
    if (stop) break;
    window_.SetLabel(name);
    extract_done_ += static_cast<int64_t>(Combine(header.PackSize, header.PackSizeHigh));
    ShowPosition();
    context_.pump.ProcessEvents();
  }
  window_.Finish();
  return kExtractDone;
}

int Extractor::ExtractZip(const std::string& archive, const std::string& target) {
  Log& log = context_.log;
  window_.Begin("Extracting: " + archive, "");

  ZipOptions options;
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
  handlers.replace = [this](const char*) { return replace_answer_; };
  handlers.password = [](char*, int, const char*, const char*) { return 1; };
  handlers.listing = [this](const ZipListing& entry) {
    extract_total_ += static_cast<int64_t>(entry.uncompressed_size);
  };
  handlers.member_finished = [this](const char*, uint64_t size) {
    extract_done_ += static_cast<int64_t>(size);
    ShowPosition();
    context_.pump.ProcessEvents();
    return 0;
  };

  extract_total_ = 0;
  ZipOutcome listed = Wiz_SingleEntryUnzip(context_.fs, options, handlers);
  if (listed.status == ZipStatus::kCannotOpen) return Fail(archive);

  options.verbose_listing = 0;
  options.recreate_folders = 1;
  ZipOutcome extracted = Wiz_SingleEntryUnzip(context_.fs, options, handlers);
  // An archive of which not even the first entry can be read has not been extracted at all.
  if (extracted.status == ZipStatus::kCannotOpen ||
      extracted.status == ZipStatus::kCannotMakeTarget ||
      (extracted.status == ZipStatus::kDamaged && extracted.entries == 0)) {
    return Fail(archive);
  }
  for (const EntryReport& problem : extracted.problems) log.LogScreen("... " + problem.Describe());
  if (extracted.status == ZipStatus::kDamaged) {
    log.LogScreen("... Bad data: " + extracted.error +
                  " (the entries after this point were not extracted)");
  }
  window_.Finish();
  return kExtractDone;
}

bool Extractor::LoadUnRarLib(const std::string& program_folder) {
  std::string path = NativePath(context_.fs.Resolve(JoinPath(program_folder, kRarModuleName)));
  if (!rar_.Load(path)) context_.log.LogFile("Unexpected: " + rar_.error());
  return rar_.loaded();
}

void Extractor::FreeUnRarLib() {
  rar_.Free();
}

}  // namespace kovra
