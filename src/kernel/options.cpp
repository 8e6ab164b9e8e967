/*
 * Reads and writes kovra.ini as lines. Markers are matched after trimming trailing blanks, a
 * [link] marker is followed by four lines (index, left position, caption, target), and the launch
 * command is the line after its marker. ReadOptions fills Options from the current directory.
 * SavingOptions switches to the program folder, writes the whole file through WriteLinesAtomic
 * and, once it is written, returns to the caller's directory.
 */
#include "kernel/options.h"

#include <charconv>

#include "platform/text_file.h"

namespace kovra {
namespace {

// kovra.ini's markers besides kLaunchCommandMarker: each opens a record or is a flag.
constexpr const char* kLinkMarker = "[link]";
constexpr const char* kQuitOnLaunchMarker = "[QuitMMWhenLaunchingSS2]";
constexpr const char* kInstalledMarker = "[KOVRAInstalled]";

// Accepts only a whole, non-empty decimal integer: "-5" gives -5, while "x2", "16 " and "+3" are
// refused, because from_chars takes no sign but minus and must stop at the end.
bool ParseDecimal(const std::string& text, int& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [stop, error] = std::from_chars(begin, end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

}  // namespace

bool StorableLaunchCommand(const std::string& command) {
  // A line break would split the command into two lines of the file.
  if (command.find_first_of("\r\n") != std::string::npos) return false;
  // Trimmed as ReadOptions trims before matching, so "[link] " counts as a marker while " [link]"
  // does not.
  std::string line = TrimRight(command);
  return line != kLinkMarker && line != kQuitOnLaunchMarker && line != kInstalledMarker &&
         line != kLaunchCommandMarker;
}

bool ReadOptions(Context& ctx, Options& options) {
  std::optional<std::vector<std::string>> lines = ReadLines(ctx.fs, "kovra.ini");
  ctx.fs.TakePendingError();
  if (!lines) {
    ctx.log.LogScreen("Unexpected: Can't access file kovra.ini");
    return false;
  }
  for (size_t i = 0; i < lines->size();) {
    std::string line = TrimRight((*lines)[i++]);
    if (line == kLinkMarker) {
      // With fewer than four lines left, reading stops and those lines are not looked at.
      if (i + 4 > lines->size()) break;  // a record cut by the end of the file
      int index = 0;
      int left = 0;
      bool ok = ParseDecimal((*lines)[i], index) && ParseDecimal((*lines)[i + 1], left);
      // A record that does not parse or is out of range still consumes its four lines below.
      if (ok && index >= 1 && index <= 4) {
        LinkLabel& link = options.links[index - 1];
        link.target = (*lines)[i + 3];
        link.caption = (*lines)[i + 2];
        link.left = left;
        link.visible = true;
      }
      i += 4;
    } else if (line == kQuitOnLaunchMarker) {
      options.quit_on_launch = true;
    } else if (line == kInstalledMarker) {
      options.installed_marker_seen = true;
    } else if (line == kLaunchCommandMarker && i < lines->size()) {
      options.launch_command = TrimRight((*lines)[i++]);
    }
  }
  return true;
}

void SavingOptions(Context& ctx, const Options& options) {
  std::string remembered = ctx.fs.CurrentDir();
  if (!ctx.fs.ChangeDir(ctx.folders.program)) {
    ctx.fs.TakePendingError();
    return;
  }
  ctx.log.LogCall("SavingOptions");
  std::vector<std::string> lines = {
      ";This file is automatically recreated after every exit from kovra."};
  for (size_t i = 0; i < options.links.size(); ++i) {
    const LinkLabel& link = options.links[i];
    if (!link.visible) continue;
    lines.insert(lines.end(), {kLinkMarker, std::to_string(i + 1), std::to_string(link.left),
                               link.caption, link.target});
  }
  if (options.quit_on_launch) lines.push_back(kQuitOnLaunchMarker);
  lines.push_back(kInstalledMarker);
  // After every line the Windows program writes, so that its reading is unchanged.
  if (!TrimRight(options.launch_command).empty() && StorableLaunchCommand(options.launch_command)) {
    lines.insert(lines.end(), {kLaunchCommandMarker, options.launch_command});
  }
  if (!WriteLinesAtomic(ctx.fs, "kovra.ini", lines)) {
    ctx.fs.TakePendingError();
    ctx.log.LogScreen("Unexpected: can't save options...");
    return;
  }
  ctx.fs.ChangeDir(remembered);
}

}  // namespace kovra
