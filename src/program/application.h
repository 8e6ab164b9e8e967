// The objects one running Kovra is made of, composed once by the program entry and handed to
// the windows. Core only: the windows get these objects, never the other way round.
#pragma once

#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/inventory.h"
#include "kernel/context.h"
#include "kernel/log.h"
#include "kernel/options.h"
#include "platform/posix_file_system.h"
#include "saves/save_sets.h"

namespace kovra {

class Application {
 public:
  /// The file system starts in `start_dir` (the process's working directory when empty); the
  /// log shows boxes through `boxes` and has no screen until the main window attaches one.
  Application(EventPump& pump, MessageBoxes& boxes, std::string start_dir = "");
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  PosixFileSystem fs;
  Folders folders;
  Log log;
  Context ctx;
  Options options;
  Inventory inventory;
  Catalogue catalogue;
  SaveSets saves;
  /// Set by the uninstall once Kovra's own files are gone. An orderly close then saves
  /// nothing, and the exit step removes the executable.
  bool uninstalled = false;
};

/// At process end, after an uninstall only: deletes the executable from the program folder
/// (Linux lets a running program's file go). The KOVRA folder itself stays.
void RunExitStep(Application& app);

}  // namespace kovra
