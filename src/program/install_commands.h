// The command line's commands that bring things in: --setup and --import.
#pragma once

#include <string>

#include "platform/xdg_desktop.h"
#include "program/command_session.h"

namespace kovra {

/// From the distribution folder (the setup marker beside the executable): installs Kovra
/// into GAME_FOLDER/KOVRA as the setup dialog's Setup does, with no question, then runs the
/// new installation's start-up, which prepares the game. GAME_FOLDER is absolute.
int SetupCommand(CommandSession& session, XdgDesktop& desktop);

/// Imports the archive or unpacked mod folder PATH (absolute) as the window does. Prints the
/// new mod's folder name.
int ImportCommand(CommandSession& session);

}  // namespace kovra
