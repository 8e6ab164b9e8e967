// kovra.ini: the link labels, "Quit mod manager on SS2 launch", the marker that the game
// folder has been prepared, and the player's launch command. Read at start, written whole at
// every orderly exit.
#pragma once

#include <array>
#include <string>

#include "kernel/context.h"

namespace kovra {

struct LinkLabel {
  bool visible = false;
  int left = 0;
  std::string caption;
  std::string target;  // shown as the label's tooltip; opened on click
};

struct Options {
  /// Link1 ... Link4, with their default places when no record moves them.
  std::array<LinkLabel, 4> links{
      {{false, 8, "", ""}, {false, 40, "", ""}, {false, 72, "", ""}, {false, 104, "", ""}}};
  bool quit_on_launch = false;
  bool installed_marker_seen = false;
  /// How the player starts the game ("%command%" the executable, "%game%" the game folder);
  /// empty for Kovra's automatic choice.
  std::string launch_command;
};

/// The line that opens the launch command's section; the command is the line after it.
/// Readers that do not know the section skip both lines.
inline constexpr const char* kLaunchCommandMarker = "[LaunchCommand]";

/// True when `command` can be kept in kovra.ini: one line that no reader of the file would
/// take for one of its markers.
bool StorableLaunchCommand(const std::string& command);

/// Reads kovra.ini from the current directory into `options` (links, quit-on-launch, the
/// installed marker, the launch command). False, after "Unexpected: Can't access file
/// kovra.ini" on screen, when the file cannot be opened; showing the error box and quitting is
/// the caller's business. A link record whose index or position is not a decimal integer, or
/// that the end of the file cuts short, is ignored.
bool ReadOptions(Context& ctx, Options& options);

/// Writes kovra.ini in the program folder: the comment line, a record for each visible link,
/// "[QuitMMWhenLaunchingSS2]" when checked, "[KOVRAInstalled]", then the launch command's
/// section when a storable command is set. The file is replaced atomically; "Unexpected: can't
/// save options..." when it cannot be written.
void SavingOptions(Context& ctx, const Options& options);

}  // namespace kovra
