// Configuration mods: their lines in the game's user.cfg. The file is always replaced whole
// and atomically, so that a failure leaves it as it was.
#include <optional>
#include <unordered_set>

#include "engine/engine.h"
#include "engine/game_paths.h"
#include "platform/text_file.h"

namespace kovra {

void Engine::AppendToUserCfg(ModRecord& record) {
  ctx_.log.LogCall("A_Special:" + record.name);
  FileSystem& fs = ctx_.fs;
  std::string bytes;
  if (std::optional<std::string> old = fs.ReadFile(kUserCfg)) {
    bytes = std::move(*old);
    // The mod's first line must not run on into the last line of the file.
    if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
  } else if (fs.Exists(kUserCfg)) {
    fs.TakePendingError();
    ctx_.log.LogScreen("Unexpected: can't read user.cfg! - the mod's lines are not added");
    return;
  } else {
    ctx_.log.LogScreen("Unexpected: can't open user.cfg! - creating");
  }
  for (const std::string& line : record.userCfgLines) {
    bytes += line;
    bytes += "\r\n";
  }
  if (!fs.WriteFile(kUserCfg, bytes, /*atomic=*/true)) {
    ctx_.log.LogScreen("Unexpected: can't write user.cfg! - the mod's lines are not added");
  }
  fs.TakePendingError();
}

void Engine::TakeFromUserCfg(ModRecord& record) {
  ctx_.log.LogCall("DA_Special:" + record.name);
  FileSystem& fs = ctx_.fs;
  std::optional<std::string> old = fs.ReadFile(kUserCfg);
  if (!old) {
    if (fs.Exists(kUserCfg)) {
      ctx_.log.LogScreen("Unexpected: can't read user.cfg! - left as it was");
    } else {
      ctx_.log.LogScreen("Unexpected: can't open user.cfg! - creating...");
      fs.WriteFile(kUserCfg, "", /*atomic=*/true);
    }
    fs.TakePendingError();
    return;
  }
  const std::unordered_set<std::string> mod_lines(record.userCfgLines.begin(),
                                                  record.userCfgLines.end());
  std::string kept;
  for (const std::string& line : SplitLines(*old)) {
    if (line.empty() || mod_lines.count(line) > 0) continue;
    kept += line;
    kept += "\r\n";
  }
  if (!fs.WriteFile(kUserCfg, kept, /*atomic=*/true)) {
    ctx_.log.LogScreen("Unexpected: problems with newuser.cfg!!");
  }
  fs.TakePendingError();
}

}  // namespace kovra
