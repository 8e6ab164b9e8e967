/*
 * Starts the game by taking an ordered list of ways from PlanLaunch and handing each to the
 * spawner until one reports no failure. The first success is logged to the screen with its command
 * line and returned. Each failure is added to the result, and when nothing starts, ShowNotStarted
 * logs the failure and shows an error box listing it. CommandText only renders a start for
 * reading; the spawner gets the ProcessStart itself.
 */
#include "program/game_launch.h"

#include "platform/path.h"

namespace kovra {
namespace {

// The program and its arguments as one line for the player to read.
std::string CommandText(const ProcessStart& start) {
  std::string text;
  // Environment assignments come first as NAME=value, the way a shell line would show them.
  for (const auto& [name, value] : start.environment) text += name + "=" + value + " ";
  for (const std::string& word : start.argv) {
    // A word that is empty or holds a space, tab, quote or backslash is wrapped in double quotes,
    // without escaping: argv {"xdg-open", "/a b/shock2.exe"} reads xdg-open "/a b/shock2.exe".
    bool quote = word.empty() || word.find_first_of(" \t'\"\\") != std::string::npos;
    text += (quote ? "\"" + word + "\"" : word) + " ";
  }
  // Drops the trailing space; the guard keeps an empty start from calling pop_back on an empty
  // string.
  if (!text.empty()) text.pop_back();
  return text;
}

// Says on screen that nothing started, with what was tried.
LaunchResult ShowNotStarted(Context& ctx, LaunchResult result) {
  // The box text separates its lines with \r.
  std::string text = "The game could not be started.\r\rTried:";
  for (const std::string& failure : result.failures) text += "\r- " + failure;
  text +=
      "\r\rTell Kovra how this machine runs the game under Options, \"Launch command...\" "
      "(for example: wine %command%).";
  ctx.log.LogScreen("The game could not be started.");
  ctx.boxes.ShowMessage(NotifyKind::kError, text);
  return result;
}

}  // namespace

LaunchResult LaunchGame(Context& ctx, const Options& options, ProcessSpawner& spawner) {
  ctx.log.LogCall("LaunchGame");
  GameToLaunch game{ctx.folders.game, ctx.fs.Resolve(JoinPath(ctx.folders.game, "shock2.exe")),
                    options.launch_command};
  LaunchResult result;
  // The automatic ways all start shock2.exe; the player's own command may not need it.
  if (options.launch_command.empty() && !ctx.fs.FileExists(game.executable)) {
    // The lookup's pending filesystem error is taken here so it does not carry over to later file
    // work.
    ctx.fs.TakePendingError();
    result.failures.push_back("the game folder " + ctx.folders.game + " holds no shock2.exe");
    return ShowNotStarted(ctx, result);
  }
  ctx.fs.TakePendingError();
  LaunchPlan plan = PlanLaunch(game);
  // A plan error, such as an unclosed quote in the launch command, is kept as a failure; any ways
  // the plan still holds are tried.
  if (!plan.error.empty()) result.failures.push_back(plan.error);
  for (const LaunchWay& way : plan.ways) {
    std::string command = CommandText(way.start);
    // Spawn returns an empty string on success and the reason otherwise.
    std::string failure = spawner.Spawn(way.start);
    if (failure.empty()) {
      result.started = true;
      result.way = way.description;
      ctx.log.LogScreen("Starting the game " + way.description + ": " + command);
      return result;
    }
    // A failed way goes to the log file only; the screen gets the single summary from
    // ShowNotStarted.
    ctx.log.LogFile("Could not start the game " + way.description + ": " + failure);
    result.failures.push_back(way.description + " (" + command + "): " + failure);
  }
  return ShowNotStarted(ctx, result);
}

}  // namespace kovra
