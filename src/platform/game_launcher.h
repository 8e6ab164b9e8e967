// How this machine starts the game: the ways to try, in the order a Linux player expects, and
// the seam that starts a program as a process of its own.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kovra {

/// The game's app id on Steam.
inline constexpr const char* kSteamAppId = "238210";

/// A program to start: its arguments (the first, the program, is looked up on PATH unless it
/// holds a "/"), variables set on top of Kovra's own environment, and its working folder.
struct ProcessStart {
  std::vector<std::string> argv;
  std::vector<std::pair<std::string, std::string>> environment;
  std::string working_folder;
};

/// Starts programs without waiting for them.
class ProcessSpawner {
 public:
  virtual ~ProcessSpawner() = default;
  /// Starts the program; "" once it runs, else why it could not be started (not found, the
  /// working folder cannot be entered, the system refused to run it).
  virtual std::string Spawn(const ProcessStart& start) = 0;
};

/// Starts the program in a session of its own, detached from Kovra (nobody waits for it, and
/// it goes on after Kovra ends). A failed exec is reported, not just a failed fork.
class DetachedProcessSpawner : public ProcessSpawner {
 public:
  std::string Spawn(const ProcessStart& start) override;
};

/// One way of starting the game: what the player reads about it, and the program to start.
struct LaunchWay {
  /// "through Steam", "with Wine in the prefix /home/a/.wine", ...
  std::string description;
  ProcessStart start;
};

/// What Kovra knows when it starts the game.
struct GameToLaunch {
  /// The game folder, absolute.
  std::string game_folder;
  /// shock2.exe as the disk spells it, absolute.
  std::string executable;
  /// The player's launch command; empty for the automatic choice.
  std::string launch_command;
};

/// The ways to try, in order, or why there are none.
struct LaunchPlan {
  std::vector<LaunchWay> ways;
  /// Set when the player's launch command cannot be used (an unclosed quote, no program).
  std::string error;
};

/// Chooses how to start the game: the player's launch command when set; else, for a game
/// folder in a Steam library (.../steamapps/common/<folder>), `steam -applaunch 238210` when
/// steam is on PATH, or the steam://rungameid/ link through the desktop opener; else, for a
/// game folder inside a Wine prefix, wine with WINEPREFIX set; else the desktop opener on the
/// executable. The game folder is the working folder of each.
LaunchPlan PlanLaunch(const GameToLaunch& game);

/// Splits a command line into words as a POSIX shell does, without running anything: blanks
/// separate words; '...' keeps everything literally; "..." keeps everything but \" \\ \$ \`;
/// a backslash outside quotes keeps the next character. Nothing when a quote is left open.
std::optional<std::vector<std::string>> SplitCommandLine(const std::string& line);

/// The Wine prefix that holds `folder`: the folder above a "drive_c" on its path, an ancestor
/// with a dosdevices folder, or a prefix (the one above `folder`, else $WINEPREFIX or ~/.wine)
/// one of whose drives other than the root "/" leads to it. "" when none does.
std::string WinePrefixHolding(const std::string& folder);

/// True when `folder` lies in a Steam library: .../steamapps/common/<game folder>[/...].
bool InSteamLibrary(const std::string& folder);

}  // namespace kovra
