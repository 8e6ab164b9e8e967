// The command line's commands on the game folder: --verify and --launch.
#pragma once

#include "platform/shell.h"
#include "program/command_session.h"

namespace kovra {

/// Lists each problem of the game folder on `out` (or the JSON document); failed when any.
int VerifyCommand(CommandSession& session);
int LaunchCommand(CommandSession& session, Shell& shell);

}  // namespace kovra
