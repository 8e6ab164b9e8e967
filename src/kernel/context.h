// The program-wide things every subsystem works with, passed in rather than global so that a
// test can build as many independent programs as it likes.
#pragma once

#include <string>

#include "kernel/log.h"
#include "kernel/ui.h"
#include "platform/file_system.h"

namespace kovra {

/// The folders Kovra works between.
struct Folders {
  /// Folder of the running executable (the KOVRA folder), absolute, no trailing separator.
  /// The file system's current directory between commands.
  std::string program;
  /// The working directory when start-up began, absolute.
  std::string start;
  /// The program folder's parent: the game folder, absolute.
  std::string game;
};

struct Context {
  FileSystem& fs;
  Log& log;
  Folders& folders;
  EventPump& pump;
  MessageBoxes& boxes;
};

}  // namespace kovra
