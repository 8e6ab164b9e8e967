// How the process starts when it is run from a folder that every user shares (a package's).
#pragma once

#include <string>

namespace kovra {

/// True when the folder lies in the system's program folders (/usr, /opt) or this user cannot
/// write to it. (Ownership by root says nothing when root runs Kovra from a folder it made.)
bool FolderIsShared(const std::string& folder);

/// Replaces this process by `executable`, with the same arguments, started in `folder`.
/// Returns only when that failed, with the working folder unchanged.
void RunInstead(const std::string& folder, const std::string& executable, char** argv);

}  // namespace kovra
