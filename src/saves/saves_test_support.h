// A made-up game folder with Kovra installed in it, and a Context over it, for the savegame
// set tests.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture/game_fixture.h"
#include "kernel/context.h"
#include "kernel/log.h"
#include "platform/posix_file_system.h"
#include "support/fakes.h"

namespace kovra::testing {

/// root/game holds the slots of the set in use; root/game/KOVRA is the program folder with
/// set.dta naming "Default savegameset" and SAVES/Default savegameset.
struct SavesWorld {
  TempDir dir;
  std::string game = dir / "game";
  std::string kovra = game + "/KOVRA";
  PosixFileSystem disk{kovra};
  FakeMessageBoxes boxes;
  FakeScreenLog screen;
  CountingPump pump;
  Folders folders{kovra, kovra, game};

  SavesWorld() { fixture::MakeProgramFolder(kovra); }

  /// A savegame: a slot folder (relative to the game folder) with a campaign file carrying
  /// the name and a game file of `size` bytes.
  void Save(const std::string& slot_folder, const std::string& name, size_t size = 2048) {
    fixture::WriteFile(game + "/" + slot_folder + "/campaign", fixture::CampaignBytes(name));
    fixture::WriteFile(game + "/" + slot_folder + "/game.sav", std::string(size, 's'));
  }
  /// The savegame name in a slot folder's campaign file (relative to the game folder).
  std::string SaveName(const std::string& slot_folder) const {
    std::string bytes = ReadDiskFile(game + "/" + slot_folder + "/campaign");
    if (bytes.size() < 552) return bytes;
    return bytes.substr(296, bytes.find('\0', 296) - 296);
  }
  /// The names in a folder (relative to the game folder), sorted.
  std::vector<std::string> Listing(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(game + "/" + folder, ignored)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string SetFile() const { return ReadDiskFile(kovra + "/set.dta"); }
};

/// A Context over a world, on its disk or on another file system (a faulty one) over it.
struct WorldContext {
  WorldContext(SavesWorld& world, FileSystem& fs)
      : log(fs, &world.screen, &world.boxes),
        ctx{fs, log, world.folders, world.pump, world.boxes} {}
  explicit WorldContext(SavesWorld& world) : WorldContext(world, world.disk) {}
  Log log;
  Context ctx;
};

}  // namespace kovra::testing
