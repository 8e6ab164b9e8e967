// How the process starts when it is run from a folder that every user shares (a package's).
#pragma once

#include <string>

namespace kovra {

/// True when the folder belongs to the system (owned by root) or this user cannot write to it.
bool FolderIsShared(const std::string& folder);

/// Replaces this process by `executable`, with the same arguments, started in `folder`.
/// Returns only when that failed, with the working folder unchanged.
void RunInstead(const std::string& folder, const std::string& executable, char** argv);

}  // namespace kovra
