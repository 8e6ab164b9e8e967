// Adding a mod to MODS from outside while Kovra runs: an unpacked mod folder (dropped on the
// window, or named on a command line) or an archive (chosen in the window, dropped, or handed
// over by a second start). Each call says what came of it, so that the window and a command
// line can each show it their own way.
#pragma once

#include <string>

#include "import/extractor.h"
#include "kernel/context.h"
#include "kernel/ui.h"

namespace kovra {

/// What came of one import.
struct ImportResult {
  enum class Outcome {
    kInstalled,  // the mod folder is in MODS and checked
    kRefused,    // a mod of that name is installed already, or the path cannot be a mod
    kFailed,     // nothing could be installed; nothing is left behind
  };
  Outcome outcome = Outcome::kFailed;
  /// The new folder's name under MODS (the mod's record name is it with A-Z lower-cased).
  std::string folder;
  /// The text of the box that explains a refusal or a failure; empty when it was shown
  /// already (the archive import shows its own boxes).
  std::string message;
  bool installed() const { return outcome == Outcome::kInstalled; }
};

/// Copies an unpacked mod folder (absolute path) into MODS under its own name and brings it
/// into the managed layout as an extracted archive is (CheckMod). A folder whose name a mod
/// already has is refused with the same text as an archive of an installed mod; so is a folder
/// that holds MODS itself. When a copy fails, what was copied is removed again. Links and
/// special files inside the folder are left out with a log line. With `progress` (0 to 1000),
/// the copy shows each file and the share done.
ImportResult ImportModFolder(Context& context, const std::string& folder,
                             ProgressWindow* progress = nullptr);

/// Imports an archive (absolute path) as a command-line archive is: the mod name from the file
/// name, the "installed already" box, extraction and CheckMod. The boxes are shown on the way.
ImportResult ImportModArchive(Context& context, Extractor& extractor, const std::string& archive);

/// Imports `path` (absolute) as a mod folder when it is a folder, else as an archive, and shows
/// what came of it (ShowImportResult). `progress` is the folder copy's, as for ImportModFolder.
ImportResult ImportMod(Context& context, Extractor& extractor, const std::string& path,
                       ProgressWindow* progress = nullptr);

/// Shows a refusal or failure in its box (information for a refusal, error for a failure);
/// nothing for an installed mod or a message shown already.
void ShowImportResult(Context& context, const ImportResult& result);

}  // namespace kovra
