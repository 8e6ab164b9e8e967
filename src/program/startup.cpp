#include "program/startup.h"

#include "import/import_staging.h"
#include "platform/names.h"
#include "platform/text_file.h"

namespace kovra {

StartupResult InitializePlease(Context& ctx, MainView& view, Options& options, Inventory& inventory,
                               const StartupSteps& steps, const std::string& executable_folder,
                               const std::vector<std::string>& arguments) {
  ctx.log.LogCall("InitializePlease");
  view.ClearAll();
  ctx.folders.start = ctx.fs.CurrentDir();
  ctx.folders.program = executable_folder;

  if (ctx.fs.FileExists(kSetupMarker)) {
    if (!steps.run_setup || !steps.run_setup()) return StartupResult::kQuit;
  }

  ctx.fs.ChangeDir(ctx.folders.program);
  if (ctx.fs.ChangeDir("..")) ctx.folders.game = ctx.fs.CurrentDir();
  ctx.fs.ChangeDir(ctx.folders.program);
  if (steps.repair) {
    ctx.fs.MakeDir("..\\current");
    ctx.fs.TakePendingError();
    // Records whose rewrite a crash cut short left their temporary files behind.
    RemoveAtomicWriteLeftovers(ctx.fs, ".");
    RemoveAtomicWriteLeftovers(ctx.fs, "..");
  }

  if (steps.load_rar_module && !steps.load_rar_module()) {
    ctx.boxes.ShowMessage(NotifyKind::kWarning, "Can't load UnRar.dll!");
    return StartupResult::kQuit;
  }

  // Before an archive is imported and before the mods are listed: a hidden folder left by an
  // import that was cut short is not a mod.
  if (steps.repair) RemoveUnfinishedImports(ctx);

  if (!arguments.empty()) {
    ctx.log.LogFile("Item in ParamStr found :)");
    if (steps.import_archive) steps.import_archive(arguments.front());
    ctx.fs.ChangeDir(ctx.folders.program);
  }

  ctx.fs.ChangeDir(ctx.folders.program);
  ctx.fs.TakePendingError();
  if (!ReadOptions(ctx, options)) {
    ctx.boxes.ShowMessage(NotifyKind::kError, "Can't access file kovra.ini");
    return StartupResult::kQuit;
  }

  if (!options.installed_marker_seen && steps.setup_kovra) steps.setup_kovra();
  if (steps.load_mods) steps.load_mods();
  if (steps.reset_save_set_box) steps.reset_save_set_box();
  inventory.LoadOriginals(ctx);
  return StartupResult::kShowMainWindow;
}

}  // namespace kovra
