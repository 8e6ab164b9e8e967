// What every benchmark does the same way: time a step after `sync` (so that one step's
// write-back is not charged to the next), take the median, and print the ratio on a last line
// that scripts read ("ratio NAME: X").
#pragma once

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kovra::bench {

/// Wall time and the calling thread's processor time of one step, in seconds.
struct StepTime {
  double wall = 0;
  double cpu = 0;
};

inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Flushes the disk, then times the call.
template <typename F>
StepTime TimeStep(F&& call) {
  sync();
  const double cpu = ThreadCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  call();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          ThreadCpuSeconds() - cpu};
}

/// Flushes the disk, then times a shell command (its wall time only); exits when it fails.
inline double TimeCommand(const std::string& command) {
  return TimeStep([&] {
           if (std::system(command.c_str()) != 0) {
             std::fprintf(stderr, "failed: %s\n", command.c_str());
             std::exit(1);
           }
         })
      .wall;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// The ratios of paired runs (ours[i] / yardstick[i]).
inline std::vector<double> Ratios(const std::vector<double>& ours,
                                  const std::vector<double>& yardstick) {
  std::vector<double> ratios;
  for (size_t i = 0; i < ours.size() && i < yardstick.size(); ++i) {
    ratios.push_back(ours[i] / yardstick[i]);
  }
  return ratios;
}

/// "median X (low-high)" of the ratios of paired runs.
inline std::string DescribeRatios(const std::vector<double>& ours,
                                  const std::vector<double>& yardstick) {
  std::vector<double> ratios = Ratios(ours, yardstick);
  if (ratios.empty()) return "none";
  auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  char text[80];
  std::snprintf(text, sizeof text, "median %.2f (%.2f-%.2f)", Median(ratios), *low, *high);
  return text;
}

/// The last line of a benchmark's output.
inline void PrintRatio(const std::string& name, double ratio) {
  std::printf("ratio %s: %.2f\n", name.c_str(), ratio);
}

/// The folder to make the data in: --dir's value, else $TMPDIR, else /tmp.
inline std::string WorkFolder(const std::string& dir) {
  if (!dir.empty()) return dir;
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

}  // namespace kovra::bench
