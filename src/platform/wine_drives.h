// The drives of a Wine prefix: the game runs under Wine, where drive letters are links in the
// prefix's dosdevices folder (c: -> ../drive_c, z: -> /).
#pragma once

#include <string>
#include <vector>

namespace kovra {

/// The prefix Kovra looks at: $WINEPREFIX when it is an absolute path, else ~/.wine.
std::string DefaultWinePrefix();

/// The folder that the drive `letter` (a to z, either case) of the prefix leads to, as a real
/// path without a trailing separator ("/" for the root), or "" when the drive is not a fixed
/// drive: a drive is fixed when prefix/dosdevices/<letter>: leads to a folder.
std::string WineDriveFolder(const std::string& prefix, char letter);

/// The prefixes to ask about a path: the prefix that holds it (an ancestor folder with a
/// dosdevices folder, as Steam's and Lutris's prefixes hold their games), then the default
/// prefix.
std::vector<std::string> WinePrefixesFor(const std::string& unix_path);

/// The path as Windows programs under Wine see it, without a trailing "\" except for a drive's
/// root ("C:\"): through the drive of the first prefix that has one leading to the path or to
/// one of its parents (the most specific drive wins, then the first letter), else through Z:,
/// which Wine maps to "/" ("/home/a/SS2" gives Z:\home\a\SS2).
std::string WindowsPathUnderWine(const std::string& unix_path,
                                 const std::vector<std::string>& prefixes);

}  // namespace kovra
