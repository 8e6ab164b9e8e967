#include "engine/placement_check.h"

#include <unordered_map>

#include "engine/game_paths.h"
#include "platform/path.h"

namespace kovra {
namespace {

constexpr uint64_t kBlock = 4096;
constexpr uint64_t kMargin = 1 << 20;
constexpr uint64_t kMiB = 1 << 20;

// "N MB", or "N KB" below a megabyte; `up` rounds up (what is needed), else down (what is free).
std::string Amount(uint64_t bytes, bool up) {
  constexpr uint64_t kKiB = 1 << 10;
  uint64_t unit = bytes < kMiB ? kKiB : kMiB;
  uint64_t count = up ? (bytes + unit - 1) / unit : bytes / unit;
  return std::to_string(count) + (unit == kMiB ? " MB" : " KB");
}

}  // namespace

std::optional<std::string> WhyNoRoom(FileSystem& fs, const ModRecord& record,
                                     std::string_view program_folder) {
  std::optional<DiskSpace> game = fs.SpaceOn(kGameRoot);
  if (!game) {
    fs.TakePendingError();
    return std::nullopt;  // the disk cannot tell: the copies will say whether they fit
  }
  // Adding up the mod's files means a look at each of them. A mod kept on the game's own disk
  // takes no more than everything on that disk does: while more than that is free, it fits.
  std::optional<DiskSpace> store = fs.SpaceOn(PayloadFolder(record.name));
  fs.TakePendingError();
  if (store && store->device == game->device && game->free >= game->used + kMargin) {
    return std::nullopt;
  }
  const uint64_t needed = BytesNeeded(fs, record, program_folder);
  if (game->free >= needed) return std::nullopt;
  return "its files need " + Amount(needed, /*up=*/true) + " on the game's disk, and only " +
         Amount(game->free, /*up=*/false) + " are free.";
}

uint64_t BytesNeeded(FileSystem& fs, const ModRecord& record, std::string_view program_folder) {
  const std::string source_root = PayloadFolder(record.name);
  // One listing per folder of the mod tells the sizes, names folded as look-ups fold them.
  std::unordered_map<std::string, std::unordered_map<std::string, uint64_t>> sizes_by_folder;
  uint64_t needed = kMargin;
  for (std::string_view path : record.files) {
    const std::string file(path);
    if (!IsPlacedFile(file, program_folder)) continue;
    const std::string folder = ParentPath(file);
    auto [sizes, fresh] = sizes_by_folder.try_emplace(FoldCase(folder));
    if (fresh) {
      for (const DirEntry& entry : fs.List(source_root + folder)) {
        sizes->second.emplace(FoldCase(entry.name), entry.size);
      }
    }
    auto found = sizes->second.find(FoldCase(BaseName(file)));
    uint64_t size = found == sizes->second.end() ? 0 : found->second;
    needed += (size + kBlock - 1) / kBlock * kBlock;
  }
  fs.TakePendingError();
  return needed;
}

std::vector<std::string> FoldersWritten(FileSystem& fs, const ModRecord& record,
                                        std::string_view program_folder) {
  std::unordered_map<std::string, bool> exists;  // by folder relative to the game, folded
  std::vector<std::string> folders;
  for (std::string_view path : record.files) {
    const std::string file(path);
    if (!IsPlacedFile(file, program_folder)) continue;
    std::string folder = ParentPath(file);
    while (!folder.empty()) {
      auto [known, fresh] = exists.try_emplace(FoldCase(folder), false);
      if (fresh) {
        known->second = fs.DirExists(GameTarget(folder));
        if (known->second) folders.push_back(folder);
      }
      if (known->second) break;
      folder = ParentPath(folder);
    }
    if (folder.empty() && exists.try_emplace("", true).second) folders.push_back("");
  }
  fs.TakePendingError();
  return folders;
}

std::optional<std::string> WhyNotPlaceable(FileSystem& fs, const ModRecord& record,
                                           std::string_view program_folder) {
  if (std::optional<std::string> why = WhyNoRoom(fs, record, program_folder)) return why;
  for (const std::string& folder : FoldersWritten(fs, record, program_folder)) {
    if (!fs.CanWriteIn(folder.empty() ? std::string(kGameRoot) : GameTarget(folder))) {
      std::string name =
          folder.empty() ? "the game folder" : "the game's folder \"" + folder + "\"";
      return name + " can't be written to (" + ErrorText(fs.TakePendingError()) + ").";
    }
  }
  return std::nullopt;
}

}  // namespace kovra
