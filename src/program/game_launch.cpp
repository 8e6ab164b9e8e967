#include "program/game_launch.h"

#include "platform/path.h"

namespace kovra {

bool LaunchGame(Context& ctx, Shell& shell) {
  const std::string& game = ctx.folders.game;
  const std::string program = JoinPath(game, "shock2.exe");
  if (!ctx.fs.FileExists(program)) {
    ctx.fs.TakePendingError();
    ctx.log.Notify(static_cast<unsigned>(NotifyKind::kError),
                   "Can't start the game: " + game + " holds no shock2.exe.");
    return false;
  }
  shell.Start(ctx.fs.Resolve(program), game);
  ctx.fs.TakePendingError();
  return true;
}

}  // namespace kovra
