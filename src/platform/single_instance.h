// Only one Kovra runs per user: an exclusive lock on a file in the runtime folder.
#pragma once

#include <string>

namespace kovra {

class SingleInstance {
 public:
  /// Uses `lock_path`, or the per-user lock file in RuntimeDir() when empty.
  explicit SingleInstance(std::string lock_path = "");
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  /// Takes the lock; false when another process holds it. The lock lasts as long as the
  /// object (and the process).
  bool Acquire();

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace kovra
