// What the main window's details pane shows for a mod: authors, description, home page and
// readme, read from its mod.ini, with a readme found by name when mod.ini names none.
#pragma once

#include <string>
#include <vector>

#include "kernel/context.h"

namespace kovra {

struct ModDetails {
  std::vector<std::string> authors;      // one line per "[authors]"
  std::vector<std::string> description;  // lines of the [description] sections
  bool has_homepage = false;
  std::string homepage;
  /// The readme, relative to MODS: mod name + "\" + path inside the mod folder; empty when
  /// none was named or found.
  std::string readme;
};

/// Reads the details of the mod whose folder is MODS\<name> (program folder relative).
/// A [readMe] that would leave the mod folder is logged and ignored.
ModDetails ReadModDetails(Context& ctx, const std::string& name);

}  // namespace kovra
