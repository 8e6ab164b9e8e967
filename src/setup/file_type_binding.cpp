/*
 * Builds the desktop bindings for setup and the Options menu: a file-type binding handed to
 * XdgDesktop, and a launcher. RegisterExtension derives the MIME type from the extension and
 * reports any file that XdgDesktop could not write. The menu handler points the binding at the
 * running program folder. CreateDesktopShortcut only logs its failures.
 */
#include "setup/file_type_binding.h"

#include "platform/names.h"
#include "platform/path.h"

namespace kovra {

bool RegisterExtension(Context& ctx, XdgDesktop& desktop, const std::string& type_name,
                       const std::string& executable, const std::string& icon,
                       const std::string& extension) {
  ctx.log.LogCall("RegisterExtension:" + extension);
  // Strips the dot only when it is the leading and sole one: ".ss2mod" gives "ss2mod" and so
  // application/x-ss2mod, while "a.b" is kept whole.
  std::string bare = extension.substr(extension.rfind('.') == 0 ? 1 : 0);
  FileTypeBinding binding{extension, "application/x-" + FoldCase(bare), type_name, executable,
                          icon};
  // An empty result means every file was written; otherwise it names the file that was not.
  std::string unwritten = desktop.BindFileType(binding);
  if (!unwritten.empty()) {
    ctx.log.LogScreen("Unexpected: can't write " + unwritten);
    return false;
  }
  return true;
}

void Rebindss2modfiletype1Click(Context& ctx, XdgDesktop& desktop) {
  ctx.log.LogCall("Rebindss2modfiletype1Click");
  const std::string& program = ctx.folders.program;
  if (!RegisterExtension(ctx, desktop, kModTypeName, program + "/" + kExecutableName,
                         program + "/mod.ico", kModExtension)) {
    ctx.boxes.ShowMessage(NotifyKind::kError,
                          "Files of type .ss2mod could not be bound with this programm.\r"
                          "See the log for the file that could not be written.");
    return;
  }
  ctx.boxes.ShowInformation("Registered filetype",
                            "Files of type .ss2mod are now bound with this programm.");
}

void CreateDesktopShortcut(Context& ctx, XdgDesktop& desktop, const std::string& executable) {
  // The executable's folder is both the launcher's working folder and the place of its icon.
  std::string folder = ParentPath(executable);
  switch (desktop.CreateShortcut(executable, folder, folder + "/mm.ico")) {
    case XdgDesktop::ShortcutResult::kMade:
      break;
    case XdgDesktop::ShortcutResult::kNoDesktop:
      ctx.log.LogScreen("Unexpected: No desktop!?");
      break;
    case XdgDesktop::ShortcutResult::kFailed:
      ctx.log.LogScreen("Unexpected: Failed to create shortcut!");
      break;
  }
}

}  // namespace kovra
