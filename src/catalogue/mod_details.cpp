/*
 * Gathers what the details pane shows for one mod from the keys that ParseModIni finds in
 * MODS\<name>\mod.ini. When mod.ini names no readme, or names one outside the mod folder, the mod
 * folder is searched for a fixed list of readme file names. A missing mod.ini simply leaves every
 * field empty before that search.
 */
#include "catalogue/mod_details.h"

#include "catalogue/mod_ini.h"
#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {

ModDetails ReadModDetails(Context& ctx, const std::string& name) {
  ModDetails details;
  std::string folder = "MODS\\" + name + "\\";
  if (auto lines = ReadLines(ctx.fs, folder + "mod.ini")) {
    for (const ModIniKey& key : ParseModIni(*lines)) {
      if (key.key == "[description]") {
        for (const std::string& line : key.values) {
          // Description lines beginning with ";" are dropped. An empty line is kept, so it shows
          // as a blank line in the description.
          if (line.empty() || line[0] != ';') details.description.push_back(TrimRight(line));
        }
        continue;
      }
      // A single-line key on the file's last line has no value and is skipped.
      if (key.values.empty()) continue;
      const std::string& value = key.values.front();
      if (key.key == "[authors]") {
        details.authors.push_back(value);
      } else if (key.key == "[modHomepage]") {
        details.has_homepage = true;
        details.homepage = value;
      } else if (key.key == "[readMe]") {
        // A value that ConfinePath refuses is logged and leaves readme empty, so the name search
        // below still runs.
        if (std::optional<std::string> confined = ConfinePath(value)) {
          details.readme = name + "\\" + *confined;
        } else {
          ctx.log.LogFile("Unexpected: [readMe] of " + name + " leaves its folder: " + value);
        }
      }
    }
  }
  // Clears any error that the read of mod.ini left pending, whether or not the file was there.
  ctx.fs.TakePendingError();
  if (!details.readme.empty()) return details;
  // The first name that exists wins: HTML, then RTF, then text, with the generic readme names
  // tried before names built from the mod's own name.
  for (const std::string& candidate :
       {std::string("readme.html"), std::string("readme.htm"), std::string("readme.rtf"),
        std::string("readme.txt"), name + ".html", name + ".htm", name + ".rtf", name + ".txt"}) {
    if (ctx.fs.FileExists(folder + candidate)) {
      // The base name comes from Resolve's answer rather than from the candidate.
      details.readme = name + "\\" + BaseName(ctx.fs.Resolve(folder + candidate));
      break;
    }
  }
  return details;
}

}  // namespace kovra
