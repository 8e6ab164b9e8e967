// "Start SS2": starts the game the way this machine runs it, for the window and the command
// line alike, and tells the player what happened.
#pragma once

#include <string>
#include <vector>

#include "kernel/context.h"
#include "kernel/options.h"
#include "platform/game_launcher.h"

namespace kovra {

struct LaunchResult {
  /// True once a way started (the program runs; whether the game then works is its business).
  bool started = false;
  /// The way that started, as the screen log names it; empty when none did.
  std::string way;
  /// Each way tried that failed, with the reason.
  std::vector<std::string> failures;
};

/// Starts shock2.exe of the game folder through the player's launch command or the automatic
/// choice (Steam, Wine, the desktop's opener), trying the ways in order until one starts. The
/// way chosen goes to the screen log. When none starts, an error box says what was tried and
/// points to "Launch command...". Quitting afterwards is the caller's business.
LaunchResult LaunchGame(Context& ctx, const Options& options, ProcessSpawner& spawner);

}  // namespace kovra
