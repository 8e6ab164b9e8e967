#include "program/install_commands.h"

#include "import/command_line_import.h"
#include "platform/names.h"
#include "platform/path.h"
#include "setup/first_run_install.h"

namespace kovra {
namespace {

// The setup dialog answered in advance: Setup, into the folder given, going on in the new
// installation so that its start-up prepares the game.
class TerminalSetupDialog : public SetupDialog {
 public:
  TerminalSetupDialog(std::string path, ProgressWindow& progress)
      : path_(std::move(path)), progress_(progress) {}
  void ShowDialog() override { progress_.Begin("Installing Kovra into", path_ + "KOVRA"); }
  void WaitForAnswer() override {}
  bool accepted() const override { return true; }
  std::string path() const override { return path_; }
  bool run_it() const override { return true; }
  void SetProgress(int percent) override { progress_.SetPosition(percent); }
  void HideDialog() override { progress_.Finish(); }

 private:
  std::string path_;
  ProgressWindow& progress_;
};

std::string Absolute(const std::string& path, const std::string& start_folder) {
  return IsAbsolutePath(path) ? path : start_folder + "/" + path;
}

}  // namespace

int SetupCommand(CommandSession& session, XdgDesktop& desktop, const std::string& start_folder) {
  Application& app = session.app;
  if (!app.fs.FileExists(kSetupMarker)) {
    app.fs.TakePendingError();
    session.err << "--setup runs only from Kovra's distribution folder (the folder with the "
                   "setup marker "
                << kSetupMarker << "); " << app.fs.CurrentDir() << " is not one.\n";
    return kExitFailed;
  }
  std::string game = Absolute(session.command.argument, start_folder);
  // The dialog's own checks come first, so that a mistyped folder leaves the distribution
  // as it was, setup marker included.
  if (!AcceptGameFolder(app.ctx, game)) return kExitFailed;
  TerminalSetupDialog dialog(game, session.copy_progress);
  bool started =
      session.Start(/*load_rar_module=*/true, [&] { return RunSetup(app.ctx, dialog, desktop); });
  session.Finish();
  return session.Status(started);
}

int ImportCommand(CommandSession& session, const std::string& start_folder) {
  Application& app = session.app;
  const std::string path = Absolute(session.command.argument, start_folder);
  if (!session.Start(/*load_rar_module=*/true)) return kExitFailed;
  if (app.fs.DirExists(path)) {
    int status = ImportModFolder(session, path);
    session.Finish();
    return status;
  }
  const std::string name = ModNameOfArchive(path);
  const std::string target = app.folders.program + "\\MODS\\" + name;
  const bool there_before = app.fs.Exists(target);
  ImportCommandLineArchive(app.ctx, session.extractor, path);
  app.fs.ChangeDir(app.folders.program);
  const bool imported = !name.empty() && !there_before && app.fs.DirExists(target);
  app.fs.TakePendingError();
  session.Finish();
  if (imported) session.out << name << "\n";
  return session.Status(imported);
}

int ImportModFolder(CommandSession& session, const std::string& folder) {
  session.err << "Importing an unpacked mod folder is not supported yet: " << folder << "\n";
  return kExitFailed;
}

}  // namespace kovra
