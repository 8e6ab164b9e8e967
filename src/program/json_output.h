// The command line's JSON documents (--json): one compact document and a newline each.
#pragma once

#include <string>
#include <vector>

#include "engine/game_check.h"

namespace kovra {

/// One mod as --list shows it.
struct ModListing {
  std::string name;
  std::string caption;
  bool active = false;
  /// Names of the other active mods that place one of this mod's files.
  std::vector<std::string> conflicts;
};

/// {"mods": [{"name", "caption", "active", "conflicts": [names]}]}, in the given order.
std::string ModsJson(const std::vector<ModListing>& mods);
/// {"sets": [names], "in_use": name}; "in_use" is null when no set is recorded in use.
std::string SetsJson(const std::vector<std::string>& sets, const std::string& in_use);
/// {"ok": bool, "problems": [{"kind", "path", "detail"}]}.
std::string VerifyJson(const std::vector<GameProblem>& problems);

}  // namespace kovra
