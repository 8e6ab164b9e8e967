// Reading mod.ini: key lines (compared whole and case-sensitively after their trailing blanks
// and control characters are removed), single-line keys taking the very next line, and list
// keys taking the lines up to the next line that begins with "[".
#pragma once

#include <string>
#include <vector>

namespace kovra {

struct ModIniKey {
  std::string key;                  // e.g. "[modName]"
  std::vector<std::string> values;  // one line for a single-line key (none at the file's end)
};

/// The keys of a mod.ini in file order, repeats included. Lines that are neither keys nor
/// values are dropped; a line beginning with ";" outside a value is a comment.
std::vector<ModIniKey> ParseModIni(const std::vector<std::string>& lines);

}  // namespace kovra
