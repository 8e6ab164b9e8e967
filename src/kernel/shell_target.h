// What Kovra hands to the desktop when the user opens a link, a readme or a folder.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace kovra {

/// A web address stays as it is ("www." addresses get "http://" in front, as a browser would
/// take them); anything else is a path, resolved against the file system's current directory
/// (the program folder between commands) to the absolute path with the letter case found on
/// disk. An empty target stays empty.
std::string ShellTarget(FileSystem& fs, const std::string& target);

}  // namespace kovra
