// Activation and deactivation of a large mod, timed against `cp -r` and `rm -r` of the same
// files on the same disk in the same run: each run times both after a `sync`, in alternating
// order, and the ratios are the medians of the runs' ratios. Usage:
//   engine_bench [--files N] [--kib K] [--game-files N] [--replaced PERCENT] [--runs R]
//                [--dir FOLDER] [--texture-pack]
// --texture-pack is 20 files of 50 MB (1 GB) in place of 5,000 files of 40 KiB (200 MB).
// --replaced is the share of the mod's files that replace game files (default 20): each of
// those is first renamed to its backup, work that cp -r into a new folder does not do; the floor
// (placement_floor.h) does it, in plain system calls, and is timed in each run too. The data is
// made in a new temporary folder (below --dir, else $TMPDIR or /tmp) and removed at the end.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_support.h"
#include "catalogue/catalogue.h"
#include "catalogue/inventory.h"
#include "engine/engine.h"
#include "fixture/game_fixture.h"
#include "kernel/context.h"
#include "kernel/log.h"
#include "placement_floor.h"
#include "platform/posix_file_system.h"

namespace {

using kovra::fixture::kGameFolders;
namespace stdfs = std::filesystem;

struct Settings {
  int mod_files = 5000;
  int kib_per_file = 40;  // 5,000 files of 40 KiB: about 200 MB
  int game_files = 10000;
  int replaced_percent = 20;
  int runs = 5;
  std::string dir;
  std::string name = "5000_files";  // in the ratio lines
};

class NullScreen : public kovra::ScreenLog {
 public:
  void PrependLine(const std::string&) override {}
  void Clear() override {}
};
class NullBoxes : public kovra::MessageBoxes {
 public:
  void ShowMessage(kovra::NotifyKind, const std::string&) override {}
  void ShowStop(const std::string&, const std::string&) override {}
  void ShowInformation(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  kovra::Answer AskYesNoCancel(const std::string&, const std::string&) override {
    return kovra::Answer::kCancel;
  }
};
class NullPump : public kovra::EventPump {
 public:
  void ProcessEvents() override {}
};
class NullProgress : public kovra::ProgressWindow {
 public:
  void Begin(const std::string&, const std::string&) override {}
  void SetLabel(const std::string&) override {}
  void SetPosition(int) override {}
  void Finish() override {}
};
class NullWarning : public kovra::ConflictWarning {
 public:
  bool AskActivate(const std::string&) override { return true; }
};
class NullView : public kovra::MainView {
 public:
  void SetMainEnabled(bool) override {}
  void RefreshList() override {}
  void MainSelect(kovra::ModRecord*) override {}
  void SelectTopItem() override {}
  void ClearAll() override {}
};

// A game folder of `count` small files spread over the 17 resource folders.
void MakeGame(const std::string& game, int count) {
  kovra::fixture::GameOptions options;
  options.files_per_folder = 0;
  options.with_patch = false;
  kovra::fixture::MakeGameFolder(game, options);
  for (int i = 0; i < count; ++i) {
    const std::string& folder = kGameFolders[i % kGameFolders.size()];
    kovra::fixture::WriteFile(game + "/" + folder + "/game" + std::to_string(i) + ".bin",
                              std::string(2048, static_cast<char>('a' + i % 26)));
  }
}

// The mod: a share of its files replaces game files, the rest are new, some in new folders.
// Returns each file's way into the game, for the floor, by its path in the mod.
std::unordered_map<std::string, kovra::bench::FloorFile> MakeMod(const std::string& payload,
                                                                 const std::string& game,
                                                                 const Settings& s) {
  std::unordered_map<std::string, kovra::bench::FloorFile> files;
  std::string bytes(static_cast<size_t>(s.kib_per_file) * 1024, 'm');
  for (int i = 0; i < s.mod_files; ++i) {
    std::string path;
    const bool replaces = i % 100 < s.replaced_percent && i < s.game_files;
    if (replaces) {
      path = kGameFolders[i % kGameFolders.size()] + "/game" + std::to_string(i) + ".bin";
    } else if (i % 7 == 0) {
      path = "newstuff/level" + std::to_string(i % 3) + "/mod" + std::to_string(i) + ".bin";
    } else {
      path = kGameFolders[i % kGameFolders.size()] + "/mod" + std::to_string(i) + ".bin";
    }
    bytes[0] = static_cast<char>('A' + i % 26);
    kovra::fixture::WriteFile(payload + "/" + path, bytes);
    files.emplace(path, kovra::bench::FloorFile{payload + "/" + path, game + "/" + path, replaces});
  }
  return files;
}

Settings Parse(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    std::string key = argv[i];
    if (key == "--texture-pack") {
      s.mod_files = 20;
      s.kib_per_file = 50 * 1024;
      s.name = "texture_pack";
      continue;
    }
    if (i + 1 >= argc) break;
    std::string value = argv[++i];
    if (key == "--files")
      s.mod_files = std::stoi(value);
    else if (key == "--kib")
      s.kib_per_file = std::stoi(value);
    else if (key == "--game-files")
      s.game_files = std::stoi(value);
    else if (key == "--replaced")
      s.replaced_percent = std::clamp(std::stoi(value), 0, 100);
    else if (key == "--runs")
      s.runs = std::max(1, std::stoi(value));
    else if (key == "--dir")
      s.dir = value;
  }
  s.dir = kovra::bench::WorkFolder(s.dir);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s = Parse(argc, argv);
  std::string pattern = s.dir + "/kovra-engine-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string root = pattern;
  const std::string game = root + "/game";
  const std::string program = game + "/KOVRA";
  const std::string payload = program + "/MODS/bench/MOD";
  const std::string copy = root + "/copy";

  std::printf("Making a game folder of %d files and a mod of %d files of %d KiB...\n", s.game_files,
              s.mod_files, s.kib_per_file);
  MakeGame(game, s.game_files);
  kovra::fixture::MakeProgramFolder(program);
  const std::unordered_map<std::string, kovra::bench::FloorFile> mod_files =
      MakeMod(payload, game, s);

  kovra::PosixFileSystem fs(program);
  NullScreen screen;
  NullBoxes boxes;
  NullPump pump;
  kovra::Log log(fs, &screen, &boxes);
  log.Open(root + "/kovra.log");
  kovra::Folders folders{program, program, game};
  kovra::Context ctx{fs, log, folders, pump, boxes};
  kovra::WriteInventory(ctx);
  kovra::Inventory inventory;
  inventory.LoadOriginals(ctx);
  kovra::Catalogue catalogue(ctx);
  catalogue.LoadMods();
  NullView view;
  NullProgress progress;
  NullWarning warning;
  kovra::Engine engine(ctx, catalogue, inventory, view, progress, warning);
  kovra::ModRecord* mod = catalogue.items().at(0).record.get();
  // The floor takes the files in the order activation does: on XFS the order alone changes the
  // time by a fifth (files taken in the order they were made go faster than folder by folder).
  std::vector<kovra::bench::FloorFile> floor_files;
  for (std::string_view listed : mod->files) {
    std::string path(listed);
    std::replace(path.begin(), path.end(), '\\', '/');
    floor_files.push_back(mod_files.at(path));
  }

  // Each way of putting the files in and taking them out (Kovra's, and the floor: the same
  // files and backups in plain system calls) is paired with cp -r and rm -r of the same files,
  // in turns, so that both meet the disk in the same states (on XFS, say, a clone costs more
  // while another copy shares the blocks).
  struct Way {
    std::function<void()> in, out;
    std::vector<double> in_times{}, out_times{}, cp_times{}, rm_times{};
  };
  std::vector<std::string> made;  // the folders the floor made
  Way kovra{[&] { engine.Activate(mod); }, [&] { engine.DeactivateMod(*mod); }};
  Way floor{[&] {
              made.clear();
              if (!kovra::bench::PlaceFloor(floor_files, made)) {
                std::perror("the floor could not put the files in");
                std::exit(1);
              }
            },
            [&] {
              if (!kovra::bench::RemoveFloor(floor_files, made)) {
                std::perror("the floor could not take the files out");
                std::exit(1);
              }
            }};
  auto pair = [](bool ours_first, auto&& ours, auto&& yardstick) {
    if (ours_first) {
      ours();
      yardstick();
    } else {
      yardstick();
      ours();
    }
  };
  auto run_way = [&](Way& way, bool ours_first) {
    pair(
        ours_first, [&] { way.in_times.push_back(kovra::bench::TimeStep(way.in).wall); },
        [&] {
          way.cp_times.push_back(
              kovra::bench::TimeCommand("cp -r '" + payload + "' '" + copy + "'"));
        });
    pair(
        ours_first, [&] { way.out_times.push_back(kovra::bench::TimeStep(way.out).wall); },
        [&] { way.rm_times.push_back(kovra::bench::TimeCommand("rm -r '" + copy + "'")); });
  };
  for (int run = 0; run < s.runs; ++run) {
    run_way(kovra, run % 2 == 1);
    if (mod->active) {
      std::fprintf(stderr, "the deactivation was not recorded\n");
      return 1;
    }
    run_way(floor, run % 2 == 1);
  }
  const std::vector<double>& act = kovra.in_times;
  const std::vector<double>& deact = kovra.out_times;
  const std::vector<double>& cp = kovra.cp_times;
  const std::vector<double>& rm = kovra.rm_times;
  log.Close();

  const kovra::ByteCopier& copier = fs.copier();
  std::printf(
      "Mod of %d files (%.1f MB, %d%% replacing game files) into a game folder of %d files in "
      "%s, %d runs:\n",
      s.mod_files, s.mod_files * s.kib_per_file * 1024.0 / 1e6, s.replaced_percent, s.game_files,
      s.dir.c_str(), s.runs);
  std::printf("  copies made by clone %llu, in the kernel %llu, by read and write %llu\n",
              static_cast<unsigned long long>(copier.count(kovra::CopyMethod::kClone)),
              static_cast<unsigned long long>(copier.count(kovra::CopyMethod::kKernelCopy)),
              static_cast<unsigned long long>(copier.count(kovra::CopyMethod::kReadWrite)));
  std::printf("  activation   median %.3f s   cp -r %.3f s   ratio %s (target 1.1 or less)\n",
              kovra::bench::Median(act), kovra::bench::Median(cp),
              kovra::bench::DescribeRatios(act, cp).c_str());
  std::printf("  deactivation median %.3f s   rm -r %.3f s   ratio %s (target 1.1 or less)\n",
              kovra::bench::Median(deact), kovra::bench::Median(rm),
              kovra::bench::DescribeRatios(deact, rm).c_str());
  std::printf(
      "  the floor (the same files and backups in plain system calls) against cp -r %s, "
      "rm -r %s\n",
      kovra::bench::DescribeRatios(floor.in_times, floor.cp_times).c_str(),
      kovra::bench::DescribeRatios(floor.out_times, floor.rm_times).c_str());
  // Kovra against the floor: the ratio of each one's ratio to cp -r (or rm -r) in the same run.
  auto over_floor = [](const std::vector<double>& ours, const std::vector<double>& ours_yardstick,
                       const std::vector<double>& floor_times,
                       const std::vector<double>& floor_yardstick) {
    return kovra::bench::Median(
        kovra::bench::Ratios(kovra::bench::Ratios(ours, ours_yardstick),
                             kovra::bench::Ratios(floor_times, floor_yardstick)));
  };
  const double act_floor = over_floor(act, cp, floor.in_times, floor.cp_times);
  const double deact_floor = over_floor(deact, rm, floor.out_times, floor.rm_times);
  std::printf("  activation / floor median %.2f   deactivation / floor median %.2f\n", act_floor,
              deact_floor);

  std::error_code ignored;
  stdfs::remove_all(root, ignored);
  kovra::bench::PrintRatio("activation_floor_" + s.name, act_floor);
  kovra::bench::PrintRatio("deactivation_floor_" + s.name, deact_floor);
  kovra::bench::PrintRatio("activation_" + s.name,
                           kovra::bench::Median(kovra::bench::Ratios(act, cp)));
  kovra::bench::PrintRatio("deactivation_" + s.name,
                           kovra::bench::Median(kovra::bench::Ratios(deact, rm)));
  return 0;
}
