/*
 * Lists the savegame sets, marking or reporting the one in use, and switches sets by name through
 * the application's save sets. Each command's exit status comes from session.Status.
 */
#include "program/set_commands.h"

#include "program/json_output.h"
#include "saves/save_sets.h"
#include "saves/set_name.h"

namespace kovra {

int SetsCommand(CommandSession& session) {
  std::vector<std::string> sets = ListSets(session.app.fs);
  const std::string& in_use = session.app.saves.CurrentSaveSet();
  if (session.command.json) {
    session.out << SetsJson(sets, in_use);
  } else {
    // Plain output puts "* " before the set in use and two spaces before the others, so the names
    // line up.
    for (const std::string& set : sets) session.out << (set == in_use ? "* " : "  ") << set << "\n";
  }
  return session.Status(true);
}

int UseSetCommand(CommandSession& session) {
  std::vector<std::string> sets = ListSets(session.app.fs);
  std::optional<size_t> found = FindSet(sets, session.command.argument);
  if (!found) {
    session.err << "There is no savegameset named " << session.command.argument << ".\n";
    return kExitFailed;
  }
  // The index found selects the stored spelling, so SwitchTo gets the set's own name whatever
  // letter case was typed.
  return session.Status(session.app.saves.SwitchTo(sets[*found]));
}

}  // namespace kovra
