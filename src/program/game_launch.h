// Starting the game, as the main window's start command does.
#pragma once

#include "kernel/context.h"
#include "platform/shell.h"

namespace kovra {

/// Starts shock2.exe of the game folder, with the game folder as working folder, through
/// `shell`. False (after saying why on screen) when the game folder holds no shock2.exe.
bool LaunchGame(Context& ctx, Shell& shell);

}  // namespace kovra
