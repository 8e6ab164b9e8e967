#include "import/command_line_import.h"

#include "import/import_staging.h"
#include "platform/path.h"

namespace kovra {

std::string ModNameOfArchive(const std::string& archive) {
  size_t cut = archive.find_last_of("\\/:");
  std::string file = cut == std::string::npos ? archive : archive.substr(cut + 1);
  size_t dot = file.find('.');
  return dot == std::string::npos ? "" : file.substr(0, dot);
}

bool ImportCommandLineArchive(Context& context, Extractor& extractor, const std::string& argument) {
  FileSystem& fs = context.fs;
  // By now the working folder is the program folder; a relative path was meant from where
  // Kovra was started.
  std::string archive = IsAbsolutePath(argument) || context.folders.start.empty()
                            ? argument
                            : JoinPath(context.folders.start, argument);
  std::string name = ModNameOfArchive(archive);
  std::string target = context.folders.program + "\\MODS\\" + name;
  context.log.LogFile("  " + archive + " " + target);
  if (fs.DirExists(target)) {
    context.log.Notify(static_cast<unsigned>(NotifyKind::kInformation),
                       "Mod is allready installed:\r" + archive);
    return false;
  }
  fs.TakePendingError();
  // A staging folder of the same name was left by an import that was cut short.
  std::string staging = StagingFolder(context.folders, name);
  AbandonStaging(context, staging);
  if (extractor.MyExtract(archive, staging) != kExtractDone) {
    AbandonStaging(context, staging);
    return false;
  }
  return InstallStaging(context, staging, target);
}

}  // namespace kovra
