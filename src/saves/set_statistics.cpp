/*
 * Counts and lists the savegames in a set's 16 slot folders; a slot holds one when it has a
 * campaign file, whose name field SavegameName cuts out. CountSetSaves adds into a StoreTotals
 * shared across sets, while ListSetSaves builds one SetListing with a line per slot.
 */
#include "saves/set_statistics.h"

#include "platform/path.h"
#include "saves/save_sets.h"

namespace kovra {

std::string SavegameName(std::string_view campaign_head) {
  if (campaign_head.size() < kCampaignHead) return "";
  std::string_view field =
      campaign_head.substr(kCampaignNameOffset, kCampaignHead - kCampaignNameOffset);
  // With no zero byte, find gives npos and the whole 256-byte field is kept.
  return std::string(field.substr(0, field.find('\0')));
}

bool HoldsSavegame(FileSystem& fs, std::string_view slot_folder) {
  return fs.FileExists(JoinPath(slot_folder, "campaign"));
}

void CountSetSaves(FileSystem& fs, std::string_view set_folder, StoreTotals& totals) {
  ++totals.sets;
  for (const std::string& slot : kSaveSlots) CountSlotSave(fs, JoinPath(set_folder, slot), totals);
}

void CountSlotSave(FileSystem& fs, std::string_view slot_folder, StoreTotals& totals) {
  if (!HoldsSavegame(fs, slot_folder)) return;
  ++totals.savegames;
  // The savegame is counted before this check, so a slot that is a link adds one savegame but no
  // bytes.
  if (!fs.DirExists(slot_folder)) return;  // a link to a folder is not walked
  for (const DirEntry& entry : fs.List(slot_folder)) totals.bytes += entry.size;
  fs.TakePendingError();
}

void ListSlotSave(FileSystem& fs, std::string_view slot_folder, int number, SetListing& set) {
  if (HoldsSavegame(fs, slot_folder)) {
    ++set.savegames;
    std::optional<std::string> head =
        fs.ReadFileHead(JoinPath(slot_folder, "campaign"), kCampaignHead);
    // A failed read gives an empty head and so an empty name, leaving a line such as "15 ".
    set.lines.push_back(std::to_string(number) + " " + SavegameName(head.value_or("")));
  } else {
    set.lines.push_back("--");
  }
  if (fs.DirExists(slot_folder)) {
    for (const DirEntry& entry : fs.List(slot_folder)) {
      if (!entry.IsFolder()) set.bytes += entry.size;
    }
  }
  fs.TakePendingError();
}

SetListing ListSetSaves(FileSystem& fs, std::string_view set_folder) {
  SetListing set;
  for (size_t i = 0; i < kSaveSlots.size(); ++i) {
    ListSlotSave(fs, JoinPath(set_folder, kSaveSlots[i]), static_cast<int>(i), set);
  }
  return set;
}

std::string FormatMegabytes(uint64_t bytes) {
  // Shifting by 20 rounds down: 2,053,120 bytes give "1 MB".
  return std::to_string(bytes >> 20) + " MB";
}

}  // namespace kovra
