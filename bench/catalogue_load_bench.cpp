// Times the catalogue's start-up load: 300 registered mods of 5,000 files each, 20 of them
// active and placing files that other mods place too. Every mod already has its files.dta, as
// at every start after the first. Prints LoadMods (which ends with RecomputeActive), a
// RecomputeActive alone, and, as the floor that no loader can beat, the time to read the
// same files.dta bytes with plain read() calls. Each run times both after a `sync`, in
// alternating order; the ratio is the median of the runs' ratios, of wall time and of the
// processor time of the thread (which other programs on a shared machine disturb less).
// Usage: catalogue_load_bench [runs]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "catalogue/catalogue.h"
#include "fixture/game_fixture.h"
#include "kernel/context.h"
#include "kernel/log.h"
#include "platform/posix_file_system.h"

namespace {

using namespace kovra;

constexpr int kMods = 300;
constexpr int kFilesPerMod = 5000;
constexpr int kActive = 20;
constexpr int kShared = 500;  // files that every active mod and every tenth other mod place

class NoBoxes : public MessageBoxes {
 public:
  void ShowMessage(NotifyKind, const std::string&) override {}
  void ShowStop(const std::string&, const std::string&) override {}
  void ShowInformation(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  Answer AskYesNoCancel(const std::string&, const std::string&) override { return Answer::kCancel; }
};

class NoPump : public EventPump {
 public:
  void ProcessEvents() override {}
};

std::string ModName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "mod%03d", i);
  return name;
}

void MakeCatalogue(const std::string& kovra) {
  fixture::MakeProgramFolder(kovra);
  std::string active;
  for (int m = 0; m < kMods; ++m) {
    std::string name = ModName(m);
    bool shares = m < kActive || m % 10 == 0;
    std::string list;
    for (int f = 0; f < kFilesPerMod; ++f) {
      if (shares && f < kShared) {
        list += "obj\\shared" + std::to_string(f) + ".bin\r\n";
      } else {
        list += "obj\\" + name + "\\file" + std::to_string(f) + ".bin\r\n";
      }
    }
    fixture::WriteFile(kovra + "/MODS/" + name + "/files.dta", list);
    fixture::WriteFile(kovra + "/MODS/" + name + "/mod.ini",
                       "[modName]\r\nMod number " + std::to_string(m) + "\r\n[icon]\r\n4\r\n");
    if (m < kActive) active += name + "\r\n";
  }
  fixture::WriteFile(kovra + "/activemod.dta", active);
}

// Reads every files.dta whole, as cat would.
size_t ReadAllLists(const std::string& kovra) {
  size_t bytes = 0;
  std::vector<char> buffer(1 << 16);
  for (int m = 0; m < kMods; ++m) {
    int fd = ::open((kovra + "/MODS/" + ModName(m) + "/files.dta").c_str(), O_RDONLY);
    if (fd < 0) continue;
    ssize_t n;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) bytes += static_cast<size_t>(n);
    ::close(fd);
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::string root = (std::filesystem::temp_directory_path() / "kovra-bench-XXXXXX").string();
  if (!mkdtemp(root.data())) return 1;
  std::string kovra = root + "/game/KOVRA";
  std::printf("making %d mods of %d files (%d active)...\n", kMods, kFilesPerMod, kActive);
  MakeCatalogue(kovra);

  NoBoxes boxes;
  NoPump pump;
  std::vector<double> loads, reads, load_cpu, read_cpu, recomputes;
  size_t conflicting = 0;
  for (int run = 0; run < runs; ++run) {
    PosixFileSystem fs(kovra);
    Log log(fs, nullptr, nullptr);
    Folders folders{kovra, kovra, root + "/game"};
    Context ctx{fs, log, folders, pump, boxes};
    Catalogue catalogue(ctx);
    auto load = [&] {
      bench::StepTime time = bench::TimeStep([&] { catalogue.LoadMods(); });
      loads.push_back(time.wall);
      load_cpu.push_back(time.cpu);
    };
    auto read = [&] {
      bench::StepTime time = bench::TimeStep([&] { ReadAllLists(kovra); });
      reads.push_back(time.wall);
      read_cpu.push_back(time.cpu);
    };
    if (run % 2 == 0) {
      load();
      read();
    } else {
      read();
      load();
    }
    recomputes.push_back(bench::TimeStep([&] { catalogue.RecomputeActive(); }).wall);
    conflicting = std::count_if(catalogue.items().begin(), catalogue.items().end(),
                                [](const ModItem& item) { return item.state == kStateConflict; });
  }
  std::printf("mods listed: %d, with a conflict: %zu\n", kMods, conflicting);
  std::printf("LoadMods (with RecomputeActive): median %.3f s over %d runs\n", bench::Median(loads),
              runs);
  std::printf("RecomputeActive alone:           median %.3f s\n", bench::Median(recomputes));
  std::printf("read() of all files.dta (floor): median %.3f s\n", bench::Median(reads));
  std::printf("LoadMods / floor, processor time: %s\n",
              bench::DescribeRatios(load_cpu, read_cpu).c_str());
  std::printf("LoadMods / floor, wall time:      %s (target 10 or less)\n",
              bench::DescribeRatios(loads, reads).c_str());
  std::filesystem::remove_all(root);
  bench::PrintRatio("catalogue_load", bench::Median(bench::Ratios(loads, reads)));
  return 0;
}
