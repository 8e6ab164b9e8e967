#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/path.h"

namespace kovra {
namespace {

constexpr size_t kOutputBuffer = 64 * 1024;
// A folder changed less than this long before it was listed may change again within the same
// clock tick without its modification time moving, so such a listing is not trusted.
constexpr long kSettleNanos = 50'000'000;

std::string ChildPath(std::string_view folder, std::string_view name) {
  std::string path(folder == "/" ? "" : folder);
  path += '/';
  path += name;
  return path;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool IsSettled(const timespec& mtime) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  long long diff = (static_cast<long long>(now.tv_sec) - mtime.tv_sec) * 1'000'000'000LL +
                   (now.tv_nsec - mtime.tv_nsec);
  return diff > kSettleNanos;
}

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kFolder;
  if (S_ISLNK(mode)) return EntryKind::kLink;
  return EntryKind::kOther;
}

class PosixOutputFile : public OutputFile {
 public:
  explicit PosixOutputFile(int fd) : fd_(fd) {}
  ~PosixOutputFile() override { Close(); }
  bool Write(std::string_view bytes) override {
    if (fd_ < 0 || failed_) return false;
    buffer_.append(bytes);
    if (buffer_.size() >= kOutputBuffer) return Flush();
    return true;
  }
  bool Flush() override {
    if (fd_ < 0 || failed_) return false;
    if (WriteAll(fd_, buffer_) != 0) failed_ = true;
    buffer_.clear();
    return !failed_;
  }
  bool Close() override {
    if (fd_ < 0) return !failed_;
    Flush();
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
    return !failed_;
  }

 private:
  int fd_;
  bool failed_ = false;
  std::string buffer_;
};

// The process's umask, read without changing it (Linux reports it in /proc/self/status).
// Unknown: every bit, so that copies always set their mode themselves.
mode_t ReadUmask() {
  int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 07777;
  char buffer[4096];
  ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  if (n <= 0) return 07777;
  buffer[n] = '\0';
  const char* line = std::strstr(buffer, "\nUmask:");
  if (!line) return 07777;
  return static_cast<mode_t>(std::strtoul(line + 7, nullptr, 8));
}

}  // namespace

uint64_t PosixFileSystem::Listing::NextGeneration() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

bool PosixFileSystem::Listing::Matches(const struct stat& st) const {
  return inode == st.st_ino && device == st.st_dev && SameTime(mtime, st.st_mtim) &&
         SameTime(ctime, st.st_ctim);
}

void PosixFileSystem::Listing::Add(std::string_view name) {
  if (names.count(name)) return;
  // A name in other letter case than names already there may change what a folder path
  // resolves to; a name of its own changes nothing that was resolved.
  if (Find(name)) generation = NextGeneration();
  AddListed(std::string(name));
}

void PosixFileSystem::Listing::AddListed(std::string name) {
  if (HasCapitals(name)) {
    std::vector<std::string>& same = capitals[FoldCase(name)];
    same.insert(std::lower_bound(same.begin(), same.end(), name), name);
  }
  names.insert(std::move(name));
}

void PosixFileSystem::Listing::Remove(std::string_view name) {
  auto found = names.find(name);
  if (found == names.end()) return;
  names.erase(found);
  generation = NextGeneration();
  if (!HasCapitals(name)) return;
  auto it = capitals.find(FoldCase(name));
  if (it == capitals.end()) return;
  std::erase(it->second, name);
  if (it->second.empty()) capitals.erase(it);
}

const std::string* PosixFileSystem::Listing::Find(std::string_view name) const {
  if (auto it = names.find(name); it != names.end()) return &*it;
  std::string key = FoldCase(name);
  // Where names differ only in letter case, one with capitals comes first in byte order.
  if (auto it = capitals.find(key); it != capitals.end()) return &it->second.front();
  if (auto it = names.find(key); it != names.end()) return &*it;
  return nullptr;
}

PosixFileSystem::PosixFileSystem(std::string current_dir) {
  if (current_dir.empty()) {
    char buffer[PATH_MAX];
    current_dir = getcwd(buffer, sizeof buffer) ? buffer : "/";
  }
  cwd_ = "/";
  cwd_ = Normalize(current_dir);
  umask_ = ReadUmask();
}

bool PosixFileSystem::Fail(int code) {
  SetPendingError(code);
  return false;
}

std::string PosixFileSystem::Normalize(std::string_view path) const {
  // Every path of every operation passes here: built in one string, without a string for
  // each part.
  std::string out = IsAbsolutePath(path) ? "/" : cwd_;
  out.reserve(out.size() + path.size() + 1);
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !IsSeparator(path[i])) continue;
    std::string_view part = path.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      size_t cut = out.find_last_of('/');
      out.resize(cut == 0 || cut == std::string::npos ? 1 : cut);
      continue;
    }
    if (out.back() != '/') out += '/';
    out += part;
  }
  return out;
}

PosixFileSystem::Listing* PosixFileSystem::GetListing(std::string_view folder) {
  auto it = cache_.find(folder);
  if (it != cache_.end() && TrustedNow(it->second)) {
    just_validated_ = &it->second;
    return &it->second;
  }
  // The cached entry's key spells the folder already; a new one is spelled once.
  std::string spelled;
  const char* path = it != cache_.end() ? it->first.c_str() : spelled.assign(folder).c_str();
  struct stat st {};
  if (::stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (it != cache_.end()) cache_.erase(it);
    return nullptr;
  }
  if (it != cache_.end() && it->second.confirmed && it->second.Matches(st)) {
    it->second.checked_in = command_;
    just_validated_ = &it->second;
    return &it->second;
  }
  DIR* dir = opendir(path);
  if (!dir) {
    if (it != cache_.end()) cache_.erase(it);
    return nullptr;
  }
  Listing listing;
  listing.generation = Listing::NextGeneration();
  listing.mtime = st.st_mtim;
  listing.ctime = st.st_ctim;
  listing.inode = st.st_ino;
  listing.device = st.st_dev;
  listing.confirmed = IsSettled(st.st_mtim);
  listing.checked_in = command_;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") listing.AddListed(std::move(name));
  }
  closedir(dir);
  Listing& stored = it != cache_.end() ? it->second : cache_[spelled];
  stored = std::move(listing);
  just_validated_ = &stored;
  return &stored;
}

bool PosixFileSystem::TrustedNow(const Listing& listing) const {
  return command_depth_ > 0 && listing.checked_in == command_;
}

void PosixFileSystem::BeginCommand() {
  if (command_depth_++ == 0) ++command_;
}

void PosixFileSystem::EndCommand() {
  if (command_depth_ > 0) --command_depth_;
}

std::string PosixFileSystem::Resolve(std::string_view path) {
  return Resolve(path, nullptr);
}

std::string PosixFileSystem::Resolve(std::string_view path, bool* absent) {
  just_validated_ = nullptr;
  std::string exact = Normalize(path);
  // A folder already listed, or a folder path already resolved, answers for its entries with
  // a check of the folder (and of each folder whose listing chose a name in it): the usual
  // case of many files put into or taken from the same game folders.
  if (exact != "/") {
    const std::string_view parent = NativeParent(exact);
    const std::string_view folder = cache_.count(parent) ? parent : KnownFolder(parent);
    if (!folder.empty()) {
      if (Listing* listing = GetListing(folder)) {
        const std::string_view leaf = NativeLeaf(exact);
        if (const std::string* match = listing->Find(leaf)) return ChildPath(folder, *match);
        if (absent) *absent = true;
        return ChildPath(folder, leaf);
      }
    }
  }
  struct stat st {};
  if (::lstat(exact.c_str(), &st) == 0) return exact;  // exact spelling: one system call

  std::string out = IsAbsolutePath(path) ? "/" : cwd_;
  std::vector<std::string> parts = SplitPath(path);
  // The folder path as spelled and as found, remembered when every part of it was found
  // under a plain name and every listing that chose a name for it can be trusted.
  bool rememberable = true;
  std::vector<Guard> guards;
  bool exists = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == "." || part == "..") {
      if (part == "..") out = std::string(NativeParent(out));
      rememberable = false;
      continue;
    }
    const bool leaf = i + 1 == parts.size();
    if (leaf && exists && rememberable && !guards.empty()) {
      prefixes_[std::string(NativeParent(exact))] = KnownPrefix{out, std::move(guards)};
    }
    std::string name = part;
    if (exists) {
      Listing* listing = GetListing(out);
      if (!listing) {
        exists = false;
      } else if (!listing->names.count(part)) {
        const std::string* match = listing->Find(part);
        if (!match) {
          exists = false;
        } else {
          name = *match;
          if (!leaf) {
            guards.push_back({out, listing->generation});
            rememberable = rememberable && listing->confirmed;
          }
        }
      }
    }
    out = ChildPath(out, name);
  }
  return out;
}

std::string_view PosixFileSystem::KnownFolder(std::string_view spelled) {
  auto it = prefixes_.find(spelled);
  if (it == prefixes_.end()) return "";
  for (const Guard& guard : it->second.guards) {
    Listing* listing = GetListing(guard.folder);
    if (!listing || listing->generation != guard.generation) {
      prefixes_.erase(it);
      return "";
    }
  }
  return it->second.folder;
}

void PosixFileSystem::BeforeChange(const std::string& path) {
  auto it = cache_.find(NativeParent(path));
  if (it == cache_.end()) return;
  if (&it->second == just_validated_) {  // checked by the look-up of this very operation
    just_validated_ = nullptr;
    return;
  }
  if (TrustedNow(it->second)) return;
  // A listing is patched after our own change only if it was up to date before it; a folder
  // changed by someone else since it was listed is listed afresh next time.
  struct stat st {};
  if (::stat(it->first.c_str(), &st) != 0 || !it->second.Matches(st)) {
    cache_.erase(it);
    return;
  }
  it->second.checked_in = command_;
}

void PosixFileSystem::Patch(Listings::iterator it) {
  // Within a command the folder's new times are not read for each change: its listing serves
  // the rest of the command as patched, and is listed afresh after it.
  if (TrustedNow(it->second)) {
    it->second.confirmed = false;
    return;
  }
  struct stat st {};
  if (::stat(it->first.c_str(), &st) != 0) {
    cache_.erase(it);
    return;
  }
  it->second.mtime = st.st_mtim;
  it->second.ctime = st.st_ctim;
  it->second.confirmed = true;
}

void PosixFileSystem::NoteAdded(const std::string& path) {
  auto it = cache_.find(NativeParent(path));
  if (it == cache_.end()) return;
  it->second.Add(NativeLeaf(path));
  Patch(it);
}

void PosixFileSystem::NoteRemoved(const std::string& path, bool was_folder) {
  if (was_folder) {
    std::string prefix = path + "/";
    std::erase_if(cache_, [&](const auto& entry) {
      return entry.first == path || entry.first.compare(0, prefix.size(), prefix) == 0;
    });
  }
  auto it = cache_.find(NativeParent(path));
  if (it == cache_.end()) return;
  it->second.Remove(NativeLeaf(path));
  Patch(it);
}

bool PosixFileSystem::FailChange(const std::string& path, int code) {
  auto it = cache_.find(NativeParent(path));
  if (it != cache_.end()) {
    const bool known = it->second.names.count(NativeLeaf(path)) > 0;
    const bool expected =
        code == ENOTEMPTY || (code == EEXIST && known) || (code == ENOENT && !known);
    if (!expected) cache_.erase(it);
  }
  return Fail(code);
}

bool PosixFileSystem::ChangeDir(std::string_view path) {
  std::string target = Resolve(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return Fail(errno);
  if (!S_ISDIR(st.st_mode)) return Fail(ENOTDIR);
  cwd_ = target;
  return true;
}

EntryInfo PosixFileSystem::Stat(std::string_view path) {
  // A name that a folder's checked listing does not hold needs no second look.
  bool absent = false;
  std::string target = Resolve(path, &absent);
  if (absent) return {};
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) return {};
  return {KindOf(st.st_mode), static_cast<uint64_t>(st.st_size)};
}

std::vector<DirEntry> PosixFileSystem::List(std::string_view folder) {
  std::vector<DirEntry> entries;
  std::string target = Resolve(folder);
  int dir_fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    Fail(errno);
    return entries;
  }
  DIR* dir = fdopendir(dir_fd);
  if (!dir) {
    Fail(errno);
    ::close(dir_fd);
    return entries;
  }
  for (;;) {
    errno = 0;
    dirent* entry = readdir(dir);
    if (!entry) break;
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    DirEntry item{name, EntryKind::kOther, 0};
    struct stat st {};
    if (fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      item.kind = KindOf(st.st_mode);
      item.size = static_cast<uint64_t>(st.st_size);
    }
    entries.push_back(std::move(item));
  }
  if (errno != 0) Fail(errno);  // readdir's own failure (errno was cleared before it)
  closedir(dir);
  return entries;
}

bool PosixFileSystem::CopyFile(std::string_view from, std::string_view to, bool replace) {
  std::string target = Resolve(to);
  BeforeChange(target);
  // A source spelled as on disk opens at once (the exact name wins anyway); only a failed
  // open pays for the look-up without regard to case.
  int in = ::open(Normalize(from).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) in = ::open(Resolve(from).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return Fail(errno);
  struct stat st {};
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return Fail(EINVAL);
  }
  // Without `replace` the exclusive open alone refuses anything already at the target (a
  // link included), so only a replacing copy looks at what is there.
  bool existed = false;
  if (replace) {
    struct stat old {};
    existed = ::lstat(target.c_str(), &old) == 0;
    if (existed && old.st_dev == st.st_dev && old.st_ino == st.st_ino) {
      ::close(in);
      return Fail(EINVAL);  // the same file: replacing it would lose the source
    }
    if (existed && S_ISLNK(old.st_mode)) {
      ::unlink(target.c_str());  // never write through a link
      existed = false;
    }
  }
  // A new file is made under its own name and removed again if the copy fails; a file that
  // is replaced stays whole until a complete copy is renamed over it.
  const mode_t mode = st.st_mode & 07777;
  std::string written = target;
  int out = -1;
  if (!existed) {
    out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (out < 0 && (errno != EEXIST || !replace)) {
      int code = errno;
      ::close(in);
      return FailChange(target, code);
    }
    existed = out < 0;  // made by someone else meanwhile: replace it as asked
  }
  if (existed) {
    written = TemporaryName(target);
    out = mkostemp(written.data(), O_CLOEXEC);
    if (out < 0) {
      int code = errno;
      ::close(in);
      return Fail(code);
    }
  }
  // The copy is on its folder's device, known from the folder's listing when there is one.
  struct stat out_info {};
  auto folder = cache_.find(NativeParent(target));
  if (folder != cache_.end()) out_info.st_dev = folder->second.device;
  int code = folder != cache_.end() || fstat(out, &out_info) == 0
                 ? copier_.Copy(in, st, out, out_info)
                 : errno;
  timespec times[2] = {st.st_atim, st.st_mtim};
  // A new file has the mode asked for unless the umask took bits away; a temporary one is
  // made private and is given the mode here.
  bool set_mode = written != target || (mode & umask_) != 0;
  if (code == 0 && ((set_mode && fchmod(out, mode) != 0) || futimens(out, times) != 0)) {
    code = errno;
  }
  if (::close(out) != 0 && code == 0) code = errno;
  ::close(in);
  if (code == 0 && written != target && ::rename(written.c_str(), target.c_str()) != 0) {
    code = errno;
  }
  if (code != 0) {
    ::unlink(written.c_str());  // no partial file: a new one goes, a replaced one stays
    return FailChange(target, code);
  }
  NoteAdded(target);
  return true;
}

bool PosixFileSystem::MoveFile(std::string_view from, std::string_view to, bool replace) {
  std::string source = Resolve(from);
  std::string target = Resolve(to);
  BeforeChange(source);
  BeforeChange(target);
  struct stat st {};
  if (::lstat(source.c_str(), &st) != 0) return FailChange(source, errno);
  if (replace && S_ISDIR(st.st_mode)) return Fail(EISDIR);
  if (replace && st.st_nlink > 1) {
    // Two names of one file: rename(2) would leave both. The source name goes; the file stays
    // under the target's. A file of one name is the target only as that name reached by
    // another path, which rename(2) leaves alone.
    struct stat there {};
    if (::lstat(target.c_str(), &there) == 0 && there.st_dev == st.st_dev &&
        there.st_ino == st.st_ino && source != target) {
      if (::unlink(source.c_str()) != 0) return FailChange(source, errno);
      NoteRemoved(source, false);
      return true;
    }
  }
  const unsigned flags = replace ? 0 : RENAME_NOREPLACE;
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), flags) == 0) {
    NoteRemoved(source, S_ISDIR(st.st_mode));
    NoteAdded(target);
    return true;
  }
  int code = errno;
  if (code == EINVAL && !replace) {
    // A file system without RENAME_NOREPLACE: test, then rename.
    struct stat there {};
    if (::lstat(target.c_str(), &there) == 0) return FailChange(target, EEXIST);
    if (::rename(source.c_str(), target.c_str()) != 0) return FailChange(target, errno);
    NoteRemoved(source, S_ISDIR(st.st_mode));
    NoteAdded(target);
    return true;
  }
  if (code == EXDEV && S_ISREG(st.st_mode)) {
    if (!CopyFile(source, target, replace)) return false;
    if (::unlink(source.c_str()) != 0) return FailChange(source, errno);
    NoteRemoved(source, false);
    return true;
  }
  return FailChange(code == ENOENT ? source : target, code);
}

bool PosixFileSystem::DeleteFile(std::string_view path) {
  std::string target = Resolve(path);
  BeforeChange(target);
  if (::unlink(target.c_str()) != 0) return FailChange(target, errno);
  NoteRemoved(target, false);
  return true;
}

bool PosixFileSystem::MakeDir(std::string_view path) {
  std::string target = Resolve(path);
  BeforeChange(target);
  if (::mkdir(target.c_str(), 0777) != 0) return FailChange(target, errno);
  NoteAdded(target);
  return true;
}

bool PosixFileSystem::RemoveDir(std::string_view path) {
  std::string target = Resolve(path);
  BeforeChange(target);
  if (::rmdir(target.c_str()) != 0) return FailChange(target, errno);
  NoteRemoved(target, true);
  return true;
}

std::optional<std::string> PosixFileSystem::ReadFileHead(std::string_view path, size_t count) {
  std::string target = Resolve(path);
  int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(errno);
    return std::nullopt;
  }
  // Read straight into a string of the file's size (one byte more sees the end at once);
  // a file that grows meanwhile is read on in larger steps.
  struct stat st {};
  size_t expected = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
  std::string data(std::min(count, expected + 1), '\0');
  size_t used = 0;
  while (used < count) {
    if (used == data.size()) data.resize(std::min(count, used + std::max(used, size_t{1} << 16)));
    ssize_t n = ::read(fd, data.data() + used, data.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  ::close(fd);
  data.resize(used);
  return data;
}

std::optional<std::string> PosixFileSystem::ReadFile(std::string_view path) {
  return ReadFileHead(path, SIZE_MAX);
}

bool PosixFileSystem::WriteFile(std::string_view path, std::string_view bytes, bool atomic) {
  std::string target = Resolve(path);
  if (!atomic) return WriteInPlace(target, bytes, /*append=*/false);
  BeforeChange(target);
  std::string temp;
  if (int code = WriteTemporary(target, bytes, temp)) return Fail(code);
  if (!RenameOver(temp, target)) return false;
  // The rename lives in the folder: until the folder is synced a crash may bring back the
  // old content, or no file at all.
  int folder =
      ::open(std::string(NativeParent(target)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

int PosixFileSystem::WriteTemporary(const std::string& target, std::string_view bytes,
                                    std::string& temp) {
  struct stat old {};
  const bool existed = ::lstat(target.c_str(), &old) == 0;
  temp = TemporaryName(target);
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  const mode_t mode = existed && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : 0644;
  int code = WriteAll(fd, bytes);
  if (code == 0 && (fchmod(fd, mode) != 0 || fsync(fd) != 0)) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code != 0) ::unlink(temp.c_str());
  return code;
}

bool PosixFileSystem::RenameOver(const std::string& temp, const std::string& target) {
  struct stat old {};
  const bool existed = ::lstat(target.c_str(), &old) == 0;
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    int code = errno;
    ::unlink(temp.c_str());
    return FailChange(target, code);
  }
  if (!existed) NoteAdded(target);
  return true;
}

class PosixFileSystem::Prepared : public PreparedFile {
 public:
  Prepared(PosixFileSystem& owner, std::string target, std::string temp)
      : owner_(owner), target_(std::move(target)), temp_(std::move(temp)) {}
  ~Prepared() override {
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }
  bool Commit() override {
    if (temp_.empty()) return false;  // committed before
    std::string temp = std::exchange(temp_, std::string());
    owner_.just_validated_ = nullptr;  // no look-up of its own: the folder is checked afresh
    owner_.BeforeChange(target_);
    return owner_.RenameOver(temp, target_);
  }

 private:
  PosixFileSystem& owner_;
  std::string target_;
  std::string temp_;
};

std::unique_ptr<PreparedFile> PosixFileSystem::PrepareFile(std::string_view path,
                                                           std::string_view bytes) {
  std::string target = Resolve(path);
  std::string temp;
  if (int code = WriteTemporary(target, bytes, temp)) {
    Fail(code);
    return nullptr;
  }
  return std::make_unique<Prepared>(*this, std::move(target), std::move(temp));
}

int PosixFileSystem::OpenForWriting(const std::string& target, bool append) {
  BeforeChange(target);
  struct stat old {};
  const bool existed = ::lstat(target.c_str(), &old) == 0;
  if (existed && S_ISLNK(old.st_mode) && !append) ::unlink(target.c_str());
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  int fd = ::open(target.c_str(), flags, 0666);
  if (fd >= 0 && !existed) NoteAdded(target);
  return fd;
}

bool PosixFileSystem::WriteInPlace(const std::string& target, std::string_view bytes, bool append) {
  int fd = OpenForWriting(target, append);
  if (fd < 0) return Fail(errno);
  int code = WriteAll(fd, bytes);
  if (::close(fd) != 0 && code == 0) code = errno;
  return code == 0 ? true : Fail(code);
}

bool PosixFileSystem::AppendFile(std::string_view path, std::string_view bytes) {
  return WriteInPlace(Resolve(path), bytes, /*append=*/true);
}

std::unique_ptr<OutputFile> PosixFileSystem::OpenOutput(std::string_view path, bool append) {
  int fd = OpenForWriting(Resolve(path), append);
  if (fd < 0) {
    Fail(errno);
    return nullptr;
  }
  return std::make_unique<PosixOutputFile>(fd);
}

std::optional<DiskSpace> PosixFileSystem::SpaceOn(std::string_view path) {
  const std::string native = Resolve(path);
  struct statvfs disk {};
  struct stat st {};
  if (::statvfs(native.c_str(), &disk) != 0 || ::stat(native.c_str(), &st) != 0) {
    Fail(errno);
    return std::nullopt;
  }
  return DiskSpace{static_cast<uint64_t>(st.st_dev),
                   static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize,
                   static_cast<uint64_t>(disk.f_blocks - disk.f_bfree) * disk.f_frsize};
}

bool PosixFileSystem::CanWriteIn(std::string_view folder) {
  // AT_EACCESS: the rights this process writes with. A read-only mount says EROFS even to root.
  if (::faccessat(AT_FDCWD, Resolve(folder).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return Fail(errno);
  }
  return true;
}

}  // namespace kovra
