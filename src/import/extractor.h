// Archive extraction: the program-wide extraction state and MyExtract, which recognises an
// archive by its first four bytes and unpacks it into a folder through the zip driver (zip
// and 7z) or the rar module, with the extraction progress window showing per mille.
#pragma once

#include <cstdint>
#include <string>

#include "import/rar_binding.h"
#include "kernel/context.h"
#include "kernel/ui.h"

namespace kovra {

/// MyExtract's results.
inline constexpr int kExtractDone = 0;    // every entry came out
inline constexpr int kExtractFailed = 1;  // see MyExtract

/// The progress bar's position: Round(done × 1000 / total), a half to the even neighbour,
/// kept within 0 to 1000; 1000 when the total is 0 (an archive of empty entries is done).
int ExtractPosition(int64_t done, int64_t total);

/// total + bytes, held at the largest int64_t instead of overflowing: an archive may declare
/// any size.
int64_t AddBytes(int64_t total, uint64_t bytes);

/// Why an extraction failed, from the least to the most telling: the box names the most
/// telling reason met.
enum class ExtractFailure {
  kNone,
  kNothingCameOut,   // no file in the archive
  kEntriesFailed,    // some entries did not come out (refused, unwritable, unsupported)
  kDamaged,          // the archive cannot be read, or not to its end
  kEncrypted,        // entries or headers need a password
  kVolume,           // one part of a multi-part rar archive
  kSolidRar4,        // libarchive cannot read solid RAR 4 archives past the first entry
  kCannotMakeTarget  // the target folder cannot be made
};

/// The error box's text for a failed extraction: what went wrong in plain words, and what
/// the player can do; then "\r" and the archive. `detail` names the first entry that failed.
std::string ExtractFailureText(ExtractFailure failure, const std::string& archive,
                               const std::string& detail = "");

/// The one extraction state of the program. Only one extraction runs at a time.
class Extractor {
 public:
  /// `window` is the extraction progress window (range 0 to 1000).
  Extractor(Context& context, ProgressWindow& window);

  /// Unpacks the archive into the target folder, which is made when the first entry is
  /// written. Both are full paths. Returns kExtractDone when every entry came out. Returns
  /// kExtractFailed with an error box saying why when the archive cannot be opened, is not
  /// zip, 7z or rar, cannot be read (to its end), holds no file, or any entry did not come out
  /// (each is named on the screen log). What did come out stays: the caller removes it.
  int MyExtract(const std::string& archive, const std::string& target);

  /// The reason of the last failed extraction (kNone after one that went through).
  ExtractFailure LastFailure() const { return last_failure_; }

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
  int ExtractZip(const std::string& archive, const std::string& target, bool seven_zip);
  /// The error box and log line for an exception, or a rar module that is not there.
  int Fail(const std::string& archive);
  /// The error box saying why, for an archive that did not come out whole.
  int Fail(const std::string& archive, ExtractFailure failure, const std::string& detail = "");
  void ShowPosition();

  Context& context_;
  ProgressWindow& window_;
  int64_t extract_total_ = 0;
  int64_t extract_done_ = 0;
  int replace_answer_ = 1;
  ExtractFailure last_failure_ = ExtractFailure::kNone;
  RarBinding rar_;
};

}  // namespace kovra
