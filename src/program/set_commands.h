// The command line's savegame set commands: --sets and --use-set.
#pragma once

#include "program/command_session.h"

namespace kovra {

int SetsCommand(CommandSession& session);
/// Switches to the set named on the command line (spelled exactly, else in any letter case).
int UseSetCommand(CommandSession& session);

}  // namespace kovra
