/*
 * Runs the verify and launch commands against a started CommandSession and turns each outcome into
 * an exit status through Status. VerifyCommand writes the problems to out, as JSON or one line
 * each, and a summary to err. LaunchCommand leaves all the work to LaunchGame.
 */
#include "program/game_commands.h"

#include "engine/game_check.h"
#include "program/game_launch.h"
#include "program/json_output.h"
#include "saves/save_sets.h"

namespace kovra {

int VerifyCommand(CommandSession& session) {
  // The savegame slots come and go with set switches; the inventory does not vouch for them.
  std::vector<GameProblem> problems =
      CheckGameFolder(session.app.ctx, session.app.catalogue, session.app.inventory, kSaveSlots);
  if (session.command.json) {
    session.out << VerifyJson(problems);
  } else {
    for (const GameProblem& problem : problems) {
      // Plain form, one problem per line: kind, path, then detail after a colon.
      session.out << problem.kind << " " << problem.path << ": " << problem.detail << "\n";
    }
  }
  if (problems.empty()) {
    session.err << "The game folder matches the original files and the active mods.\n";
  } else {
    // Singular or plural by count, e.g. 1 gives "1 problem", 3 gives "3 problems".
    session.err << problems.size() << (problems.size() == 1 ? " problem" : " problems")
                << " found in the game folder " << session.app.folders.game << ".\n";
  }
  // Any problem makes the exit status kExitFailed, as does any failure the session saw.
  return session.Status(problems.empty());
}

int LaunchCommand(CommandSession& session, ProcessSpawner& spawner) {
  // The exit status is kExitFailed when no way started.
  return session.Status(LaunchGame(session.app.ctx, session.app.options, spawner).started);
}

}  // namespace kovra
