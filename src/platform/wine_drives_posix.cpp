/*
 * Maps Unix paths to the Windows paths a program under Wine sees. It resolves each dosdevices
 * drive link of a prefix and picks the drive folder that holds the path. WinePrefixesFor chooses
 * the prefixes to search, and WindowsPathUnderWine tries them in order before falling back to Z:.
 */
#include <cstdlib>

#include "platform/environment.h"
#include "platform/native_path.h"
#include "platform/wine_drives.h"

namespace kovra {
namespace {

std::string ToWindows(char letter, const std::string& rest) {
  // One leading slash of rest is dropped and the others become backslashes. ('c', "/games/shock2")
  // gives C:\games\shock2, and ('c', "") gives C:\.
  std::string out(1, static_cast<char>(letter - 'a' + 'A'));
  out += ":\\";
  for (char c : rest.substr(rest.empty() || rest[0] != '/' ? 0 : 1)) out += c == '/' ? '\\' : c;
  return out;
}

}  // namespace

std::string DefaultWinePrefix() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix && prefix[0] == '/') return prefix;
  return HomeDir() + "/.wine";
}

std::string WineDriveFolder(const std::string& prefix, char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return "";
  std::string device = prefix + "/dosdevices/" + letter + ":";
  return IsFolder(device) ? RealPath(device) : "";
}

std::vector<std::string> WinePrefixesFor(const std::string& unix_path) {
  std::vector<std::string> prefixes;
  std::string folder = RealPath(unix_path);
  while (!folder.empty() && folder != "/") {
    if (IsFolder(folder + "/dosdevices")) {
      prefixes.push_back(folder);
      break;
    }
    size_t slash = folder.find_last_of('/');
    // A top-level folder such as /opt becomes "/", which ends the loop without checking
    // /dosdevices.
    folder = slash == 0 ? "/" : folder.substr(0, slash);
  }
  std::string fallback = DefaultWinePrefix();
  // The default prefix is added unless it resolves to the prefix already found, so one prefix is
  // never searched twice.
  if (prefixes.empty() || RealPath(fallback) != prefixes.front()) prefixes.push_back(fallback);
  return prefixes;
}

std::string WindowsPathUnderWine(const std::string& unix_path,
                                 const std::vector<std::string>& prefixes) {
  std::string path = RealPath(unix_path);
  for (const std::string& prefix : prefixes) {
    char best = 0;
    std::string best_folder;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      std::string folder = WineDriveFolder(prefix, letter);
      if (folder.empty() || !IsSameOrBelow(path, folder)) continue;
      if (best == 0 || folder.size() > best_folder.size()) {
        best = letter;
        best_folder = folder;
      }
    }
    if (best != 0) {
      // With the folder /x/library and the path /x/library/SS2, rest is /SS2 and the result is
      // D:\SS2.
      std::string rest = best_folder == "/" ? path : path.substr(best_folder.size());
      return ToWindows(best, rest);
    }
  }
  return ToWindows('z', path);
}

}  // namespace kovra
