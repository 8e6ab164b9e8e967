// What the savegame set dialog counts and lists: savegames (slot folders holding a "campaign"
// file), their names, and the bytes they take.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kovra {

/// The part of a campaign file that holds the savegame's name.
inline constexpr size_t kCampaignHead = 552;
inline constexpr size_t kCampaignNameOffset = 296;

/// The savegame's name in the first bytes of a campaign file: the bytes from offset 296 up to
/// the first zero byte, at most up to offset 551. Empty when fewer than 552 bytes are given.
std::string SavegameName(std::string_view campaign_head);

/// True when the slot folder holds a savegame (a file or link named "campaign").
bool HoldsSavegame(FileSystem& fs, std::string_view slot_folder);

/// Counters over every set of the store, with the game folder counted as one more set.
struct StoreTotals {
  int sets = -1;  // the game folder and the set in use's own folder are the same set
  int savegames = 0;
  uint64_t bytes = 0;
};

/// Counts one set: adds 1 to the sets, then CountSlotSave for its 16 slot folders in order.
void CountSetSaves(FileSystem& fs, std::string_view set_folder, StoreTotals& totals);

/// Counts one slot when it holds a savegame: 1 savegame and the size of every entry of the
/// slot folder (folders with the size the listing reports). Slots without one add nothing.
/// A slot that is a link is never walked.
void CountSlotSave(FileSystem& fs, std::string_view slot_folder, StoreTotals& totals);

/// One set as the dialog lists it.
struct SetListing {
  std::vector<std::string> lines;  // 16: "<number> <savegame name>", or "--" for no savegame
  int savegames = 0;
  uint64_t bytes = 0;  // every file of every slot folder, savegame or not
};

/// Adds the line of one slot (number 0 for "current", 1 to 15 for save_0 ... save_14) and the
/// sizes of the files directly in the slot folder (folders are not counted; a slot that is a
/// link is not walked).
void ListSlotSave(FileSystem& fs, std::string_view slot_folder, int number, SetListing& set);

/// The 16 lines and counters of the set whose slot folders are in `set_folder`.
SetListing ListSetSaves(FileSystem& fs, std::string_view set_folder);

/// Whole mebibytes, rounded down, followed by " MB".
std::string FormatMegabytes(uint64_t bytes);

}  // namespace kovra
