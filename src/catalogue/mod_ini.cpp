/*
 * Turns mod.ini's lines into keys with their values. Each line, trimmed on the right, is compared
 * with the known key names. A single-line key takes the next line, and a list key takes lines
 * until one that begins with "[". Any line that is not a known key falls through both branches and
 * is dropped.
 */
#include "catalogue/mod_ini.h"

#include <algorithm>
#include <array>

#include "platform/text_file.h"

namespace kovra {
namespace {

constexpr std::array<const char*, 6> kSingleLineKeys = {"[modName]", "[icon]",        "[iconFile]",
                                                        "[authors]", "[modHomepage]", "[readMe]"};
constexpr std::array<const char*, 3> kListKeys = {"[user.cfg]", "[description]", "[copy&move]"};

bool IsOneOf(const std::string& text, const auto& keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* key) { return text == key; });
}

}  // namespace

std::vector<ModIniKey> ParseModIni(const std::vector<std::string>& lines) {
  std::vector<ModIniKey> keys;
  size_t i = 0;
  while (i < lines.size()) {
    std::string key = TrimRight(lines[i]);
    ++i;
    if (IsOneOf(key, kSingleLineKeys)) {
      ModIniKey entry{key, {}};
      // The next line is taken whatever it holds, so "[modName]" followed by "[icon]" gives the
      // value "[icon]", and "[icon]" is not read as a key.
      if (i < lines.size()) entry.values.push_back(lines[i++]);
      keys.push_back(std::move(entry));
    } else if (IsOneOf(key, kListKeys)) {
      ModIniKey entry{key, {}};
      // An empty line is a value and does not end the list.
      while (i < lines.size() && (lines[i].empty() || lines[i][0] != '[')) {
        entry.values.push_back(lines[i++]);
      }
      keys.push_back(std::move(entry));
    }
  }
  return keys;
}

}  // namespace kovra
