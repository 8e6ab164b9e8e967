// The look before an activation's first change: whether the game's disk has room for the
// mod's files and whether the folders they go to can be written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/mod_record.h"
#include "platform/file_system.h"

namespace kovra {

/// What the mod's copies take on the game's disk: each file rounded up to whole 4 KB blocks,
/// plus 1 MB for the folders and the records, so that the disk is never filled to the last
/// byte (where the game itself fails to save).
uint64_t BytesNeeded(FileSystem& fs, const ModRecord& record, std::string_view program_folder);

/// Why the game's disk has too little room for the mod's copies (see BytesNeeded), in words
/// for a box, or nothing when they fit or the disk cannot tell.
std::optional<std::string> WhyNoRoom(FileSystem& fs, const ModRecord& record,
                                     std::string_view program_folder);

/// The game folders (relative to the game folder, "" for the game folder itself) in which the
/// mod's files or their first new folders are made: for each file, the nearest folder that
/// exists. In the order first met.
std::vector<std::string> FoldersWritten(FileSystem& fs, const ModRecord& record,
                                        std::string_view program_folder);

/// Why the mod's files cannot be put into the game (too little room on the disk, or a folder
/// that cannot be written), in words for a box, or nothing when they can. Files that would
/// leave the game folder or reach Kovra's own are left out, as activation skips them.
std::optional<std::string> WhyNotPlaceable(FileSystem& fs, const ModRecord& record,
                                           std::string_view program_folder);

}  // namespace kovra
