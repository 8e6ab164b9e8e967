// The freedesktop.org trash, written here rather than taken from Qt: Qt 6.4's
// QFile::moveToTrash gets cases wrong that trash_test.cpp shows (each checked against it):
// - it writes the record's Path without percent-encoding, so a file manager cannot put back a
//   file whose path holds "%" (MovesTheFileIntoTheHomeTrashWithItsRecord);
// - without a usable $XDG_DATA_HOME/Trash it makes files/ and info/ in the working folder and
//   reports the file trashed (LeavesTheFileWhereItIsWhenThereIsNoTrash);
// - with an info folder that cannot take the record it loops forever
//   (RefusesATrashThatCannotKeepTheRecord);
// - it refuses a link whose target is gone (TrashesALinkWhoseTargetIsGone).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/environment.h"
#include "platform/file_copy.h"
#include "platform/path.h"
#include "platform/trash.h"

namespace kovra {
namespace {

// The path as a .trashinfo file records it: every byte but the unreserved ones and "/"
// percent-encoded.
std::string EncodePath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string DeletionDate() {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// True when `path` is a real folder (not a link to one) owned by us, after making it with
// `mode` when it was missing.
bool OwnFolder(const std::string& path, mode_t mode) {
  if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

bool MakeParents(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::string parent(NativeParent(path));
  if (parent != path && !MakeParents(parent)) return false;
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Renames `source` into the trash folder `trash` (with its files/ and info/), recording
// `recorded` as where it came from. The info file is made first, exclusively, which reserves
// the name; it goes again when the rename fails.
bool TrashInto(const std::string& trash, const std::string& source, const std::string& recorded) {
  if (!OwnFolder(trash, 0700) || !OwnFolder(trash + "/files", 0700) ||
      !OwnFolder(trash + "/info", 0700)) {
    return false;
  }
  std::string base(NativeLeaf(source));
  std::string record =
      "[Trash Info]\nPath=" + EncodePath(recorded) + "\nDeletionDate=" + DeletionDate() + "\n";
  for (int n = 1; n < 100000; ++n) {
    std::string name = n == 1 ? base : base + "." + std::to_string(n);
    std::string info = trash + "/info/" + name + ".trashinfo";
    int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    bool written = WriteAll(fd, record) == 0;
    written = close(fd) == 0 && written;
    std::string target = trash + "/files/" + name;
    struct stat st {};
    if (written && lstat(target.c_str(), &st) == 0) {  // a stray file without its record
      unlink(info.c_str());
      continue;
    }
    if (written && rename(source.c_str(), target.c_str()) == 0) return true;
    unlink(info.c_str());
    return false;
  }
  return false;
}

// The top folder of the file system that holds `path`: the highest ancestor on the same device.
std::string TopFolder(const std::string& path, dev_t device) {
  std::string top(NativeParent(path));
  while (top != "/") {
    std::string up(NativeParent(top));
    struct stat st {};
    if (stat(up.c_str(), &st) != 0 || st.st_dev != device) break;
    top = up;
  }
  return top;
}

}  // namespace

FreedesktopTrash::FreedesktopTrash(std::string data_home)
    : data_home_(data_home.empty() ? DataHome() : std::move(data_home)) {}

bool FreedesktopTrash::MoveToTrash(const std::string& absolute_path) {
  struct stat file {};
  if (absolute_path.empty() || absolute_path[0] != '/' ||
      lstat(absolute_path.c_str(), &file) != 0 || S_ISDIR(file.st_mode)) {
    return false;
  }
  // The home trash serves the file systems its folder is on; its folder is made on demand,
  // so the device is read from the nearest folder that exists.
  std::string existing = data_home_;
  struct stat home {};
  while (stat(existing.c_str(), &home) != 0 && existing != "/")
    existing = std::string(NativeParent(existing));
  if (home.st_dev == file.st_dev) {
    return MakeParents(data_home_) &&
           TrashInto(data_home_ + "/Trash", absolute_path, absolute_path);
  }

  // Another file system: its own trash at its top folder, with paths recorded relative to it.
  std::string top = TopFolder(absolute_path, file.st_dev);
  std::string relative = absolute_path.substr(top == "/" ? 1 : top.size() + 1);
  std::string uid = std::to_string(geteuid());
  std::string shared = (top == "/" ? "" : top) + "/.Trash";
  struct stat st {};
  if (lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
      TrashInto(shared + "/" + uid, absolute_path, relative)) {
    return true;
  }
  return TrashInto(shared + "-" + uid, absolute_path, relative);
}

}  // namespace kovra
