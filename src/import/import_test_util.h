// Helpers for the import tests: a small Kovra program around a temp folder, archives with the
// entries a hostile or odd archive holds, and the shared real archives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kernel/context.h"
#include "platform/posix_file_system.h"
#include "support/fakes.h"

namespace kovra::testing {

/// A program folder KOVRA inside a game folder inside a temp folder, with a log file, fake
/// boxes, screen log, pump and progress window, and the context over them.
struct ImportProgram {
  ImportProgram();
  ~ImportProgram();

  /// The log file's lines so far.
  std::vector<std::string> LogLines();
  /// Absolute path under the temp folder.
  std::string Path(const std::string& relative) const { return temp / relative; }

  TempDir temp;
  PosixFileSystem fs;
  FakeScreenLog screen;
  FakeMessageBoxes boxes;
  CountingPump pump;
  FakeProgress progress;
  Log log;
  Folders folders;
  Context context;
};

/// One entry of a made-up archive.
struct TestEntry {
  enum Kind { kFile, kFolder, kSymlink, kHardlink, kFifo };
  std::string name;
  std::string data;  // the bytes of a file; the target of a link
  Kind kind = kFile;
};

/// Writes a tar (format "tar"), 7z ("7z") or zip ("zip") archive of the entries, names stored
/// as given.
/// With a password, zip entries are encrypted (traditional zip encryption).
void MakeTestArchive(const std::string& path, const std::vector<TestEntry>& entries,
                     const std::string& format = "zip", const std::string& password = "");

/// The folder of the shared real archives, or "" when it is not there.
std::string SharedFixtures();

/// Every path under `root` (relative, "/" separated, folders with a trailing "/"), sorted.
std::vector<std::string> TreeOf(const std::string& root);

}  // namespace kovra::testing
