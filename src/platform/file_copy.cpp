#include "platform/file_copy.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kovra {
namespace {

// Errors by which a disk (or a pair of disks) says it cannot do the operation at all, as
// opposed to failing on this one file.
bool RefusedByDisk(int code) {
  return code == EOPNOTSUPP || code == ENOTSUP || code == ENOTTY || code == ENOSYS || code == EXDEV;
}

// Read and write from where both files stand to the end of the source.
int ReadWrite(int in, int out) {
  std::vector<char> buffer(1 << 20);
  for (;;) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    if (int code = WriteAll(out, {buffer.data(), static_cast<size_t>(n)})) return code;
  }
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // a write that takes nothing would take nothing again
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

int ByteCopier::Copy(int in, const struct stat& in_info, int out, const struct stat& out_info) {
  if (in_info.st_size == 0) return 0;
  const DevicePair devices{in_info.st_dev, out_info.st_dev};
  if (methods_.clone && !no_clone_.count(devices)) {
    ++clone_attempts_;
    if (::ioctl(out, FICLONE, in) == 0) {
      ++counts_[static_cast<size_t>(CopyMethod::kClone)];
      return 0;
    }
    // A failed clone leaves the target as it was; a file the disk will not share (flags that
    // differ, say) is copied instead, and only a disk's refusal is remembered.
    if (RefusedByDisk(errno)) no_clone_.insert(devices);
  }
  if (methods_.kernel_copy && !no_kernel_copy_.count(devices)) {
    off_t left = in_info.st_size;
    for (;;) {
      ssize_t n = copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
      if (n > 0) left -= n;
      if (left <= 0) {
        ++counts_[static_cast<size_t>(CopyMethod::kKernelCopy)];
        return 0;
      }
      // Some file systems answer 0 before the end instead of refusing: the read and write
      // loop goes on from where the kernel stopped (and ends where a shrunk source ends).
      // A 0 before any byte is remembered as a refusal, unless the source was emptied
      // meanwhile.
      if (n == 0) {
        struct stat now {};
        if (left == in_info.st_size && ::fstat(in, &now) == 0 && now.st_size > 0) {
          no_kernel_copy_.insert(devices);
        }
        break;
      }
      if (n > 0 || errno == EINTR) continue;
      if (!RefusedByDisk(errno) && errno != EINVAL) return errno;
      if (left == in_info.st_size) no_kernel_copy_.insert(devices);
      break;  // read and write the rest, from where the kernel stopped
    }
  }
  int code = ReadWrite(in, out);
  if (code == 0) ++counts_[static_cast<size_t>(CopyMethod::kReadWrite)];
  return code;
}

}  // namespace kovra
