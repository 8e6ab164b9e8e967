/*
 * Compares the game folder with Kovra's records and collects each mismatch as a GameProblem,
 * without writing anything. CheckGameFolder builds a fresh GameCheck, whose Run calls the checks
 * in a fixed order. The index of placed files (placed_by_, first_seen_) and in_place_ are filled
 * by the earlier steps and read by the later ones, so the steps cannot be reordered. Problems are
 * returned in the order the steps find them.
 */
#include "engine/game_check.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/game_paths.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {
namespace {

// The active mods placing each file (folded path), in catalogue order.
using PlacedBy = std::unordered_map<std::string, std::vector<const ModRecord*>>;

// NativePath gives the shown form: the tests expect KOVRA\MODS\Gone to come out as
// KOVRA/MODS/Gone.
std::string ShownPath(std::string_view relative) {
  return NativePath(relative);
}

// Joins the names with ", " in the vector's order: {replacer, rival} gives "replacer, rival", and
// an empty vector gives "".
std::string NameList(const std::vector<const ModRecord*>& mods) {
  std::string names;
  for (const ModRecord* mod : mods) names += (names.empty() ? "" : ", ") + mod->name;
  return names;
}

// Run moves problems_ out and leaves the indexes filled, so each check needs a new object, as
// CheckGameFolder creates.
class GameCheck {
 public:
  GameCheck(Context& ctx, const Catalogue& catalogue, const Inventory& inventory)
      : ctx_(ctx), catalogue_(catalogue), inventory_(inventory) {}

  std::vector<GameProblem> Run(const std::vector<std::string>& unlisted_folders) {
    // The check only reads: each folder is looked at once for all its thousands of look-ups.
    FileCommand command(ctx_.fs);
    CheckActiveRecord();
    // Must come before CheckModFiles walks first_seen_ and before CheckOriginals and CheckBackups
    // look files up in placed_by_.
    IndexPlacedFiles();
    // Fills in_place_, which CheckOriginals needs to tell a replaced original from a missing one.
    CheckModFiles();
    CheckOriginals(unlisted_folders);
    CheckCfgLines();
    CheckBackups();
    // Takes any error still pending, so the check leaves none behind; failed reads show up only as
    // problems or are passed over.
    ctx_.fs.TakePendingError();
    return std::move(problems_);
  }

 private:
  void Add(const char* kind, std::string_view path, std::string detail) {
    problems_.push_back({kind, ShownPath(path), std::move(detail)});
  }

  void CheckActiveRecord() {
    std::optional<std::vector<std::string>> lines = ReadLines(ctx_.fs, kActiveModsFile);
    ctx_.fs.TakePendingError();
    // An absent or unreadable activemod.dta gives no problem here.
    if (!lines) return;
    std::unordered_set<std::string> known;
    for (const ModItem& item : catalogue_.items()) known.insert(item.record->name);
    for (const std::string& line : *lines) {
      // The line is folded before the lookup, so a line "Replacer" finds the record named
      // replacer; the problem still shows the line as written.
      if (line.empty() || known.count(FoldCase(Cut255(line))) > 0) continue;
      // With the program folder named KOVRA and the line Gone, the path is KOVRA\MODS\Gone.
      Add(kProblemMissingMod, BaseName(ctx_.folders.program) + "\\MODS\\" + line,
          "activemod.dta names the mod " + line + ", which is not in MODS");
    }
  }

  // Calls visit(record, file) for each file that an active mod's activation placed.
  template <typename Visit>
  void ForEachPlacedFile(Visit&& visit) const {
    for (const ModItem& item : catalogue_.items()) {
      const ModRecord& record = *item.record;
      // Configuration mods (userCfgCount above zero) are left to CheckCfgLines and add no placed
      // files.
      if (!record.active || record.userCfgCount > 0) continue;
      for (std::string_view path : record.files) {
        const std::string file(path);
        if (IsPlacedFile(file, ctx_.folders.program)) visit(record, file);
      }
    }
  }

  void IndexPlacedFiles() {
    ForEachPlacedFile([this](const ModRecord& record, const std::string& file) {
      // Keyed by the folded path, so obj/obj0.bin and obj/Obj0.BIN from two mods share one entry;
      // first_seen_ keeps the first spelling and a pointer to the element, which an
      // unordered_map's rehash leaves valid.
      auto [entry, added] = placed_by_.try_emplace(FoldCase(file));
      if (added) first_seen_.push_back({file, &*entry});
      std::vector<const ModRecord*>& mods = entry->second;
      // Records come one after another, so comparing with the last one lists each mod once even
      // when it names a file twice.
      if (mods.empty() || mods.back() != &record) mods.push_back(&record);
    });
  }

  bool SameBytes(const std::string& game_file, const std::string& mod_copy) {
    FileSystem& fs = ctx_.fs;
    // Files of different sizes are never read.
    if (fs.Stat(game_file).size != fs.Stat(mod_copy).size) return false;
    std::optional<std::string> in_game = fs.ReadFile(game_file);
    std::optional<std::string> in_mod = fs.ReadFile(mod_copy);
    fs.TakePendingError();
    // A failed read makes the files count as different.
    return in_game && in_mod && *in_game == *in_mod;
  }

  // Each placed file once, against the copies of every active mod placing it.
  void CheckModFiles() {
    // First-met order: catalogue order, then each mod's own file order, not sorted by path.
    for (const auto& placed : first_seen_) {
      const std::string& file = placed.first;
      const std::string& key = placed.second->first;
      const std::vector<const ModRecord*>& mods = placed.second->second;
      const std::string target = GameTarget(file);
      if (!ctx_.fs.FileExists(target)) {
        Add(kProblemMissingModFile, file,
            "a file of the active mod " + NameList(mods) + " is not in the game folder");
        continue;
      }
      // Any placing mod's copy will do: with replacer and rival both placing obj0.bin, a game file
      // holding either copy passes.
      bool equal = std::any_of(mods.begin(), mods.end(), [&](const ModRecord* mod) {
        return SameBytes(target, PayloadFolder(mod->name) + file);
      });
      if (equal) {
        // Stored under the folded key that CheckOriginals looks up.
        in_place_.insert(key);
      } else {
        Add(kProblemChangedModFile, file,
            (mods.size() == 1 ? "differs from the copy of the active mod "
                              : "differs from the copies of the active mods ") +
                NameList(mods));
      }
    }
  }

  void CheckOriginals(const std::vector<std::string>& unlisted_folders) {
    std::unordered_set<std::string> unlisted;
    for (const std::string& folder : unlisted_folders) unlisted.insert(FoldCase(folder));
    // In path order, so that the problems come in the same order each time.
    std::vector<std::string> files;
    files.reserve(inventory_.size());
    // Folded so the entries match the keys of placed_by_ and in_place_.
    for (const std::string& entry : inventory_.entries()) files.push_back(FoldCase(entry));
    std::sort(files.begin(), files.end());
    size_t originals = 0;
    for (const std::string& file : files) {
      // Unsafe entries are neither checked nor counted, so an inventory of only such entries is
      // reported like a missing one.
      if (!IsSafeRelativePath(file)) continue;
      ++originals;
      std::vector<std::string> parts = SplitPath(file);
      // Only files below a listed top folder are skipped; a file named save_0 directly in the game
      // folder is still checked.
      if (parts.size() > 1 && unlisted.count(parts.front()) > 0) continue;
      const std::string target = GameTarget(file);
      // A backup keeps the original, whatever stands at the target now.
      if (ctx_.fs.FileExists(target + std::string(kBackupSuffix))) continue;
      // A mod's copy in place hides the original, which then lives on only in its backup.
      auto placed = placed_by_.find(file);
      // If the target is missing or differs instead, CheckModFiles has already reported it, and
      // only a missing target adds a missing original here.
      if (placed != placed_by_.end() && in_place_.count(file) > 0) {
        Add(kProblemMissingOriginal, file,
            "an original game file replaced by the active mod " + NameList(placed->second) +
                " has no backup");
      } else if (!ctx_.fs.FileExists(target)) {
        Add(kProblemMissingOriginal, file, "an original game file is missing");
      }
    }
    if (originals == 0) {
      Add(kProblemNoInventory, BaseName(ctx_.folders.program) + "\\files.dta",
          "the list of the game's original files is missing or empty, so they cannot be checked");
    }
  }

  void CheckCfgLines() {
    std::optional<std::vector<std::string>> lines = ReadLines(ctx_.fs, kUserCfg);
    ctx_.fs.TakePendingError();
    std::unordered_set<std::string> present;
    // Lines are matched whole and case-sensitively; a missing user.cfg leaves the set empty, so
    // every line of each active configuration mod is reported.
    if (lines) present.insert(lines->begin(), lines->end());
    for (const ModItem& item : catalogue_.items()) {
      const ModRecord& record = *item.record;
      if (!record.active || record.userCfgCount <= 0) continue;
      // Reported from last line to first; empty lines are never required.
      for (auto line = record.userCfgLines.rbegin(); line != record.userCfgLines.rend(); ++line) {
        if (line->empty() || present.count(*line) > 0) continue;
        Add(kProblemMissingCfgLine, "user.cfg",
            "the line \"" + *line + "\" of the active mod " + record.name + " is missing");
      }
    }
  }

  // Walks the game folder but Kovra's own; links are files here, never followed.
  void FindBackups(const std::string& prefix, std::vector<std::string>& found) {
    const std::string own = FoldCase(BaseName(ctx_.folders.program));
    for (const DirEntry& entry : ctx_.fs.List(prefix.empty() ? ".." : GameTarget(prefix))) {
      if (prefix.empty() && FoldCase(entry.name) == own) continue;
      if (entry.IsFolder()) {
        // The prefix keeps its trailing backslash so entry names can be appended directly.
        FindBackups(prefix + entry.name + "\\", found);
      } else if (IsBackupName(entry.name)) {
        found.push_back(prefix + entry.name);
      }
    }
  }

  void CheckBackups() {
    std::vector<std::string> backups;
    FindBackups("", backups);
    // Sorted so the problems come in the same order each run.
    std::sort(backups.begin(), backups.end());
    for (const std::string& backup : backups) {
      const std::string kept = BackedUpPath(backup);
      // snd\snd0.bin.KovraBak keeps snd\snd0.bin; with no active mod placing that file, it is a
      // stray backup.
      if (placed_by_.count(FoldCase(kept)) > 0) continue;
      Add(kProblemStrayBackup, backup,
          "a backup of " + ShownPath(kept) + ", but no active mod places that file");
    }
  }

  // Held by reference: the caller's objects must outlive the check.
  Context& ctx_;
  const Catalogue& catalogue_;
  const Inventory& inventory_;
  PlacedBy placed_by_;
  /// Each placed file once, spelled as first met, with its entry in placed_by_ (which a map's
  /// growth does not move): the mod files are checked in this order.
  std::vector<std::pair<std::string, const PlacedBy::value_type*>> first_seen_;
  /// Placed files whose bytes are those of an active mod's copy.
  std::unordered_set<std::string> in_place_;
  std::vector<GameProblem> problems_;
};

}  // namespace

std::vector<GameProblem> CheckGameFolder(Context& ctx, const Catalogue& catalogue,
                                         const Inventory& inventory,
                                         const std::vector<std::string>& unlisted_folders) {
  // The call is logged before the check begins; a new GameCheck per call means nothing carries
  // over from an earlier check.
  ctx.log.LogCall("CheckGameFolder");
  return GameCheck(ctx, catalogue, inventory).Run(unlisted_folders);
}

}  // namespace kovra
