// Taking Kovra out of a game folder: the uninstall (every mod deactivated, the default
// savegame set put back, Kovra's own files deleted, optionally the game folder cleaned and the
// savegame sets and mods deleted) and the clean-up, which sends every file of the game folder
// that was not there at setup to the trash.
#pragma once

#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/inventory.h"
#include "kernel/context.h"
#include "kernel/main_view.h"
#include "platform/trash.h"
#include "setup/installation_hooks.h"

namespace kovra {

/// The options of the uninstall dialog.
struct UninstallChoice {
  bool clean_up = false;           ///< CleanUp
  bool delete_everything = false;  ///< RDA "Just delete all" (else RD "Don't delete all, only:")
  bool delete_sets = false;        ///< DSG, counted only with RD
  bool delete_mods = false;        ///< DRM, counted only with RD
};

/// What Uninstall1Click asks of the uninstall dialog TFUnInstall.
class UninstallDialog {
 public:
  virtual ~UninstallDialog() = default;
  /// Clears the answer and shows the dialog.
  virtual void ShowDialog() = 0;
  /// Keeps the windows alive until the user has answered with Uninstall or Cancel.
  virtual void WaitForAnswer() = 0;
  virtual bool accepted() const = 0;
  virtual UninstallChoice choice() const = 0;
  virtual void HideDialog() = 0;
};

enum class UninstallResult {
  kCancelled,    ///< nothing changed; the main window is enabled again
  kRefused,      ///< clean-up asked for without a usable inventory; nothing changed
  kUninstalled,  ///< Kovra's files are gone: quit without saving the options
};

/// The text shown when clean-up cannot know which files are the game's own.
extern const char kCleanupRefused[];

class Uninstaller {
 public:
  /// `inventory` is the program's inventory of original game files (loaded at start-up).
  Uninstaller(Context ctx, MainView& view, Catalogue& catalogue, const Inventory& inventory,
              Trash& trash, InstallationHooks hooks)
      : ctx_(ctx),
        view_(view),
        catalogue_(catalogue),
        inventory_(inventory),
        trash_(trash),
        hooks_(std::move(hooks)) {}

  /// The Tools menu's "&Uninstall": asks for the options in the dialog (the main window
  /// disabled meanwhile), then deactivates every active mod, parks the set in use and brings
  /// the default savegame set back into the game, cleans the game folder when asked (refused
  /// up front, with nothing changed, when the inventory is not usable), deletes Kovra's own
  /// files, then the savegame sets and registered mods when asked (else only the mods' file
  /// lists), and reports "Uninstall complete.". The default set's folder survives when some
  /// of its savegames could not be put back into the game. The savegame slots are moved with
  /// MoveSaveFolders; the set in use comes from the current_save_set hook.
  UninstallResult Uninstall1Click(UninstallDialog& dialog);

  /// The Tools menu's "Clean up": after the "Cleanup?" question and ConfirmAllDeactivated,
  /// sends every file of the game folder that is not in the inventory to the trash and
  /// removes folders left empty. Refused with a box when the inventory is not usable.
  void Cleanup1Click();

  /// The clean-up walk below `prefix` (relative to the game folder, the current directory;
  /// "" for all of it, else ending in "\"): never enters a folder named KOVRA or the program
  /// folder; a file not in the inventory goes to the trash; a folder is removed when it is
  /// empty after its walk.
  /// True for "X.kovrabak" when X is one of the game's original files.
  bool IsBackupOfOriginal(const std::string& path) const;
  void RemoveNonOriginals(const std::string& prefix);

  /// RecycleFile: sends one file (relative to the current directory) to the trash. False,
  /// with the file left in place, when it cannot go there.
  bool RecycleFile(const std::string& path);

  /// Set once Kovra's own files are deleted; the exit step (RunExitStep) then deletes the
  /// executable.
  bool uninstalled() const { return uninstalled_; }
  /// Files that the last clean-up could not send to the trash (they stayed in place).
  int files_kept() const { return files_kept_; }

 private:
  /// Walks the game folder from inside it and returns to the program folder.
  void CleanGameFolder();
  void RestoreDefaultSaveSet();
  void DeleteSaveSets();

  Context ctx_;
  MainView& view_;
  Catalogue& catalogue_;
  const Inventory& inventory_;
  Trash& trash_;
  InstallationHooks hooks_;
  bool uninstalled_ = false;
  int files_kept_ = 0;
};

}  // namespace kovra
