#include "platform/game_launcher.h"

#include "platform/native_path.h"
#include "platform/path.h"
#include "platform/tool_runner.h"
#include "platform/wine_drives.h"

namespace kovra {
namespace {

// The path's components, "/" separated ("" for the root).
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string JoinComponents(const std::vector<std::string>& parts, size_t count) {
  std::string path;
  for (size_t i = 0; i < count; ++i) path += "/" + parts[i];
  return path.empty() ? "/" : path;
}

// NAME=value, with NAME a shell variable name.
bool IsAssignment(const std::string& word) {
  size_t equals = word.find('=');
  if (equals == 0 || equals == std::string::npos) return false;
  for (size_t i = 0; i < equals; ++i) {
    char c = word[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
    text.replace(at, what.size(), with);
    at += with.size();
  }
}

// The player's command in the words SplitCommandLine made of it (none: a quote left open),
// each word with %command% and %game% filled in after the split, so a path with blanks or
// quotes stays one argument and is never read by a shell. Leading NAME=value words set the
// environment, as in a shell or Steam's launch options.
LaunchPlan PlanPlayerCommand(const GameToLaunch& game,
                             const std::optional<std::vector<std::string>>& words) {
  LaunchPlan plan;
  if (!words) {
    plan.error = "The launch command has a quote that is not closed: " + game.launch_command;
    return plan;
  }
  LaunchWay way{"with the launch command", {{}, {}, game.game_folder}};
  for (std::string word : *words) {
    ReplaceAll(word, "%command%", game.executable);
    ReplaceAll(word, "%game%", game.game_folder);
    if (way.start.argv.empty() && IsAssignment(word)) {
      size_t equals = word.find('=');
      way.start.environment.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    } else {
      way.start.argv.push_back(word);
    }
  }
  if (way.start.argv.empty()) {
    plan.error = "The launch command names no program: " + game.launch_command;
  } else {
    plan.ways.push_back(std::move(way));
  }
  return plan;
}

LaunchWay DesktopOpener(const std::string& description, const std::string& target,
                        const std::string& folder) {
  return {description, {{"xdg-open", target}, {}, folder}};
}

}  // namespace

std::optional<std::vector<std::string>> SplitCommandLine(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '\'') {
      size_t close = line.find('\'', i + 1);
      if (close == std::string::npos) return std::nullopt;
      word += line.substr(i + 1, close - i - 1);
      i = close;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i >= line.size()) return std::nullopt;
        if (line[i] == '"') break;
        if (line[i] == '\\' && i + 1 < line.size() &&
            std::string_view("\"\\$`").find(line[i + 1]) != std::string_view::npos) {
          ++i;
        }
        word += line[i];
      }
    } else if (c == '\\') {
      if (i + 1 < line.size()) word += line[++i];
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::string WinePrefixHolding(const std::string& folder) {
  std::string path = RealPath(folder);
  std::vector<std::string> parts = Components(path);
  for (size_t count = parts.size(); count > 0; --count) {
    std::string ancestor = JoinComponents(parts, count);
    if (parts[count - 1] == "drive_c") return JoinComponents(parts, count - 1);
    if (IsFolder(ancestor + "/dosdevices")) return ancestor;
  }
  // A drive letter that leads to the game (D: -> /mnt/games): every folder above the game was
  // looked at for a prefix, so only the default one is left to ask. The root drive Z: reaches
  // every folder and says nothing.
  const std::string prefix = DefaultWinePrefix();
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    std::string drive = WineDriveFolder(prefix, letter);
    if (!drive.empty() && drive != "/" && IsSameOrBelow(path, drive)) return prefix;
  }
  return "";
}

bool InSteamLibrary(const std::string& folder) {
  for (const std::string& path : {folder, RealPath(folder)}) {
    std::vector<std::string> parts = Components(path);
    for (size_t i = 0; i + 2 < parts.size(); ++i) {
      if (FoldCase(parts[i]) == "steamapps" && FoldCase(parts[i + 1]) == "common") return true;
    }
  }
  return false;
}

LaunchPlan PlanLaunch(const GameToLaunch& game) {
  std::optional<std::vector<std::string>> words = SplitCommandLine(game.launch_command);
  if (!words || !words->empty()) return PlanPlayerCommand(game, words);
  const std::string& folder = game.game_folder;
  LaunchPlan plan;
  if (InSteamLibrary(folder)) {
    std::string id = kSteamAppId;
    if (!FindTool("steam").empty()) {
      plan.ways.push_back({"through Steam", {{"steam", "-applaunch", id}, {}, folder}});
    } else {
      plan.ways.push_back(DesktopOpener("through the Steam link (steam is not on PATH)",
                                        "steam://rungameid/" + id, folder));
    }
    return plan;
  }
  if (std::string prefix = WinePrefixHolding(folder); !prefix.empty()) {
    // Debian's wine package brings "wine"; some systems have only "wine64".
    std::string wine = FindTool("wine").empty() && !FindTool("wine64").empty() ? "wine64" : "wine";
    plan.ways.push_back({"with Wine in the prefix " + prefix,
                         {{wine, BaseName(game.executable)}, {{"WINEPREFIX", prefix}}, folder}});
    return plan;
  }
  plan.ways.push_back(DesktopOpener("with the desktop's opener", game.executable, folder));
  return plan;
}

}  // namespace kovra
