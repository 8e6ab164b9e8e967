// Copying the bytes of one open file into another the fastest way the disk allows: a clone
// (the two files share their blocks until one is written, as `cp` does by default on btrfs
// and XFS), else a copy inside the kernel, else read and write. Never a link of any kind: a
// game that writes to its copy must never reach the mod's stored file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

namespace kovra {

/// Writes all of `bytes` to `fd`, going on after short writes and interruptions. 0, or the
/// errno of the failure.
int WriteAll(int fd, std::string_view bytes);

/// How a copy's bytes reached the target.
enum class CopyMethod { kClone, kKernelCopy, kReadWrite, kCount };

/// The ways a copy may try, in this order. Tests turn the first ones off to reach the others.
struct CopyMethods {
  bool clone = true;
  bool kernel_copy = true;
};

class ByteCopier {
 public:
  /// Copies the `size` bytes of `in` into the empty file `out`, from the start of both.
  /// Returns 0 or the errno of the failure; the target then holds any part of the bytes.
  int Copy(int in, const struct stat& in_info, int out, const struct stat& out_info);

  void set_methods(CopyMethods methods) { methods_ = methods; }
  /// How many copies each method has made so far.
  uint64_t count(CopyMethod method) const { return counts_[static_cast<size_t>(method)]; }
  /// How many clones were tried, refusals included.
  uint64_t clone_attempts() const { return clone_attempts_; }

 private:
  // Pairs of (source device, target device) that refused a clone or a kernel copy: a disk that
  // cannot do it pays the failed attempt once.
  using DevicePair = std::pair<dev_t, dev_t>;

  CopyMethods methods_;
  std::set<DevicePair> no_clone_;
  std::set<DevicePair> no_kernel_copy_;
  std::array<uint64_t, static_cast<size_t>(CopyMethod::kCount)> counts_{};
  uint64_t clone_attempts_ = 0;
};

}  // namespace kovra
