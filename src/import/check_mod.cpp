/*
 * Brings an unpacked package into the mod layout and runs its mod.ini file commands. CheckMod
 * writes mod.ini when it is missing. It then passes each command line of every [copy&move] section
 * to MMCopyMove, which splits the line, confines both paths and copies or moves one entry. Only
 * when no MOD folder exists does it make one and let MoveToModFolder collect the game folders and
 * level files into it. Each step clears the file system's pending error itself, so a failure is
 * dropped and the next step still runs.
 */
#include "import/check_mod.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/game_paths.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {
namespace {

// Only this many characters after the command are kept; a line whose target starts beyond them has
// no second blank and is refused.
constexpr size_t kMaxCommandRest = 256;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// A game-folder path (in its normal form) that reaches Kovra's own folder or the player's
// savegame slots: a package's commands must not carry those off into the new mod (or write
// into them).
bool ReachesKovraOrSaves(std::string_view normal, const std::string& program_folder) {
  // Kovra's folder is matched by its last component, as `normal` is relative to the game folder;
  // the slot test takes the first component, or the whole path when it has no "\".
  return PathIsInFolder(normal, BaseName(program_folder)) ||
         IsSaveSlotName(normal.substr(0, normal.find('\\')));
}

}  // namespace

const std::array<std::string_view, 4> kForeignModIni = {
    "[description]",
    "--------------",
    "This mod was not a ss2mod - therefore it could happen that it "
    "won't work exactly as the aouthor of the mod had in mind.",
    "In case of problems - reffer to mods readme (if present) and "
    "also read the kovra FAQ.",
};

bool IsKnownGameFolder(std::string_view name) {
  std::string folded = FoldCase(name);
  return std::find(kKnownGameFolders.begin(), kKnownGameFolders.end(), folded) !=
         kKnownGameFolders.end();
}

bool IsLevelFile(std::string_view name) {
  // The extension runs from the last dot, dot included: "level2.GAM" gives ".gam"; a name without
  // a dot is never a level file.
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension = FoldCase(name.substr(dot));
  return extension == ".mis" || extension == ".gam" || extension == ".osm";
}

void MMCopyMove(Context& context, const std::string& line, const std::string& mod_folder,
                const std::string& moves_record) {
  size_t first = line.find(' ');
  std::string command = line.substr(0, first);
  std::string rest =
      first == std::string::npos ? "" : line.substr(first + 1).substr(0, kMaxCommandRest);
  size_t second = rest.find(' ');
  std::string source = rest.substr(0, second);
  // The target is everything after the second blank, so it may hold blanks; two blanks in a row
  // leave an empty source.
  std::string target = second == std::string::npos ? "" : rest.substr(second + 1);

  auto expand = [&](const std::string& path) {
    if (!path.empty() && IsSeparator(path.front())) return mod_folder + path;
    return context.folders.game + "\\" + path;
  };
  // The path that is used, built from the normal form that was checked: a path starting with
  // "\" lies in the mod folder, any other in the game folder.
  auto confined = [&](const std::string& path) -> std::optional<std::string> {
    bool in_mod = !path.empty() && IsSeparator(path.front());
    std::optional<std::string> normal = ConfinePath(in_mod ? path.substr(1) : path);
    if (!normal) return std::nullopt;
    if (in_mod) return mod_folder + "\\" + *normal;
    if (ReachesKovraOrSaves(*normal, context.folders.program)) return std::nullopt;
    return context.folders.game + "\\" + *normal;
  };
  std::optional<std::string> confined_source = confined(source);
  std::optional<std::string> confined_target = confined(target);
  bool well_formed = first != std::string::npos && second != std::string::npos &&
                     !command.empty() && confined_source && confined_target;
  char kind = command.empty() ? '\0' : command.front();
  // Only the first letter decides, and only in lower case: "copy" and "move" work, "xcopy" and
  // "Copy" do not.
  if (!well_formed || (kind != 'c' && kind != 'm')) {
    context.log.LogScreen("MMCopyMove: Bug [" + command + "," + expand(source) + "," +
                          expand(target) + "]");
    return;
  }
  if (kind == 'c') {
    context.fs.CopyFile(*confined_source, *confined_target, /*replace=*/false);
  } else {
    // Only a move from the game into the mod is recorded, and its line is written before the move,
    // so it exists even if the move is cut off.
    bool from_game = !IsSeparator(source.front()) && IsSeparator(target.front());
    if (from_game && !moves_record.empty()) {
      context.fs.AppendFile(moves_record, *confined_source + "\t" + *confined_target + "\r\n");
    }
    context.fs.MoveFile(*confined_source, *confined_target);
  }
  context.fs.TakePendingError();
}

void MoveToModFolder(Context& context, const std::string& destination, const std::string& source) {
  FileSystem& fs = context.fs;
  std::vector<DirEntry> entries = fs.List(source);
  fs.TakePendingError();
  for (const DirEntry& entry : entries) {
    // Skipping "mod" keeps the walk out of the destination, which CheckMod makes inside the very
    // folder being walked.
    if (FoldCase(entry.name) == "mod") continue;
    std::string path = JoinPath(source, entry.name);
    if (entry.IsFolder()) {
      if (IsKnownGameFolder(entry.name)) {
        fs.MoveFile(path, JoinPath(destination, entry.name));
      } else {
        // The contents of an unknown folder land directly in destination, so extras\A\B\mesh
        // becomes MOD\mesh; the emptied folders stay where they were.
        MoveToModFolder(context, destination, path + "\\");
      }
    } else if (IsLevelFile(entry.name)) {
      fs.MoveFile(path, JoinPath(destination, entry.name));
    }
    fs.TakePendingError();
  }
}

void CheckMod(Context& context, const std::string& mod_folder, const std::string& moves_record) {
  FileSystem& fs = context.fs;
  std::string folder = mod_folder + "\\";
  context.log.LogCall("CheckMod :" + folder);
  std::string ini = folder + "mod.ini";
  std::string mod = folder + "MOD";

  if (!fs.FileExists(ini)) {
    std::vector<std::string> lines;
    // A MOD folder without mod.ini gets an empty mod.ini, not the warning.
    if (!fs.DirExists(mod)) lines.assign(kForeignModIni.begin(), kForeignModIni.end());
    fs.WriteFile(ini, JoinLines(lines), /*atomic=*/true);
    fs.TakePendingError();
  }

  if (std::optional<std::vector<std::string>> lines = ReadLines(fs, ini)) {
    size_t i = 0;
    while (i < lines->size()) {
      if (Trim((*lines)[i]) != "[copy&move]") {
        ++i;
        continue;
      }
      // The section runs to the next line starting with "[", which is examined in turn.
      for (++i; i < lines->size(); ++i) {
        std::string command = Trim((*lines)[i]);
        // i stays on the "[" line, so the outer loop sees it and a "[copy&move]" that ends one
        // section starts the next.
        if (StartsWith(command, "[")) break;
        if (!command.empty() && command.front() != ';') {
          MMCopyMove(context, command, mod_folder, moves_record);
        }
      }
    }
  }
  fs.TakePendingError();

  if (fs.DirExists(mod)) return;
  fs.MakeDir(mod);
  fs.TakePendingError();
  // Called even if MakeDir failed; the moves into the missing folder then fail and leave each
  // entry where it was.
  MoveToModFolder(context, folder + "mod\\", folder);
}

}  // namespace kovra
