// Scripted stand-ins for the setup and uninstall dialogs, the trash, the desktop tools and the
// other subsystems, for the installation tests.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fixture/game_fixture.h"
#include "platform/file_system.h"
#include "platform/tool_runner.h"
#include "platform/trash.h"
#include "setup/first_run_install.h"
#include "setup/installation_hooks.h"
#include "setup/uninstall.h"
#include "support/fakes.h"

namespace kovra::testing {

/// Answers with Setup (for `path`) or Cancel as soon as it is asked; records the progress.
class ScriptedSetupDialog : public SetupDialog {
 public:
  void ShowDialog() override { ++shows; }
  void WaitForAnswer() override {
    if (on_wait) on_wait();
  }
  bool accepted() const override { return accept; }
  std::string path() const override { return chosen_path; }
  bool run_it() const override { return start_after; }
  void SetProgress(int percent) override { progress.push_back(percent); }
  void HideDialog() override { hidden = true; }

  bool accept = true;
  std::string chosen_path;
  bool start_after = true;
  std::function<void()> on_wait;  // what happens while the user looks at the dialog
  std::vector<int> progress;
  int shows = 0;
  bool hidden = false;
};

class ScriptedUninstallDialog : public UninstallDialog {
 public:
  void ShowDialog() override { ++shows; }
  void WaitForAnswer() override {}
  bool accepted() const override { return accept; }
  UninstallChoice choice() const override { return options; }
  void HideDialog() override { hidden = true; }

  bool accept = true;
  UninstallChoice options;
  int shows = 0;
  bool hidden = false;
};

/// A trash that keeps nothing: every file stays where it is.
class RefusingTrash : public Trash {
 public:
  bool MoveToTrash(const std::string& path) override {
    refused.push_back(path);
    return false;
  }
  std::vector<std::string> refused;
};

/// Desktop tools that are never installed.
class NoTools : public ToolRunner {
 public:
  bool Run(const std::string&, const std::vector<std::string>&) override { return false; }
  std::optional<std::string> Output(const std::string&, const std::vector<std::string>&) override {
    return std::nullopt;
  }
};

/// DeleteAll as the engine does it: only below "..\KOVRA\", everything in it, for good.
inline std::function<void(const std::string&)> DeleteAllBelowKovra(FileSystem& fs) {
  return [&fs](const std::string& folder) {
    if (folder.find("..\\KOVRA\\") == std::string::npos) return;
    std::error_code ignored;
    std::filesystem::remove_all(fs.Resolve(folder), ignored);
  };
}

/// Kovra's distribution folder at `dist` as a player unpacks it, made from the sources' dist
/// folder `source`: without the build's CMakeLists.txt and the package's desktop files, with
/// the default save set and a stand-in executable.
inline void MakeDistributionFolder(const std::string& source, const std::string& dist) {
  namespace stdfs = std::filesystem;
  stdfs::copy(source, dist, stdfs::copy_options::recursive);
  stdfs::remove(dist + "/CMakeLists.txt");
  stdfs::remove_all(dist + "/desktop");  // the package's menu entry, icons and man page
  stdfs::create_directories(dist + "/SAVES/Default savegameset");
  WriteDiskFile(dist + "/kovra", "#!/bin/sh\n");
}

/// The installation's extraction hook, unpacking with the tests' own zip reader.
inline int UnpackZipHook(const std::string& archive, const std::string& target) {
  return fixture::UnpackZip(archive, target) ? 0 : 1;
}

}  // namespace kovra::testing
