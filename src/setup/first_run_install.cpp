/*
 * Performs first-run installation. AcceptGameFolder checks the typed game folder, and CMPSize sums
 * the distribution's bytes. DistributionCopy copies the distribution into the game's KOVRA folder
 * and moves the dialog's bar by the bytes copied. RunSetup runs these in order: measure, make the
 * folder, copy, and then, only when nothing failed, remember the installation, bind .ss2mod, make
 * the launcher and possibly switch Folders. Pending errors are taken after each step so none
 * carries into the next.
 */
#include "setup/first_run_install.h"

#include <algorithm>

#include "platform/names.h"
#include "platform/path.h"
#include "platform/process_start.h"
#include "setup/file_type_binding.h"
#include "setup/installation_memory.h"

namespace kovra {
namespace {

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && IsSeparator(path.back());
}

}  // namespace

bool AcceptGameFolder(Context& ctx, std::string& path) {
  // Appending the separator first lets both checks build paths by plain concatenation, and the
  // caller's text keeps it: "/g/SS2" becomes "/g/SS2/".
  if (!path.empty() && !EndsInSeparator(path)) path += '/';
  // Checked before shock2.exe, so an installed game gets the already-installed box; a KOVRA folder
  // without the executable is no installation.
  if (!path.empty() && ctx.fs.FileExists(path + "KOVRA/" + kExecutableName)) {
    ctx.boxes.ShowStop("KOVRA already installed to:" + path,
                       "KOVRA is allready installed.\r"
                       "Unistall the previous version to install this version.");
    return false;
  }
  if (path.empty() || !ctx.fs.FileExists(path + "shock2.exe")) {
    ctx.boxes.ShowStop("Ivalid path:" + path, "Given system shock 2 path doesn't exist !");
    return false;
  }
  return true;
}

int64_t CMPSize(Context& ctx, const std::string& prefix) {
  ctx.log.LogCall("CMPSize");
  int64_t total = 0;
  // The empty prefix lists the current directory; each subfolder is walked with its name and a
  // separator appended.
  for (const DirEntry& entry : ctx.fs.List(prefix.empty() ? "." : prefix)) {
    if (entry.IsFolder()) {
      total += CMPSize(ctx, prefix + entry.name + "/");
    } else {
      total += static_cast<int64_t>(entry.size);
    }
  }
  // Each level takes its pending error after its recursive calls have taken theirs; a folder that
  // cannot be listed adds 0 and is reported here.
  if (ctx.fs.TakePendingError() != 0) ctx.log.LogScreen("Unexpected: Error in CMPSize!");
  return total;
}

void DistributionCopy::Advance(uint64_t bytes) {
  copied_ += static_cast<int64_t>(bytes);
  // Example: 1500 of 3000 bytes gives 50. An empty total counts as done, and the cap keeps the bar
  // at 100.
  int percent =
      total_ > 0 ? RoundHalfEven(static_cast<double>(copied_) * 100.0 / static_cast<double>(total_))
                 : 100;
  dialog_.SetProgress(std::min(percent, 100));
  ctx_.pump.ProcessEvents();
}

void DistributionCopy::CopyAll(const std::string& source, const std::string& target) {
  FileSystem& fs = ctx_.fs;
  for (const DirEntry& entry : fs.List(source)) {
    std::string from = source + entry.name;
    std::string to = target + entry.name;
    if (entry.IsFolder()) {
      // A distribution that holds the game folder holds the installation too: never copied
      // into itself.
      if (fs.Resolve(from) == installation_) continue;
      // A folder left by an earlier installation counts as made, so leftovers are filled in rather
      // than failing.
      bool made = fs.MakeDir(to) || fs.DirExists(to);
      fs.TakePendingError();
      if (!made) {  // nothing below it could be copied either
        ++failed_folders_;
        ctx_.log.Notify(0, "Setup failed!\rCopyAll error - can't create folder.");
        continue;
      }
      CopyAll(from + "/", to + "/");
    } else {
      if (!fs.CopyFile(from, to, /*replace=*/true)) {
        ++failed_files_;
        ctx_.log.LogScreen("Unexpected: can't copy " + from);
      }
      // Advances even after a failed copy, so the bar still reaches the total.
      Advance(entry.size);
    }
  }
  if (fs.TakePendingError() != 0) ctx_.log.LogScreen("Unexpected: Error in CopyAll!?");
}

bool RunSetup(Context& ctx, SetupDialog& dialog, XdgDesktop& desktop) {
  FileSystem& fs = ctx.fs;
  ctx.log.LogCall("Cool_A_New_User");
  dialog.ShowDialog();
  // A cancelled setup is not offered again; a shared distribution folder (the package's) keeps
  // its marker for the next user, even when root runs setup and could delete it.
  if (!FolderIsShared(ctx.folders.program)) fs.DeleteFile(kSetupMarker);
  fs.TakePendingError();
  dialog.WaitForAnswer();
  if (!dialog.accepted()) return false;

  ctx.log.LogFile("Going to install...");
  std::string distribution = ctx.folders.program;
  int64_t total = CMPSize(ctx, distribution + "/");
  std::string game = fs.Resolve(dialog.path());
  std::string installation = fs.Resolve(game + "/KOVRA");
  // Fails whenever a leftover KOVRA exists; whether the folder exists is what decides below.
  if (!fs.MakeDir(installation)) {
    ctx.log.LogFile("Unexpected: mkdir failed... (possibly from previous version)");
  }
  fs.TakePendingError();
  DistributionCopy copy(ctx, dialog, total, installation);
  if (fs.DirExists(installation)) {
    copy.CopyAll(distribution + "/", installation + "/");
  } else {
    ctx.log.Notify(0, "Setup failed!\rCopyAll error - can't create folder.");
  }
  // A distribution folder that cannot be written (the package's) keeps its marker, which the
  // copy took along: an installation holding it would offer setup again.
  fs.DeleteFile(installation + "/" + kSetupMarker);
  fs.ChangeDir(installation);
  fs.TakePendingError();
  dialog.HideDialog();
  // Folder failures have already raised their box in CopyAll, so only file failures add one here.
  // Returning before RememberInstallation keeps a half copy from being opened later.
  if (!fs.DirExists(installation) || copy.failed()) {
    if (copy.failed_files() > 0) {
      ctx.log.Notify(0, "Setup failed!\rCopyAll error - can't copy file.");
    }
    return false;
  }

  // Later starts from a shared distribution folder open this installation.
  if (!RememberInstallation(fs, desktop.folders(), installation)) {
    ctx.log.LogFile("Unexpected: can't write " + InstallationMemoryFile(desktop.folders()));
  }
  std::string executable = installation + "/" + kExecutableName;
  if (!RegisterExtension(ctx, desktop, kModTypeName, executable, installation + "/mod.ico",
                         kModExtension)) {
    ctx.log.LogScreen("Unexpected: .ss2mod files are not bound to Kovra");
  }
  CreateDesktopShortcut(ctx, desktop, executable);
  ctx.boxes.ShowInformation("Setup complete :)",
                            "You can run Mod Manager from shortcut on your desktop\ror from : " +
                                installation + "/\r\r           have fun!");
  if (!dialog.run_it()) return false;
  ctx.folders.program = installation;
  ctx.folders.start = installation;
  return true;
}

}  // namespace kovra
