/*
 * Writes and queries the record of the game's original files. WriteInventory lists the game folder
 * recursively into files.dta. LoadOriginals reads that file back into a set of normalized,
 * 255-byte-cut paths plus a hash index, which FileIsOriginal asks. Both go by the file system's
 * current directory, which must be the program folder.
 */
#include "catalogue/inventory.h"

#include "catalogue/path_list.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {

void ListFiles(FileSystem& fs, const std::string& prefix, std::string& lines) {
  for (const DirEntry& entry : fs.List(prefix.empty() ? "." : prefix)) {
    if (entry.name == "KOVRA") continue;
    if (entry.IsFolder()) {
      ListFiles(fs, prefix + entry.name + "\\", lines);
    } else {
      // The whole path is folded, so "Data\Tex.DDS" gives "data\tex.dds".
      lines += FoldCase(prefix + entry.name);
      lines += "\r\n";
    }
  }
}

void Inventory::LoadOriginals(Context& ctx) {
  ctx.log.LogCall("LoadOriginals");
  // Clearing first means a failed read leaves the inventory empty rather than stale, so usable()
  // turns false.
  entries_.clear();
  index_ = PlacedFiles();
  std::optional<std::vector<std::string>> lines = ReadLines(ctx.fs, "files.dta");
  ctx.fs.TakePendingError();
  if (!lines) {
    ctx.log.LogScreen("Unexpected: Can't load files.dta!");
    return;
  }
  // Duplicate lines collapse in the set, and a blank line becomes "", which is removed next.
  for (const std::string& line : *lines) entries_.insert(Cut255(NormalizeRelativePath(line)));
  entries_.erase("");  // an empty line names no file
  index_.Reserve(entries_.size());
  // Every entry is placed by mod 0. FileIsOriginal asks only whether any placer exists.
  for (const std::string& entry : entries_) index_.Add(entry, PathHash(entry), 0);
}

bool Inventory::FileIsOriginal(std::string_view path) const {
  auto listed = [this](std::string_view file) {
    bool found = false;
    index_.ForEachPlacer(file, PathHash(file), [&found](int) { found = true; });
    return found;
  };
  // Most questions come in files.dta's own form already: asked as they are, without a copy.
  if (IsFoldedNormalForm(path)) return listed(path);
  return listed(FoldCase(NormalizeRelativePath(path)));
}

void WriteInventory(Context& ctx) {
  std::string lines;
  std::string program = ctx.fs.CurrentDir();
  // If ".." cannot be entered, the empty listing is still written.
  if (ctx.fs.ChangeDir("..")) {
    ListFiles(ctx.fs, "", lines);
    ctx.fs.ChangeDir(program);
  }
  ctx.fs.TakePendingError();
  if (!ctx.fs.WriteFile("files.dta", lines, /*atomic=*/true)) {
    ctx.log.LogScreen("Unexpected: problems with files.dta");
  }
  ctx.fs.TakePendingError();
}

}  // namespace kovra
