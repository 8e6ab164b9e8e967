// The command line's commands on the game folder: --verify and --launch.
#pragma once

#include "platform/game_launcher.h"
#include "program/command_session.h"

namespace kovra {

/// Lists each problem of the game folder on `out` (or the JSON document); failed when any.
int VerifyCommand(CommandSession& session);
/// Starts the game as the window's start command does; failed when no way started.
int LaunchCommand(CommandSession& session, ProcessSpawner& spawner);

}  // namespace kovra
