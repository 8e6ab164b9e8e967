// Resolving 10,000 paths without regard to case in a 10,000-file tree whose names hold
// capitals, against plain exact-case look-ups (lstat) of the same files: once as one command
// (as an activation or a deactivation looks its paths up: each folder is looked at once) and
// once as separate look-ups (each checks every folder it passes). Each run uses fresh file
// system objects (so the folders are listed on the way), times the passes after a `sync` in
// turns, and the ratios are the medians of the runs' ratios.
// Usage: resolve_bench [runs] [--dir FOLDER]
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "fixture/game_fixture.h"
#include "platform/path.h"
#include "platform/posix_file_system.h"

int main(int argc, char** argv) {
  int runs = 7;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else {
      runs = std::max(1, std::atoi(argv[i]));
    }
  }
  std::string root = kovra::bench::WorkFolder(dir) + "/kovra-resolve-bench-XXXXXX";
  if (!mkdtemp(root.data())) return 1;
  std::vector<std::string> exact;   // as on disk, "/" separated
  std::vector<std::string> folded;  // as Kovra's data files name them
  const int kFiles = 10000;
  for (int i = 0; i < kFiles; ++i) {
    const std::string& folder = kovra::fixture::kGameFolders[i % 17];
    std::string upper = folder;
    upper[0] = static_cast<char>(std::toupper(upper[0]));
    std::string relative =
        upper + "/Sub" + std::to_string(i % 5) + "/File_" + std::to_string(i) + ".BIN";
    kovra::fixture::WriteFile(root + "/" + relative, "");
    exact.push_back(root + "/" + relative);
    std::string query = kovra::FoldCase(relative);
    for (char& c : query) {
      if (c == '/') c = '\\';
    }
    folded.push_back(query);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the folders settle

  std::vector<double> exact_times, command_times, separate_times;
  bool all_found = true;
  for (int run = 0; run < runs; ++run) {
    auto lstat_pass = [&] {
      exact_times.push_back(kovra::bench::TimeStep([&] {
                              for (const std::string& path : exact) {
                                struct stat st {};
                                all_found = ::lstat(path.c_str(), &st) == 0 && all_found;
                              }
                            }).wall);
    };
    auto resolve_pass = [&](bool as_command, std::vector<double>& times) {
      kovra::PosixFileSystem fs(root);  // a fresh object: folder listings are read on the way
      times.push_back(kovra::bench::TimeStep([&] {
                        std::optional<kovra::FileCommand> command;
                        if (as_command) command.emplace(fs);
                        for (const std::string& path : folded) {
                          all_found = fs.Stat(path).kind == kovra::EntryKind::kFile && all_found;
                        }
                      }).wall);
    };
    // The order turns with each run, so that no pass always follows the same one.
    std::vector<std::function<void()>> passes = {lstat_pass,
                                                 [&] { resolve_pass(true, command_times); },
                                                 [&] { resolve_pass(false, separate_times); }};
    std::rotate(passes.begin(), passes.begin() + run % 3, passes.end());
    for (auto& pass : passes) pass();
  }
  std::filesystem::remove_all(root);
  std::printf("exact-case lstat of %d files:     median %8.2f ms\n", kFiles,
              kovra::bench::Median(exact_times) * 1e3);
  std::printf("case-insensitive Stat, one command:  median %8.2f ms\n",
              kovra::bench::Median(command_times) * 1e3);
  std::printf("case-insensitive Stat, separately:   median %8.2f ms\n",
              kovra::bench::Median(separate_times) * 1e3);
  std::printf("look-up / lstat over %d runs: one command %s (target 3 or less), separately %s\n",
              runs, kovra::bench::DescribeRatios(command_times, exact_times).c_str(),
              kovra::bench::DescribeRatios(separate_times, exact_times).c_str());
  if (!all_found) {
    std::fprintf(stderr, "a file was not found\n");
    return 1;
  }
  kovra::bench::PrintRatio("resolve_separately",
                           kovra::bench::Median(kovra::bench::Ratios(separate_times, exact_times)));
  kovra::bench::PrintRatio("resolve",
                           kovra::bench::Median(kovra::bench::Ratios(command_times, exact_times)));
  return 0;
}
