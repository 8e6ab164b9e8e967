// A made-up game folder with Kovra installed in it, and a Context over it, for the core tests.
#pragma once

#include <gtest/gtest.h>

#include "fixture/game_fixture.h"
#include "kernel/context.h"
#include "platform/posix_file_system.h"
#include "support/fakes.h"

namespace kovra::testing {

/// Kovra's context over the real disk, with scripted screens and a counting event pump.
struct DiskContext {
  PosixFileSystem fs{"/"};
  FakeScreenLog screen;
  FakeMessageBoxes boxes;
  CountingPump pump;
  Log log{fs, &screen, &boxes};
  Folders folders;
  Context ctx{fs, log, folders, pump, boxes};
};

class ProgramTest : public ::testing::Test, protected DiskContext {
 protected:
  ProgramTest() {
    fixture::MakeGameFolder(game());
    fixture::MakeProgramFolder(program());
    folders = {program(), program(), game()};
    fs.ChangeDir(program());
  }
  std::string game() const { return dir / "game"; }
  std::string program() const { return dir / "game/KOVRA"; }
  /// A path below the game folder.
  std::string InGame(const std::string& relative) const { return dir / ("game/" + relative); }
  /// A path below the program folder.
  std::string InProgram(const std::string& relative) const {
    return dir / ("game/KOVRA/" + relative);
  }

  TempDir dir;
};

}  // namespace kovra::testing
