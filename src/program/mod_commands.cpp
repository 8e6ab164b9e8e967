/*
 * Carries out the mod commands on the session's catalogue and engine. ListMods turns each
 * catalogue item into a ModListing carrying the names of conflicting active mods, and ListCommand
 * prints these as JSON or as aligned columns. The other commands resolve the argument through
 * NamedMod and FindMod, report on err when no mod matches, and pass the record to the engine.
 * Their exit status follows the record's state afterwards.
 */
#include "program/mod_commands.h"

#include <algorithm>

#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {
namespace {

// The mod named on the command line, or null after saying that there is none.
ModRecord* NamedMod(CommandSession& session) {
  const std::string& name = session.command.argument;
  ModItem* item = FindMod(session.app.catalogue, name);
  if (!item) session.err << "There is no mod named " << name << " in MODS.\n";
  return item ? item->record.get() : nullptr;
}

}  // namespace

std::vector<ModListing> ListMods(const Catalogue& catalogue) {
  // The active files are indexed once and shared by every ConflictingMods call below, rather than
  // rebuilt for each mod.
  const PlacedFiles placed_by = catalogue.IndexActiveFiles();
  const std::vector<ModItem>& items = catalogue.items();
  std::vector<ModListing> listings;
  for (size_t i = 0; i < items.size(); ++i) {
    const ModRecord& record = *items[i].record;
    ModListing listing{record.name, items[i].caption, record.active, {}};
    for (int mod : catalogue.ConflictingMods(static_cast<int>(i), record, placed_by)) {
      // ConflictingMods yields item indices; each is turned into that mod's folder name.
      listing.conflicts.push_back(items[mod].record->name);
    }
    listings.push_back(std::move(listing));
  }
  return listings;
}

ModItem* FindMod(Catalogue& catalogue, std::string_view name) {
  // The wanted name is case-folded and passed through Cut255 before it is compared, so stored
  // names must already be in that form to match.
  const std::string wanted = Cut255(FoldCase(name));
  for (ModItem& item : catalogue.items()) {
    if (item.record->name == wanted) return &item;
  }
  return nullptr;
}

int ListCommand(CommandSession& session) {
  std::vector<ModListing> mods = ListMods(session.app.catalogue);
  if (session.command.json) {
    session.out << ModsJson(mods);
    return session.Status(true);
  }
  size_t width = 0;
  for (const ModListing& mod : mods) width = std::max(width, mod.name.size());
  for (const ModListing& mod : mods) {
    // Pads each name to the longest one plus two spaces; with the names "a" and "rival", "a" gets
    // 5 - 1 + 2 = 6 spaces. Width is never below a name's size, so the subtraction cannot wrap.
    std::string line = mod.name + std::string(width - mod.name.size() + 2, ' ') +
                       (mod.active ? "active    " : "inactive  ") + mod.caption;
    for (size_t i = 0; i < mod.conflicts.size(); ++i) {
      line += (i == 0 ? "  (conflicts with: " : ", ") + mod.conflicts[i];
    }
    if (!mod.conflicts.empty()) line += ")";
    session.out << line << "\n";
  }
  return session.Status(true);
}

int ActivateCommand(CommandSession& session) {
  ModRecord* record = NamedMod(session);
  if (!record) return kExitFailed;
  session.engine.Activate(record);
  return session.Status(record->active);
}

int DeactivateCommand(CommandSession& session) {
  ModRecord* record = NamedMod(session);
  if (!record) return kExitFailed;
  // A mod that is already inactive counts as done, not as a failure, with a note on err.
  if (!record->active) {
    session.err << "The mod " << record->name << " is not active.\n";
    return kExitDone;
  }
  session.engine.Deactivate(record);
  return session.Status(!record->active);
}

int DeleteCommand(CommandSession& session) {
  ModRecord* record = NamedMod(session);
  if (!record) return kExitFailed;
  return session.Status(session.engine.Delete(record));
}

}  // namespace kovra
