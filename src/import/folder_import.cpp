/*
 * Installs a mod into MODS either from an unpacked folder or from an archive, and returns an
 * ImportResult saying whether it was installed, refused or failed, with the text to show. For a
 * folder, the source is checked, its tree is copied by TreeCopy into a staging folder under MODS,
 * and only then does InstallStaging rename that folder to the mod's name; a copy that fails
 * abandons the staging folder. For an archive, the work is handed to ImportCommandLineArchive, and
 * the outcome is worked out from whether the mod folder existed beforehand. ImportMod chooses
 * between the two by whether the path is a folder, then shows the result. File system errors stay
 * pending until TakePendingError clears them, so calls whose failure is handled or ignored are
 * followed by a clear.
 */
#include "import/folder_import.h"

#include <vector>

#include "import/command_line_import.h"
#include "import/import_staging.h"
#include "platform/native_path.h"
#include "platform/path.h"

namespace kovra {
namespace {

// The event pump runs once every 64 copied files, so the window keeps responding during a long
// copy without pumping after each file.
constexpr int kFilesBetweenPumps = 64;

// Copies a folder tree into a staging folder, which an import that fails (or is cut short)
// abandons whole.
class TreeCopy {
 public:
  // Context is held by reference and must outlive the copy. progress may be null, and then no
  // label or position is set.
  TreeCopy(Context& context, ProgressWindow* progress) : context_(context), progress_(progress) {}

  /// The files below a folder, for the progress bar.
  int CountFiles(const std::string& folder) {
    // Recurses into folders and adds one for each plain file. Links and special entries add zero,
    // because the comparison yields false. List errors are thrown away, so the count only feeds
    // the progress bar.
    int count = 0;
    for (const DirEntry& entry : context_.fs.List(folder)) {
      count += entry.IsFolder() ? CountFiles(JoinPath(folder, entry.name))
                                : entry.kind == EntryKind::kFile;
    }
    // A folder that cannot be listed just counts fewer files. Clearing the error keeps it out of
    // the next check on the file system.
    context_.fs.TakePendingError();
    return count;
  }
  void set_total(int total) { total_ = total; }

  /// Copies `from` into the new folder `to`. False, with failed_at() set, when a folder
  /// cannot be made or read or a file cannot be copied.
  bool Copy(const std::string& from, const std::string& to) {
    FileSystem& fs = context_.fs;
    // Each level makes its own target folder before copying into it, and the recursion below
    // repeats this for every subfolder.
    if (!fs.MakeDir(to)) return Fail(to);
    std::vector<DirEntry> entries = fs.List(from);
    // A failed listing is seen only through the pending error, so it is taken and tested before
    // the entries are trusted.
    if (fs.TakePendingError() != 0) return Fail(from);
    for (const DirEntry& entry : entries) {
      std::string source = JoinPath(from, entry.name);
      std::string target = JoinPath(to, entry.name);
      // A name holding "\" would read as a path; links and special files are not a mod's.
      bool plain = entry.name.find('\\') == std::string::npos;
      if (!plain || (entry.kind != EntryKind::kFolder && entry.kind != EntryKind::kFile)) {
        context_.log.LogFile("Unexpected: " + source + " is not a plain file - left out.");
        continue;
      }
      if (entry.IsFolder()) {
        // A failure deep in the tree returns false up through every level, with failed_at_ already
        // set by the innermost Fail. Nothing is removed here; the caller abandons the staging
        // folder.
        if (!Copy(source, target)) return false;
        continue;
      }
      if (progress_) progress_->SetLabel(entry.name);
      if (!fs.CopyFile(source, target, /*replace=*/false)) return Fail(source);
      ++files_;
      // files_ is a member, so it counts across all levels of recursion. The position is scaled to
      // 0–1000: 3 of 4 files gives 750, and 1 of 3 gives 333.33, which rounds to 333. When total_
      // is zero the position is skipped, which also avoids dividing by zero.
      if (progress_ && total_ > 0) progress_->SetPosition(RoundHalfEven(files_ * 1000.0 / total_));
      if (files_ % kFilesBetweenPumps == 0) context_.pump.ProcessEvents();
    }
    return true;
  }

  const std::string& failed_at() const { return failed_at_; }

 private:
  // Clears the pending error so it cannot leak into a later check, and keeps the path that the
  // failure message names.
  bool Fail(const std::string& path) {
    context_.fs.TakePendingError();
    failed_at_ = path;
    return false;
  }

  Context& context_;
  ProgressWindow* progress_;
  std::string failed_at_;
  int files_ = 0;
  int total_ = 0;
};

// Strips trailing separators so that BaseName of ".../Better HUD/" is "Better HUD" and not empty.
// A path of one character is kept as it is, so a root stays a root.
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
  return path;
}

// A refusal carries no folder name.
ImportResult Refused(std::string message) {
  return {ImportResult::Outcome::kRefused, "", std::move(message)};
}

}  // namespace

ImportResult ImportModFolder(Context& context, const std::string& folder,
                             ProgressWindow* progress) {
  FileSystem& fs = context.fs;
  std::string source = WithoutTrailingSeparators(folder);
  std::string name = BaseName(source);
  context.log.LogCall("ImportModFolder:" + source);
  // A missing folder is a failure, not a refusal, so ShowImportResult shows it as an error.
  if (!fs.DirExists(source)) {
    fs.TakePendingError();
    return {ImportResult::Outcome::kFailed, "", "Can't find the mod folder:\r" + folder};
  }
  // Refuses names that cannot stand as one folder under MODS: empty (as for a root), ".", "..", or
  // a name holding a backslash.
  if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos) {
    return Refused("This folder can't be installed as a mod:\r" + folder);
  }
  std::string mods = context.folders.program + "\\MODS";
  // Both paths are resolved before comparing. MODS itself, or any folder that MODS lies below,
  // such as the program folder or the game folder, is refused before anything is copied.
  if (IsSameOrBelow(fs.Resolve(mods), fs.Resolve(source))) {
    return Refused("This folder holds Kovra's own mods and can't be installed as a mod:\r" +
                   folder);
  }
  std::string target = JoinPath(mods, name);
  // This check comes before any copying, so a refusal leaves MODS as it was. The clear after it
  // drops an error left by DirExists.
  if (fs.DirExists(target)) return Refused("Mod is allready installed:\r" + folder);
  fs.TakePendingError();

  context.log.LogFile("  " + source + " " + target);
  TreeCopy copy(context, progress);
  if (progress) {
    // Counting walks the tree once more before the copy, and only when there is a progress window
    // to feed.
    copy.set_total(copy.CountFiles(source));
    progress->Begin("Copying: " + source, "");
  }
  // A staging folder of the same name was left by an import that was cut short.
  std::string staging = StagingFolder(context.folders, name);
  // Removes what an earlier run left, so Copy's first MakeDir finds no folder of that name.
  AbandonStaging(context, staging);
  bool copied = copy.Copy(source, staging);
  if (progress) progress->Finish();
  if (!copied) {
    // Removes the partial copy and puts back whatever its record lists, so no trace is left in
    // MODS.
    AbandonStaging(context, staging);
    context.log.LogFile("Unexpected: copying " + source + " failed at " + copy.failed_at());
    return {
        ImportResult::Outcome::kFailed, "",
        "Can't install the mod folder:\r" + folder + "\rCopying failed at:\r" + copy.failed_at()};
  }
  // InstallStaging shows its own error box, so the message is left empty and ShowImportResult adds
  // nothing.
  if (!InstallStaging(context, staging, target)) return {ImportResult::Outcome::kFailed, "", ""};
  return {ImportResult::Outcome::kInstalled, name, ""};
}

// ImportCommandLineArchive returns only a bool and shows its own boxes, so the message stays
// empty. The outcome is inferred: not installed while the folder existed before means refused (the
// "installed already" case); otherwise it is failed.
ImportResult ImportModArchive(Context& context, Extractor& extractor, const std::string& archive) {
  std::string name = ModNameOfArchive(archive);
  // Checked before the import, because a successful import would create this folder.
  bool existed = context.fs.DirExists(context.folders.program + "\\MODS\\" + name);
  context.fs.TakePendingError();
  bool installed = ImportCommandLineArchive(context, extractor, archive);
  ImportResult result;
  result.outcome = installed ? ImportResult::Outcome::kInstalled
                   : existed ? ImportResult::Outcome::kRefused
                             : ImportResult::Outcome::kFailed;
  if (installed) result.folder = name;
  return result;
}

void ShowImportResult(Context& context, const ImportResult& result) {
  // An empty message means a box was shown already, or there was nothing to show.
  if (result.installed() || result.message.empty()) return;
  NotifyKind kind = result.outcome == ImportResult::Outcome::kRefused ? NotifyKind::kInformation
                                                                      : NotifyKind::kError;
  context.log.Notify(static_cast<unsigned>(kind), result.message);
}

ImportResult ImportMod(Context& context, Extractor& extractor, const std::string& path,
                       ProgressWindow* progress) {
  // Any path that is not an existing folder, a missing one included, goes to the archive import.
  ImportResult result = context.fs.DirExists(path) ? ImportModFolder(context, path, progress)
                                                   : ImportModArchive(context, extractor, path);
  context.fs.TakePendingError();
  ShowImportResult(context, result);
  return result;
}

}  // namespace kovra
