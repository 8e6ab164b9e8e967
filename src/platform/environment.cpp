/*
 * Finds per-user folders from XDG variables, each accepted only when absolute, with fallbacks
 * under the home folder. It finds the running executable's folder through /proc.
 */
#include "platform/environment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace kovra {
namespace {

std::string FromEnv(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // The XDG rules say relative values are invalid and must be ignored.
  if (value && value[0] == '/') return value;
  return fallback;
}

}  // namespace

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  // An empty $HOME counts as unset; with no password entry either, "/tmp" is used.
  if (home && home[0]) return home;
  if (passwd* pw = getpwuid(getuid())) return pw->pw_dir;
  return "/tmp";
}

std::string StateHome() {
  return FromEnv("XDG_STATE_HOME", HomeDir() + "/.local/state");
}
std::string DataHome() {
  return FromEnv("XDG_DATA_HOME", HomeDir() + "/.local/share");
}
std::string ConfigHome() {
  return FromEnv("XDG_CONFIG_HOME", HomeDir() + "/.config");
}

std::string RuntimeDir() {
  // Usable only when absolute and naming an existing folder; otherwise $TMPDIR when absolute, else
  // /tmp.
  std::string dir = FromEnv("XDG_RUNTIME_DIR", "");
  struct stat st {};
  if (!dir.empty() && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dir;
  return FromEnv("TMPDIR", "/tmp");
}

std::string LogFilePath() {
  return StateHome() + "/kovra/kovra.log";
}

std::string ExecutableFolder() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.find_last_of('/');
  // For an executable at the root, e.g. "/kovra", the slash is at 0 and "/" is returned rather
  // than an empty string; "/opt/k/bin/kovra" gives "/opt/k/bin".
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace kovra
