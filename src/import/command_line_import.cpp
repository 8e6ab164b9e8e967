#include "import/command_line_import.h"

#include "import/check_mod.h"
#include "platform/path.h"

namespace kovra {

std::string ModNameOfArchive(const std::string& archive) {
  size_t cut = archive.find_last_of("\\/:");
  std::string file = cut == std::string::npos ? archive : archive.substr(cut + 1);
  size_t dot = file.find('.');
  return dot == std::string::npos ? "" : file.substr(0, dot);
}

bool ImportCommandLineArchive(Context& context, Extractor& extractor, const std::string& argument) {
  // By now the working folder is the program folder; a relative path was meant from where
  // Kovra was started.
  std::string archive = IsAbsolutePath(argument) || context.folders.start.empty()
                            ? argument
                            : JoinPath(context.folders.start, argument);
  std::string target = context.folders.program + "\\MODS\\" + ModNameOfArchive(archive);
  context.log.LogFile("  " + archive + " " + target);
  if (context.fs.DirExists(target)) {
    context.log.Notify(static_cast<unsigned>(NotifyKind::kInformation),
                       "Mod is allready installed:\r" + archive);
    return false;
  }
  if (extractor.MyExtract(archive, target) != kExtractDone) return false;
  CheckMod(context, target);
  return true;
}

}  // namespace kovra
