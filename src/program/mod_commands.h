// The command line's mod commands: --list, --activate, --deactivate, --delete.
#pragma once

#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "program/command_session.h"
#include "program/json_output.h"

namespace kovra {

/// The catalogue's mods in the list's order, each with the other active mods sharing a file.
std::vector<ModListing> ListMods(const Catalogue& catalogue);

/// The item of the mod whose folder name under MODS is `name`, without regard to case; null
/// when none. The window uses it too, to name a mod it has just installed.
ModItem* FindMod(Catalogue& catalogue, std::string_view name);

int ListCommand(CommandSession& session);
int ActivateCommand(CommandSession& session);
int DeactivateCommand(CommandSession& session);
int DeleteCommand(CommandSession& session);

}  // namespace kovra
