// Linux paths as the disk sees them, for the places outside FileSystem that look at the
// machine itself (Wine prefixes, Steam libraries, the game's folder).
#pragma once

#include <string>
#include <string_view>

namespace kovra {

/// The path with its links, "." and ".." resolved (realpath(3)), or the path unchanged when
/// that fails.
std::string RealPath(const std::string& path);

/// True when the path leads to a folder, through links.
bool IsFolder(const std::string& path);

/// True when `inner` is `outer` or lies below it, both spelled alike ("/" holds every absolute
/// path).
bool IsSameOrBelow(std::string_view inner, std::string_view outer);

}  // namespace kovra
