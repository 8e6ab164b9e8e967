#include "setup/game_preparation.h"

#include "catalogue/inventory.h"
#include "platform/path.h"
#include "platform/text_file.h"
#include "platform/wine_drives.h"

namespace kovra {
namespace {

bool EndsWithCrf(const std::string& name) {
  return name.size() > 4 && FoldCase(name.substr(name.size() - 4)) == ".crf";
}

}  // namespace

std::string RewriteResnameLine(const std::string& line, const std::string& game_folder) {
  std::string folder = game_folder;
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  size_t plus = line.find('+');
  std::string rest = plus == std::string::npos ? "" : line.substr(plus);
  return "resname_base " + folder + "\\RES" + rest;
}

void SetupKOVRA(Context& ctx, Options& options, const InstallationHooks& hooks) {
  FileSystem& fs = ctx.fs;
  const std::string& game = ctx.folders.game;
  ctx.log.LogCall("SetupKOVRA");
  // Started from a folder that is not in a game folder (a distribution unpacked in the
  // downloads, say), the preparation would move the .crf files of that folder and take its
  // inventory; a later clean-up would then throw the real game away.
  if (!fs.FileExists(game + "/shock2.exe")) {
    ctx.log.Notify(0, "Kovra is not in a System Shock 2 folder:\r" + game +
                          " holds no shock2.exe, so it was not prepared.");
    fs.TakePendingError();
    return;
  }
  options.installed_marker_seen = true;
  if (!fs.MakeDir(game + "/RES")) {
    ctx.log.LogFile("hm... RES dir seems to exist allready ... preceeding anyway.");
  }
  fs.TakePendingError();

  for (const DirEntry& entry : fs.List(game)) {
    if (entry.IsFolder() || !EndsWithCrf(entry.name)) continue;
    fs.MoveFile(game + "/" + entry.name, game + "/RES/" + entry.name);  // never replaces
  }
  fs.TakePendingError();

  if (fs.DirExists(game + "/patch")) {
    if (hooks.set_replace_answer) hooks.set_replace_answer(0);
    for (const char* name : {"iface", "intrface", "mesh", "motions", "obj", "strings"}) {
      std::string archive = fs.Resolve(game + "/patch/" + name + ".crf");
      std::string target = fs.Resolve(game + "/" + name);
      if (hooks.extract) hooks.extract(archive, target);
    }
    fs.MoveFile(game + "/patch", game + "/origpatch");
    fs.TakePendingError();
    if (hooks.set_replace_answer) hooks.set_replace_answer(1);
  }

  fs.ChangeDir(ctx.folders.program);
  WriteInventory(ctx);
  fs.ChangeDir(ctx.folders.program);
  fs.TakePendingError();

  ctx.log.LogFile("Going to fix install.cfg");
  std::optional<std::vector<std::string>> lines = ReadLines(fs, game + "/install.cfg");
  fs.TakePendingError();
  if (!lines) {
    ctx.log.LogScreen("Unexpected: ee... what? install.cfg not found!");
    return;
  }
  std::string windows_game = WindowsPathUnderWine(game, WinePrefixesFor(game));
  for (std::string& line : *lines) {
    if (line.find("resname_base") != std::string::npos) {
      line = RewriteResnameLine(line, windows_game);
    }
  }
  // Written beside install.cfg and renamed over it: the old file stays until the new is whole.
  if (!WriteLinesAtomic(fs, game + "/install.cfg", *lines)) {
    ctx.log.LogScreen("Unexpected: problems with newinstall.cfg");
  }
  fs.TakePendingError();
}

}  // namespace kovra
