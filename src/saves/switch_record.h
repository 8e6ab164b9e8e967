// The record of a savegame set switch under way: written (and synced) before the first slot
// folder moves and removed when the switch is done, so that a switch cut short by a crash or
// a kill is finished at the next start, or before the next switch.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace kovra {

/// The record's file, in the program folder.
inline constexpr char kSwitchFile[] = "setswitch.dta";

struct SwitchRecord {
  std::string from;  ///< the set whose slots leave the game folder (parked under SAVES)
  std::string to;    ///< the set whose slots come into the game folder
};

/// Writes the record atomically. False when it could not be written.
bool WriteSwitchRecord(FileSystem& fs, const SwitchRecord& record);

/// The record of an unfinished switch, or nothing when there is none (or it is unusable: a
/// damaged record names no folder that a switch could have moved).
std::optional<SwitchRecord> ReadSwitchRecord(FileSystem& fs);

/// Removes the record (nothing when there is none).
void RemoveSwitchRecord(FileSystem& fs);

}  // namespace kovra
