// The world of the Wine tests: one Wine prefix for the whole run, a game folder on its drive C:
// for each test with Kovra installed in it, and the stand-in game started through Kovra's own
// launch path, reporting what it saw.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/inventory.h"
#include "engine/engine.h"
#include "kernel/context.h"
#include "kernel/options.h"
#include "platform/game_launcher.h"
#include "platform/posix_file_system.h"
#include "saves/save_sets.h"
#include "support/fake_main_view.h"
#include "support/fakes.h"
#include "support/program_fixture.h"

namespace kovra::testing {

/// The prefix shared by the tests of a run: made in a temporary folder when the run starts,
/// its Wine server ended and the folder removed when it ends.
class SharedWinePrefix : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
  /// The prefix folder; "" when the tests cannot run.
  static const std::string& path();
  /// Why the tests cannot run here (a package to install); "" when they can.
  static const std::string& skip_reason();
  /// What went wrong with Wine although it is installed; "" when nothing did.
  static const std::string& failure();
};

/// What the stand-in game wrote: one fact a line.
struct GameReport {
  std::vector<std::string> lines;
  /// Every line, for a failure message.
  std::string Text() const;
};

/// Passes when the report holds the line; the failure shows what the game saw.
::testing::AssertionResult Saw(const GameReport& report, const std::string& line);
/// Passes when no line of the report starts with `start`.
::testing::AssertionResult SawNothingStartingWith(const GameReport& report,
                                                  const std::string& start);

/// Kovra's objects over a game folder: what the main window would hold, with scripted
/// screens.
struct KovraInGame : DiskContext {
  explicit KovraInGame(const std::string& program_folder, const std::string& game_folder);

  Options options;
  Inventory inventory;
  Catalogue catalogue{ctx};
  FakeMainView view;
  FakeProgress progress;
  FakeConflictWarning warning;
  Engine engine{ctx, catalogue, inventory, view, progress, warning};
  SaveSets saves{ctx};

  /// The mod record of the folder `name` under MODS.
  ModRecord* Mod(const std::string& name);
};

/// A test with a game folder of its own on the shared prefix's drive C:
/// (C:\games\<test name>); skipped where a package is missing, failed where Wine is broken.
class WineGameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The game folder as Linux and as the game see it.
  std::string game() const { return game_; }
  std::string windows_game() const { return windows_game_; }
  std::string program() const { return game_ + "/KOVRA"; }

  /// A game folder made by the fixture builder, with the stand-in game as shock2.exe and Kovra
  /// installed and its game preparation done (RES, install.cfg, the inventory); the mods
  /// catalogued.
  void PrepareGameWithKovra();
  /// Copies the stand-in game over the game folder's shock2.exe.
  void PutStandInGame();
  /// Starts the game through Kovra's launch path (LaunchGame, the real spawner and the real
  /// wine), after asking it to open `names`; waits for its report.
  GameReport StartGame(const std::vector<std::string>& names);

  std::unique_ptr<KovraInGame> kovra;

 private:
  std::string game_;
  std::string windows_game_;
};

}  // namespace kovra::testing
