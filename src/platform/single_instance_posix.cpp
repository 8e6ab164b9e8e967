/*
 * Holds a non-blocking exclusive flock on a per-user lock file; the descriptor stays in fd_ until
 * destruction, whose close releases the lock.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/single_instance.h"

namespace kovra {

SingleInstance::SingleInstance(std::string lock_path) : path_(std::move(lock_path)) {
  if (path_.empty()) path_ = RuntimeDir() + "/kovra-" + std::to_string(getuid()) + ".lock";
}

SingleInstance::~SingleInstance() {
  if (fd_ >= 0) ::close(fd_);
}

bool SingleInstance::Acquire() {
  // A second Acquire by the holder succeeds without reopening the file.
  if (fd_ >= 0) return true;
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no lock file possible: do not keep the player out
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace kovra
