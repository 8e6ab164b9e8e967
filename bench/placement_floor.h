// The least the disk must do to put a mod's files into a game folder and take them out again,
// in plain system calls: the floor that Kovra's activation and deactivation are measured
// against besides cp -r and rm -r, which keep no backups of the files they would replace.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace kovra::bench {

struct FloorFile {
  std::string source;     // absolute
  std::string target;     // absolute
  bool replaces = false;  // a game file is at the target: it is renamed to its backup first
};

inline std::string FloorParent(const std::string& path) {
  return path.substr(0, path.find_last_of('/'));
}

/// A clone where the disk can, else a copy in the kernel; the modification time is kept.
inline bool FloorCopy(const std::string& source, const std::string& target) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  bool ok = fstat(in, &st) == 0;
  int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  ok = ok && out >= 0;
  if (ok && st.st_size > 0 && ::ioctl(out, FICLONE, in) != 0) {
    off_t left = st.st_size;
    while (ok && left > 0) {
      ssize_t n = copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
      ok = n > 0;
      left -= n;
    }
  }
  timespec times[2] = {st.st_atim, st.st_mtim};
  ok = ok && futimens(out, times) == 0;
  if (out >= 0) ::close(out);
  ::close(in);
  return ok;
}

/// Puts every file in, making the folders that are missing (remembered in `made`, parents
/// first).
inline bool PlaceFloor(const std::vector<FloorFile>& files, std::vector<std::string>& made) {
  for (const FloorFile& file : files) {
    if (file.replaces && renameat2(AT_FDCWD, file.target.c_str(), AT_FDCWD,
                                   (file.target + ".kovrabak").c_str(), RENAME_NOREPLACE) != 0) {
      return false;
    }
    if (FloorCopy(file.source, file.target)) continue;
    // A missing folder: made with its missing parents (remembered parents first), and the
    // copy tried again.
    std::vector<std::string> missing;
    std::string folder = FloorParent(file.target);
    while (::mkdir(folder.c_str(), 0777) != 0) {
      if (errno != ENOENT) return false;
      missing.push_back(folder);
      folder = FloorParent(folder);
    }
    made.push_back(folder);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      if (::mkdir(it->c_str(), 0777) != 0) return false;
      made.push_back(*it);
    }
    if (!FloorCopy(file.source, file.target)) return false;
  }
  return true;
}

/// Takes every file out again: a backup goes back over the copy, another copy is deleted;
/// then the folders that were made go, deepest first.
inline bool RemoveFloor(const std::vector<FloorFile>& files, const std::vector<std::string>& made) {
  for (const FloorFile& file : files) {
    bool ok = file.replaces
                  ? ::rename((file.target + ".kovrabak").c_str(), file.target.c_str()) == 0
                  : ::unlink(file.target.c_str()) == 0;
    if (!ok) return false;
  }
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    if (::rmdir(it->c_str()) != 0) return false;
  }
  return true;
}

}  // namespace kovra::bench
