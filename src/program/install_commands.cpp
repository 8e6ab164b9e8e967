#include "program/install_commands.h"

#include "import/folder_import.h"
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

}  // namespace

int SetupCommand(CommandSession& session, XdgDesktop& desktop) {
  Application& app = session.app;
  if (!app.fs.FileExists(kSetupMarker)) {
    app.fs.TakePendingError();
    session.err << "--setup runs only from Kovra's distribution folder (the folder with the "
                   "setup marker "
                << kSetupMarker << "); " << app.fs.CurrentDir() << " is not one.\n";
    return kExitFailed;
  }
  std::string game = session.command.argument;
  // The dialog's own checks come first, so that a mistyped folder leaves the distribution
  // as it was, setup marker included.
  if (!AcceptGameFolder(app.ctx, game)) return kExitFailed;
  TerminalSetupDialog dialog(game, session.copy_progress);
  bool started =
      session.Start(/*load_rar_module=*/true, [&] { return RunSetup(app.ctx, dialog, desktop); });
  session.Finish();
  return session.Status(started);
}

int ImportCommand(CommandSession& session) {
  Application& app = session.app;
  const std::string& path = session.command.argument;
  if (!session.Start(/*load_rar_module=*/true)) return kExitFailed;
  ImportResult result = ImportMod(app.ctx, session.extractor, path, &session.extract_progress);
  session.Finish();
  if (result.installed()) session.out << result.folder << "\n";
  return session.Status(result.installed());
}

}  // namespace kovra
