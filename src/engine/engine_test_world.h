// For the engine's tests: a made-up game folder with Kovra installed, its inventory taken,
// and an engine over a file system that forwards to the disk until it is told to fail.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/inventory.h"
#include "engine/engine.h"
#include "fixture/game_fixture.h"
#include "kernel/context.h"
#include "platform/faulty_file_system.h"
#include "platform/posix_file_system.h"
#include "support/fake_main_view.h"
#include "support/fakes.h"

namespace kovra::testing {

/// The paths whose content differs between two sets of files ("" when they are the same).
inline std::string Differences(const std::map<std::string, std::string>& have,
                               const std::map<std::string, std::string>& want) {
  std::string out;
  for (const auto& [path, bytes] : have) {
    auto it = want.find(path);
    if (it == want.end())
      out += "extra " + path + "; ";
    else if (it->second != bytes)
      out += "changed " + path + "; ";
  }
  for (const auto& [path, bytes] : want) {
    if (!have.count(path)) out += "missing " + path + "; ";
  }
  return out;
}

class EngineWorld {
 public:
  explicit EngineWorld(const fixture::GameOptions& options = SmallGame()) {
    fixture::MakeGameFolder(InGame(""), options);
    fixture::MakeProgramFolder(InProgram(""));
    folders = {dir / "game/KOVRA", dir / "game/KOVRA", dir / "game"};
    disk.ChangeDir(folders.program);
    log.Open(dir / "log/kovra.log");
  }

  static fixture::GameOptions SmallGame() {
    fixture::GameOptions options;
    options.with_patch = false;
    return options;
  }

  /// Takes the inventory of the game folder as it is now, and loads it.
  void TakeInventory() {
    WriteInventory(ctx);
    inventory.LoadOriginals(ctx);
  }

  std::string InGame(const std::string& relative) const { return dir / ("game/" + relative); }
  std::string InProgram(const std::string& relative) const {
    return dir / ("game/KOVRA/" + relative);
  }
  /// The content of a game file, or "<missing>".
  std::string Game(const std::string& relative) const { return ReadDiskFile(InGame(relative)); }
  bool GameHas(const std::string& relative) const { return DiskExists(InGame(relative)); }
  std::string ActiveMods() const { return ReadDiskFile(InProgram("activemod.dta")); }

  ModRecord& Mod(const std::string& name) {
    for (ModItem& item : catalogue.items()) {
      if (item.record->name == name) return *item.record;
    }
    ADD_FAILURE() << "no mod " << name;
    static ModRecord none;
    return none;
  }
  const ModItem& Item(const std::string& name) {
    return catalogue.items()[catalogue.IndexOf(&Mod(name))];
  }

  /// The lines of the log file so far.
  std::vector<std::string> LogLines() {
    log.Flush();
    std::vector<std::string> lines;
    std::string text = ReadDiskFile(dir / "log/kovra.log");
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }
  bool Logged(const std::string& line) {
    std::vector<std::string> lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  /// Every file below the game folder (not in KOVRA), by relative path with "/", and its bytes.
  std::map<std::string, std::string> GameFiles() const {
    namespace stdfs = std::filesystem;
    std::map<std::string, std::string> files;
    stdfs::path root = InGame("");
    for (auto it = stdfs::recursive_directory_iterator(root); it != stdfs::end(it); ++it) {
      if (it->path().filename() == "KOVRA") {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_directory()) {
        files[stdfs::relative(it->path(), root).generic_string()] = ReadDiskFile(it->path());
      }
    }
    return files;
  }
  /// The backups left anywhere in the game folder.
  std::vector<std::string> Backups() const {
    std::vector<std::string> found;
    for (const auto& [path, bytes] : GameFiles()) {
      if (path.ends_with(".kovrabak")) found.push_back(path);
    }
    return found;
  }

  TempDir dir;
  PosixFileSystem disk{"/"};
  FaultyFileSystem fs{disk};
  FakeScreenLog screen;
  FakeMessageBoxes boxes;
  CountingPump pump;
  Log log{disk, &screen, &boxes};
  Folders folders;
  Context ctx{fs, log, folders, pump, boxes};
  Catalogue catalogue{ctx};
  Inventory inventory;
  FakeMainView view;
  FakeProgress progress;
  FakeConflictWarning warning;
  Engine engine{ctx, catalogue, inventory, view, progress, warning};
};

// A game with a file spelled in capitals, and two mods: alpha, active from the start, places
// the game's obj0.bin and a new file; beta places both of those too, replaces more game files,
// adds files in new folders, and lists one that would leave the game folder.
class SharedFilesWorld : public EngineWorld {
 public:
  SharedFilesWorld() {
    WriteDiskFile(InGame("Extra/Caps.BIN"), "caps");
    TakeInventory();
    originals = GameFiles();
    fixture::MakeMod(InProgram(""), "alpha",
                     {{"obj/obj0.bin", "a0"}, {"obj/shared.bin", "a-shared"}});
    fixture::MakeMod(InProgram(""), "beta",
                     {{"obj/obj0.bin", "b0"},
                      {"obj/shared.bin", "b-shared"},
                      {"obj/obj1.bin", "b1"},
                      {"book/book0.bin", "b-book"},
                      {"extra/caps.bin", "b-caps"},
                      {"fonts/new.bin", "b-new"},
                      {"newdir/sub/deep.bin", "b-deep"}});
    WriteDiskFile(InProgram("MODS/beta/files.dta"),
                  "obj\\obj0.bin\r\nobj\\shared.bin\r\nobj\\obj1.bin\r\n"
                  "book\\book0.bin\r\nextra\\caps.bin\r\nfonts\\new.bin\r\n"
                  "..\\victim.bin\r\nnewdir\\sub\\deep.bin\r\n");
    catalogue.LoadMods();
    warning.answer = true;
    engine.Activate(&Mod("alpha"));
  }

  /// The original files that are not at their place with their content, and (when
  /// `backup_counts`) not in their backup either.
  std::string LostOriginals(bool backup_counts) const {
    std::string lost;
    for (const auto& [path, bytes] : originals) {
      if (Game(path) == bytes) continue;
      if (backup_counts && Game(path + ".kovrabak") == bytes) continue;
      lost += path + " ";
    }
    return lost;
  }

  std::map<std::string, std::string> originals;
};

/// A test with one world whose inventory holds the game folder as the fixture made it.
class EngineTest : public ::testing::Test, public EngineWorld {
 protected:
  EngineTest() { TakeInventory(); }
};

}  // namespace kovra::testing
