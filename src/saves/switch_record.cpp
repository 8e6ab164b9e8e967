/*
 * Keeps the record of an unfinished set switch as two lines, from then to, in kSwitchFile. Each
 * function takes the file system's pending error itself, so its caller sees only the return value.
 */
#include "saves/switch_record.h"

#include "platform/text_file.h"
#include "saves/set_name.h"

namespace kovra {

bool WriteSwitchRecord(FileSystem& fs, const SwitchRecord& record) {
  bool written = WriteLinesAtomic(fs, kSwitchFile, {record.from, record.to});
  fs.TakePendingError();
  return written;
}

std::optional<SwitchRecord> ReadSwitchRecord(FileSystem& fs) {
  std::optional<std::vector<std::string>> lines = ReadLines(fs, kSwitchFile);
  fs.TakePendingError();
  if (!lines || lines->size() < 2) return std::nullopt;
  SwitchRecord record{(*lines)[0], (*lines)[1]};
  // A name that is not plain makes the whole record count as damaged.
  if (!IsPlainSetName(record.from) || !IsPlainSetName(record.to)) return std::nullopt;
  return record;
}

void RemoveSwitchRecord(FileSystem& fs) {
  if (fs.Exists(kSwitchFile)) fs.DeleteFile(kSwitchFile);
  fs.TakePendingError();
}

}  // namespace kovra
