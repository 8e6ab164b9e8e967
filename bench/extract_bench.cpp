// Extraction speed against bsdtar: makes a zip archive of 5,000 files (200 MB), extracts it
// with `bsdtar -xf` and with Kovra's MyExtract into fresh folders on the same disk, several
// rounds in alternating order with a `sync` before each, and prints the median of the rounds'
// ratios (target: 1.1 or less). The work folder is made below --dir (else $TMPDIR or /tmp)
// and removed at the end.
// Usage: extract_bench [--dir FOLDER] [--rounds N]
#include <archive.h>
#include <archive_entry.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "import/extractor.h"
#include "kernel/context.h"
#include "kernel/log.h"
#include "platform/posix_file_system.h"

// Passed to posix_spawnp as the child's environment, so bsdtar starts with the benchmark's own
// variables.
extern char** environ;

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

// With kTotalBytes, this sets the average file size: 209,715,200 / 5,000 = 41,943 bytes, about 41
// KiB.
constexpr int kFiles = 5000;
constexpr size_t kTotalBytes = 200u * 1024 * 1024;

// Keeps the last label and position it was given, so RunKovra can check afterwards that the
// extractor reported full progress.
class QuietProgress : public kovra::ProgressWindow {
 public:
  void Begin(const std::string&, const std::string&) override {}
  void SetLabel(const std::string& label) override { last_label = label; }
  void SetPosition(int position) override { last_position = position; }
  void Finish() override {}
  std::string last_label;
  int last_position = 0;
};

class CountingPump : public kovra::EventPump {
 public:
  void ProcessEvents() override { ++calls; }
  long calls = 0;
};

// Prints any message the extractor shows to stderr, so a failed round explains itself; every
// question is answered no or cancel.
class NoBoxes : public kovra::MessageBoxes {
 public:
  void ShowMessage(kovra::NotifyKind, const std::string& text) override {
    std::fprintf(stderr, "box: %s\n", text.c_str());
  }
  void ShowStop(const std::string&, const std::string&) override {}
  void ShowInformation(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  kovra::Answer AskYesNoCancel(const std::string&, const std::string&) override {
    return kovra::Answer::kCancel;
  }
};

// Text-like bytes that deflate about as well as a game's resource files do.
std::string MakeContent(std::mt19937& random, size_t size) {
  static const std::vector<std::string> words = {
      "shodan",      "hacker", "von braun", "rickenbacker", "many",
      "psi",         "cyber",  "module",    "xerxes",       "medbay",
      "hydroponics", "ops",    "rec",       "command",      "body of the many"};
  std::string out;
  out.reserve(size + 32);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(words.size()) - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  while (out.size() < size) {
    out += words[pick(random)];
    out += static_cast<char>(byte(random));
    out += std::to_string(byte(random));
  }
  out.resize(size);
  return out;
}

void MakeArchive(const std::string& path) {
  // A fixed seed, so every run builds an archive with the same names, sizes and bytes.
  std::mt19937 random(20240601);
  archive* out = archive_write_new();
  archive_write_set_format_zip(out);
  archive_write_open_filename(out, path.c_str());
  const char* folders[] = {"bitmap",   "book", "editor",  "fam",     "fonts",    "iface",
                           "intrface", "mesh", "motions", "obj",     "objicon",  "pal",
                           "snd",      "snd2", "song",    "strings", "cutscenes"};
  // Each file's size is between a quarter and seven quarters of the average: 10,485 to 73,400
  // bytes. The mean stays near 41,943.
  std::uniform_int_distribution<size_t> spread(kTotalBytes / kFiles / 4,
                                               kTotalBytes / kFiles * 7 / 4);
  size_t written = 0;
  for (int i = 0; i < kFiles; ++i) {
    // The last file takes whatever is left, so the total is exactly kTotalBytes. For example, if
    // written is 209,673,057, the last file gets 42,143 bytes. If the earlier files already
    // reached the total, it gets 1 byte.
    size_t size =
        i == kFiles - 1 ? (kTotalBytes > written ? kTotalBytes - written : 1) : spread(random);
    // Files rotate over the 17 folders and seven sub folders each. For example, i = 20 gives
    // "fam/sub6/file20.bin".
    std::string name = std::string(folders[i % 17]) + "/sub" + std::to_string(i % 7) + "/file" +
                       std::to_string(i) + ".bin";
    std::string data = MakeContent(random, size);
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
    archive_write_header(out, entry);
    archive_write_data(out, data.data(), data.size());
    archive_entry_free(entry);
    written += size;
  }
  archive_write_close(out);
  archive_write_free(out);
}

// The measured time includes starting the bsdtar process and waiting for it. The whole program
// exits if bsdtar cannot be started or exits with a nonzero status.
double RunBsdtar(const std::string& archive, const std::string& target) {
  stdfs::create_directories(target);
  std::vector<std::string> args = {"bsdtar", "-xf", archive, "-C", target};
  std::vector<char*> argv;
  // The argv pointers point into the strings in `args`, which must outlive the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "bsdtar", nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start bsdtar\n");
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bsdtar failed\n");
    std::exit(1);
  }
  return seconds;
}

// Every round builds a fresh file system, log and context inside the work folder. Only the
// MyExtract call itself is timed, not this setup.
double RunKovra(const std::string& archive, const std::string& target, const std::string& work) {
  kovra::PosixFileSystem fs(work);
  NoBoxes boxes;
  CountingPump pump;
  QuietProgress progress;
  kovra::Log log(fs, nullptr, &boxes);
  log.Open(work + "/bench.log");
  kovra::Folders folders{work, work, work};
  kovra::Context context{fs, log, folders, pump, boxes};
  kovra::Extractor extractor(context, progress);
  auto start = Clock::now();
  int status = extractor.MyExtract(archive, target);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // A round counts only if the extractor returned kExtractDone and its progress reached position
  // 1000.
  if (status != kovra::kExtractDone || progress.last_position != 1000) {
    std::fprintf(stderr, "Kovra's extraction failed (status %d, position %d)\n", status,
                 progress.last_position);
    std::exit(1);
  }
  return seconds;
}

// Counts regular files only, so the folders made on the way are not counted.
size_t CountFiles(const std::string& root) {
  size_t count = 0;
  for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
    count += entry.is_regular_file();
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  int rounds = 5;
  // Arguments are read in key-value pairs. An unknown key is skipped together with its value, and
  // a last key with no value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    if (key == "--dir") dir = argv[i + 1];
    if (key == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  std::string work = kovra::bench::WorkFolder(dir) + "/kovra-extract-bench-XXXXXX";
  if (!mkdtemp(work.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  std::string archive = work + "/mod.zip";
  std::printf("making %s (%d files, %zu MB)...\n", archive.c_str(), kFiles, kTotalBytes >> 20);
  MakeArchive(archive);
  std::printf("archive: %s, %.1f MB compressed\n", archive.c_str(),
              static_cast<double>(stdfs::file_size(archive)) / (1 << 20));

  std::vector<double> tar_times;
  std::vector<double> kovra_times;
  for (int round = 0; round < rounds; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      // The order alternates between rounds. Round 0 runs bsdtar first, round 1 runs Kovra first,
      // and so on, so neither tool always meets the disk second.
      bool tar_turn = (round + turn) % 2 == 0;
      std::string target = work + (tar_turn ? "/out-bsdtar" : "/out-kovra");
      // Each extraction writes into an empty folder. The sync that follows flushes the deletion,
      // so it is not charged to the timed run.
      stdfs::remove_all(target);
      sync();
      if (tar_turn) {
        tar_times.push_back(RunBsdtar(archive, target));
      } else {
        kovra_times.push_back(RunKovra(archive, target, work));
      }
    }
    std::printf("round %d: bsdtar %.3f s, kovra %.3f s\n", round + 1, tar_times.back(),
                kovra_times.back());
  }
  // These counts come from the last round's output folders, which stay in place until the work
  // folder is removed.
  size_t tar_files = CountFiles(work + "/out-bsdtar");
  size_t kovra_files = CountFiles(work + "/out-kovra");
  stdfs::remove_all(work);
  // The work folder is already gone at this point, so a mismatch still leaves nothing behind on
  // disk.
  if (tar_files != kovra_files) {
    std::fprintf(stderr, "file counts differ: bsdtar %zu, kovra %zu\n", tar_files, kovra_files);
    return 1;
  }
  std::printf("files: %zu\nmedian bsdtar -xf: %.3f s\nmedian MyExtract: %.3f s\n", tar_files,
              kovra::bench::Median(tar_times), kovra::bench::Median(kovra_times));
  std::printf("MyExtract / bsdtar: %s (target 1.1 or less)\n",
              kovra::bench::DescribeRatios(kovra_times, tar_times).c_str());
  // Reports the median of the per-round ratios, which can differ from the ratio of the two medians
  // printed above.
  kovra::bench::PrintRatio("extract",
                           kovra::bench::Median(kovra::bench::Ratios(kovra_times, tar_times)));
  return 0;
}
