// Resolving 10,000 paths without regard to case in a 10,000-file tree whose names hold
// capitals, against plain exact-case lookups (lstat) of the same files.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fixture/game_fixture.h"
#include "platform/path.h"
#include "platform/posix_file_system.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

}  // namespace

int main() {
  std::string root = (std::filesystem::temp_directory_path() / "kovra-resolve-bench").string();
  std::filesystem::remove_all(root);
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

  auto exact_start = Clock::now();
  int found_exact = 0;
  for (const std::string& path : exact) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) ++found_exact;
  }
  double exact_time = Seconds(exact_start);

  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the folders settle
  kovra::PosixFileSystem fs(root);  // a fresh object: folder listings are read on the way
  auto mixed_start = Clock::now();
  int found_mixed = 0;
  for (const std::string& path : folded) {
    if (fs.Stat(path).kind == kovra::EntryKind::kFile) ++found_mixed;
  }
  double mixed_time = Seconds(mixed_start);

  std::printf("exact-case lstat:        %6d files in %8.2f ms\n", found_exact, exact_time * 1e3);
  std::printf("case-insensitive lookup: %6d files in %8.2f ms\n", found_mixed, mixed_time * 1e3);
  std::printf("ratio: %.2f\n", mixed_time / exact_time);
  std::filesystem::remove_all(root);
  return found_exact == kFiles && found_mixed == kFiles ? 0 : 1;
}
