/*
 * Builds the mod list from the MODS folder and works out each mod's state. LoadMods reads the
 * active names, makes one item per mod folder with its file list (written by LoadAllFiles when
 * missing) and its mod.ini settings, sorts the items by caption, and then calls RecomputeActive.
 * RecomputeActive rereads the active names, indexes every active mod's files by hash, and marks an
 * inactive mod as conflicting when an active mod places one of its files. Mods are identified by
 * their position in items_, so an index built by IndexActiveFiles holds only until items_ changes.
 */
#include "catalogue/catalogue.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "catalogue/file_list.h"
#include "catalogue/inventory.h"
#include "catalogue/mod_ini.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {
namespace {

// A decimal integer filling the whole text (blanks around it allowed).
bool ParseInteger(const std::string& text, int& value) {
  // Blanks are trimmed first, and from_chars must consume all that is left: "12" gives 12, while
  // "12a", "" and "+3" fail.
  std::string trimmed = Trim(text);
  const char* end = trimmed.data() + trimmed.size();
  auto [stop, error] = std::from_chars(trimmed.data(), end, value);
  return !trimmed.empty() && error == std::errc() && stop == end;
}

}  // namespace

void Catalogue::LoadMods() {
  ctx_.log.LogCall("LoadMods");
  items_.clear();
  // The active names are read before the items are built, so each record's active flag can be set
  // as the record is made.
  GetActive();
  ctx_.log.LogFile("...building mods list...");
  std::vector<DirEntry> entries = ctx_.fs.List("MODS");
  // Counts the folders under each case-folded name: "HUD" and "hud" both count under "hud", giving
  // 2.
  std::unordered_map<std::string, int> spellings;
  for (const DirEntry& entry : entries) {
    if (entry.IsFolder()) ++spellings[Cut255(FoldCase(entry.name))];
  }
  for (const DirEntry& entry : entries) {
    if (!entry.IsFolder()) continue;
    // Every path of a mod is built from its lower-cased name, which reaches one of the folders
    // whose names differ only in letter case: that one is the mod, file list and all.
    std::string folded = Cut255(FoldCase(entry.name));
    // Only when names collide is the folder checked. The one that the folded path resolves to is
    // kept, and every other spelling is skipped.
    if (spellings[folded] > 1 && BaseName(ctx_.fs.Resolve("MODS\\" + folded)) != entry.name) {
      ctx_.log.LogScreen("Unexpected: MODS\\" + entry.name +
                         " has the name of another mod folder in other letter case - skipped.");
      continue;
    }
    ModItem item;
    item.record = std::make_unique<ModRecord>();
    ModRecord& record = *item.record;
    // The paths use the folder's own spelling, while the name stored on the next line is folded.
    LoadAllFiles(record, "MODS\\" + entry.name + "\\MOD\\", "MODS\\" + entry.name + "\\files.dta");
    record.name = Cut255(FoldCase(entry.name));
    item.caption = record.name;
    record.active = IsModActive(record.name);
    ReadModIni(item, record.name);
    items_.push_back(std::move(item));
  }
  ctx_.fs.TakePendingError();
  // The disk lists folders in no useful order: players look for a mod by its caption.
  std::stable_sort(items_.begin(), items_.end(), [](const ModItem& a, const ModItem& b) {
    std::string left = FoldCase(a.caption), right = FoldCase(b.caption);
    // Captions are compared case-folded, and equal captions fall back to the folder name, so two
    // mods both captioned "HUD" are ordered by name.
    return left != right ? left < right : a.record->name < b.record->name;
  });
  ctx_.log.LogScreen("  " + std::to_string(items_.size()) + " mods have been found.");
  // Called last, because the conflict checks use the item positions that the sort has just
  // changed.
  RecomputeActive();
}

void Catalogue::ReadModIni(ModItem& item, const std::string& folder) {
  ModRecord& record = *item.record;
  std::optional<std::vector<std::string>> lines =
      ReadLines(ctx_.fs, "MODS\\" + folder + "\\mod.ini");
  ctx_.fs.TakePendingError();
  if (!lines) {
    ctx_.log.LogFile(folder + " doesn't have mod.ini - i can live with that.");
    return;
  }
  for (ModIniKey& key : ParseModIni(*lines)) {
    // [user.cfg] is handled even when it has no values; other keys with no value are skipped
    // below.
    if (key.key == "[user.cfg]") {
      item.image = kConfigModImage;
      for (const std::string& line : key.values) {
        ++record.userCfgCount;
        // Each line goes to the front, so the lines end up in reverse of the file's order: a, b, c
        // are held as c, b, a.
        record.userCfgLines.insert(record.userCfgLines.begin(), Cut255(line));
      }
      continue;
    }
    if (key.values.empty()) continue;
    const std::string& value = key.values.front();
    if (key.key == "[modName]") {
      // A later key overwrites an earlier one; of the image keys, the last one read sets
      // item.image.
      item.caption = value;
    } else if (key.key == "[icon]") {
      int index = 0;
      if (ParseInteger(value, index)) {
        item.image = index;
      } else {
        ctx_.log.LogFile("Unexpected: [icon] of " + folder + " is not a number: " + value);
      }
    } else if (key.key == "[iconFile]") {
      // Only trailing blanks are trimmed. A path that ConfinePath rejects leaves the item as it
      // was.
      std::string file = TrimRight(value);
      std::optional<std::string> confined = ConfinePath(file);
      if (!confined) {
        ctx_.log.LogFile("Unexpected: [iconFile] of " + folder + " leaves its folder: " + file);
        continue;
      }
      item.image = kIconFileImage;
      item.icon_file = ctx_.fs.Resolve("MODS\\" + folder + "\\" + *confined);
    }
  }
}

void Catalogue::LoadAllFiles(ModRecord& record, const std::string& payload,
                             const std::string& list_path) {
  ctx_.log.LogCall("LoadAllFiles:" + list_path);
  // With no files.dta, one is built by listing the MOD folder and written out, and is then read
  // back like any other.
  if (!ctx_.fs.FileExists(list_path)) {
    ctx_.log.LogFile("File " + list_path + " didn't exist - time todo it myself.");
    std::string lines;
    std::string program = ctx_.fs.CurrentDir();
    // The files are listed relative to the payload folder, and the previous directory is restored
    // afterwards; a missing payload writes an empty list.
    if (ctx_.fs.DirExists(payload) && ctx_.fs.ChangeDir(payload)) {
      ListFiles(ctx_.fs, "", lines);
      ctx_.fs.ChangeDir(program);
    }
    ctx_.fs.TakePendingError();
    if (!ctx_.fs.WriteFile(list_path, lines, /*atomic=*/true)) {
      ctx_.fs.TakePendingError();
      ctx_.log.LogScreen("Unexpected: Serious shit - couldn't create " + list_path + "!");
      // On a failed write the record's file list is left unset.
      return;
    }
  }
  std::optional<std::string> bytes = ctx_.fs.ReadFile(list_path);
  ctx_.fs.TakePendingError();
  if (!bytes) {
    ctx_.log.LogScreen("Unexpected: WTF!? " + list_path + " still not found!?");
    return;
  }
  // A list shipped with a mod may spell a path "obj/x.bin" or ".\obj\x.bin": one form, so
  // that it matches the inventory and the other mods' lists.
  record.SetFiles(ParseFileList(std::move(*bytes)));
}

void Catalogue::GetActive() {
  ctx_.log.LogCall("GetActive");
  active_.clear();
  std::optional<std::vector<std::string>> lines = ReadLines(ctx_.fs, "activemod.dta");
  ctx_.fs.TakePendingError();
  if (!lines) {
    ctx_.log.LogScreen("Unexpected: can't open activemod.dta");
    return;
  }
  for (const std::string& line : *lines) {
    // Blank lines are skipped.
    if (!line.empty()) active_.insert(Cut255(line));
  }
}

bool Catalogue::IsModActive(std::string_view name) const {
  return active_.count(FoldCase(name)) > 0;
}

void Catalogue::RecomputeActive() {
  ctx_.log.LogCall("RecomputeActive");
  GetActive();
  // Each record's active flag is refreshed before the index is built, because the index reads it.
  for (ModItem& item : items_) item.record->active = IsModActive(item.record->name);
  PlacedFiles placed_by = IndexActiveFiles();
  int last = static_cast<int>(items_.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    ModItem& item = items_[i];
    ModRecord& record = *item.record;
    if (record.active) {
      item.state = kStateActive;  // an active mod keeps the conflict text it had
    } else if (record.fileCount != 0) {
      // Here last is the final index, so every active mod that places one of this mod's files is
      // listed.
      record.conflicts = Cut255(GetConflictsList(i, last, record, placed_by));
      item.state = record.conflicts.empty() ? kStateInactive : kStateConflict;
    } else {
      // A mod without files has nothing to conflict over.
      item.state = kStateInactive;
    }
  }
}

PlacedFiles Catalogue::IndexActiveFiles() const {
  PlacedFiles placed_by;
  // Counted first, so the index reserves room once for every active file.
  size_t count = 0;
  for (const ModItem& item : items_) {
    if (item.record->active) count += item.record->files.size();
  }
  placed_by.Reserve(count);
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const ModRecord& record = *items_[i].record;
    if (!record.active) continue;
    for (size_t f = 0; f < record.files.size(); ++f) {
      // Each path is added with its precomputed hash and the position of the mod that places it.
      placed_by.Add(record.files[f], record.files.HashAt(f), i);
    }
  }
  return placed_by;
}

std::string Catalogue::GetConflictsList(int own_index, int last_index, const ModRecord& record) {
  // Builds a fresh index, so each call makes a pass over every active mod's files; RecomputeActive
  // builds the index once and passes it in.
  return GetConflictsList(own_index, last_index, record, IndexActiveFiles());
}

std::string Catalogue::GetConflictsList(int own_index, int last_index, const ModRecord& record,
                                        const PlacedFiles& placed_by) {
  ctx_.log.LogCall("GetConflictsList:" + record.name);
  std::string text;
  for (int i : ConflictingMods(own_index, record, placed_by)) {
    // ConflictingMods returns indices in ascending order, so the first one beyond last_index ends
    // the list.
    if (i > last_index) break;
    if (!text.empty()) text += ", ";
    text += items_[i].caption;
  }
  return text;
}

std::vector<int> Catalogue::ConflictingMods(int own_index, const ModRecord& record,
                                            const PlacedFiles& placed_by) const {
  // Which active mods place one of this mod's files: one hashed look-up per file.
  std::vector<bool> conflicting(items_.size(), false);
  const PathList& files = record.files;
  for (size_t f = 0; f < files.size(); ++f) {
    placed_by.ForEachPlacer(files[f], files.HashAt(f), [&](int mod) { conflicting[mod] = true; });
  }
  std::vector<int> mods;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    // The mod's own position is left out; it appears in the index only when the mod is active.
    if (i != own_index && conflicting[i]) mods.push_back(i);
  }
  return mods;
}

int Catalogue::IndexOf(const ModRecord* record) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].record.get() == record) return static_cast<int>(i);
  }
  // -1 when the record is not in the list.
  return -1;
}

void Catalogue::RemoveItem(int index) {
  // Indices out of range, such as -1 from IndexOf, are ignored.
  if (index >= 0 && index < static_cast<int>(items_.size())) items_.erase(items_.begin() + index);
}

}  // namespace kovra
