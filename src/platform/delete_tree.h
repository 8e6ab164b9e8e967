// Removing a whole folder without ever leaving it.
#pragma once

#include <string_view>

#include "platform/file_system.h"

namespace kovra {

/// Deletes a folder and everything in it. Links are deleted as files and never followed; a
/// folder that is itself a link loses only the link. An entry whose name holds "\" cannot be
/// named through the file system (it would read as a path) and stays, as does whatever cannot
/// be deleted; the walk goes on. True when nothing is left at the path.
bool DeleteTree(FileSystem& fs, std::string_view folder);

}  // namespace kovra
