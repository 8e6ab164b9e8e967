// Archive extraction: the program-wide extraction state and MyExtract, which recognises an
// archive by its first four bytes and unpacks it into a folder through the zip driver or the
// rar module, with the extraction progress window showing per mille.
#pragma once

#include <cstdint>
#include <string>

#include "import/rar_binding.h"
#include "kernel/context.h"
#include "kernel/ui.h"

namespace kovra {

/// MyExtract's results.
inline constexpr int kExtractDone = 0;    // recognised and handed to its driver
inline constexpr int kExtractFailed = 1;  // not opened, unknown kind, or the driver failed

/// The progress bar's position: Round(done × 1000 / total), a half to the even neighbour,
/// kept within 0 to 1000; 1000 when the total is 0 (an archive of empty entries is done).
int ExtractPosition(int64_t done, int64_t total);

/// The one extraction state of the program. Only one extraction runs at a time.
class Extractor {
 public:
  /// `window` is the extraction progress window (range 0 to 1000).
  Extractor(Context& context, ProgressWindow& window);

  /// Unpacks the archive into the target folder (made when missing). Both are full paths.
  /// Returns kExtractDone when the archive was recognised and its driver went through, even
  /// if some entries did not come out: those are named in the log. Returns kExtractFailed,
  /// with an error box, when the archive cannot be opened, is neither zip nor rar, or its
  /// driver cannot read it at all.
  int MyExtract(const std::string& archive, const std::string& target);

  /// Loads the rar module from the program folder and resolves its eleven names. True when
  /// the module loaded (missing names leave their entries empty).
  bool LoadUnRarLib(const std::string& program_folder);
  /// Unloads the rar module (uninstall calls this before deleting it); nothing when unloaded.
  void FreeUnRarLib();
  bool UnRarLibLoaded() const { return rar_.loaded(); }
  /// The rar module's entry points (tests may put their own functions in).
  RarBinding& rar() { return rar_; }
  const RarBinding& rar() const { return rar_; }

  /// The answer when a zip entry would replace an existing file: 1 replaces, 0 keeps the file.
  int ReplaceAnswer() const { return replace_answer_; }
  void SetReplaceAnswer(int answer) { replace_answer_ = answer; }

  /// Bytes that progress is measured against: the archive's size (rar), or the sum of the
  /// entries' sizes (zip).
  int64_t ExtractTotal() const { return extract_total_; }
  /// Bytes done so far in the current (or last) extraction.
  int64_t ExtractDone() const { return extract_done_; }

 private:
  int ExtractRar(const std::string& archive, const std::string& target);
  int ExtractZip(const std::string& archive, const std::string& target);
  /// The error box and log line for an archive that could not be extracted at all.
  int Fail(const std::string& archive);
  void ShowPosition();

  Context& context_;
  ProgressWindow& window_;
  int64_t extract_total_ = 0;
  int64_t extract_done_ = 0;
  int replace_answer_ = 1;
  RarBinding rar_;
};

}  // namespace kovra
