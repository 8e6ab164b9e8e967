// Tmm, Kovra's main window: the list of mods, the details of the selected one, the on-screen
// log, the savegame set box and every command in the tool buttons and the menu.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QToolButton>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/images.h"
#include "app/main_window_commands.h"
#include "kernel/main_view.h"
#include "platform/game_launcher.h"
#include "platform/shell.h"
#include "program/application.h"

namespace kovra {

class AboutWindow;
class DetailsPane;
class GameBox;
class LinkStrip;
class LogMemo;
class ModList;

/// Asks the player for archives to install: (parent, caption, name filter) -> the chosen files.
/// The real one is the desktop's file dialog; tests answer it themselves.
using ArchiveChooser =
    std::function<QStringList(QWidget* parent, const QString& caption, const QString& filter)>;

/// The file dialog's filter of mod archives.
extern const char* const kArchiveFilter;
/// True for a file name that ends in one of the archive extensions Kovra imports.
bool IsModArchiveName(const QString& file_name);
/// The window size that fits the available screen: `wanted` cut to `available` (the screen
/// less the window's frame).
QSize FitToScreen(QSize wanted, QSize available);

class MainWindow : public QMainWindow, public MainView {
  Q_OBJECT
 public:
  /// Builds the window hidden, attaches its on-screen log to the application's log and opens
  /// the log file (LogFilePath()).
  MainWindow(Application& app, Shell& shell, AboutWindow& about, QWidget* parent = nullptr);
  ~MainWindow() override;

  /// Where the commands of the other subsystems go; with none, their clicks do nothing.
  void set_commands(MainWindowCommands* commands) { commands_ = commands; }
  /// Replaces the file dialog of "Install mod from archive...".
  void set_archive_chooser(ArchiveChooser chooser) { choose_archives_ = std::move(chooser); }

  /// Installs mods from archives and unpacked mod folders (absolute paths), one after the
  /// other; each new mod is selected and named in the screen log. Before the window shows, or
  /// while a command runs, the paths wait until it can.
  void InstallMods(const QStringList& paths);
  /// Reads MODS again and lists it sorted; the mod named `select` (a record name), else the
  /// one selected before, else the top one, is selected.
  void ReloadMods(const std::string& select = "");
  /// Raises the window above the others (a second start of Kovra asks for it).
  void BringToFront();
  /// What a second start handed over: comes to the front and installs `path` (none: empty).
  void TakeHandOver(const std::string& path);
  /// True while a command runs.
  bool busy() const { return busy_ > 0; }
  /// What starts the game's programs; a detached process of its own unless a test says else.
  void set_spawner(ProcessSpawner* spawner) { spawner_ = spawner; }

  void SetMainEnabled(bool enabled) override;
  void RefreshList() override;
  void MainSelect(ModRecord* record) override;
  void SelectTopItem() override;
  void ClearAll() override;

  /// Resets the details pane and disables the mod buttons.
  void Clear();
  /// Shows the selected mod's conflict text under the list, or hides it when empty.
  void ShowConflicts();
  /// The catalogue's start-up load: reads MODS into the catalogue, lists it, selects the top
  /// item and shows its conflicts.
  void LoadMods();
  /// Shows what kovra.ini set: the link labels and the quit-on-launch check mark.
  void ShowOptions();
  /// Fills the `Game` box with the set names and selects one (-1: none) without running
  /// GameChange.
  void FillGameBox(const std::vector<std::string>& set_names, int selected);
  /// The selected mod's record, or null.
  ModRecord* SelectedRecord() const;
  /// The image list the mod list draws from.
  ImageList& images() { return images_; }
  /// True once the window has asked the application to quit.
  bool quit_requested() const { return quit_requested_; }

  /// Saves the options, closes the log and quits: the orderly end of the program.
  void FormClose();
  /// Asks the program to end (QuitRequested), without closing windows and so without saving
  /// anything more. The uninstall ends the program this way too.
  void RequestQuit();

 signals:
  /// The program entry ends the message loop on it.
  void QuitRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildWindow();
  void BuildMenus();
  QToolButton* MakeToolButton(const char* object_name, const QString& text, const QString& tooltip,
                              int image);
  QPixmap ItemIcon(const ModItem& item);
  void Open(const std::string& target);

  /// Runs a command of another subsystem; a close or an install asked for meanwhile is
  /// carried out once it has ended.
  void RunCommand(const std::function<void()>& command);
  void AfterCommand();
  void InstallModFromArchiveClick();
  void Browsemodbackuparchive1Click();
  void SelectMod(const std::string& name);

  void ListSelectItem();
  void ReadmeClick();
  void StartSS21Click();
  void LaunchCommandClick();
  void Browseselectedmod1Click();
  void GameBoxChanged(int index);

  Application& app_;
  Shell& shell_;
  AboutWindow& about_;
  MainWindowCommands* commands_ = nullptr;
  DetachedProcessSpawner detached_spawner_;
  ProcessSpawner* spawner_ = &detached_spawner_;
  ImageList images_;
  std::map<std::string, int> icon_files_;  // icon file -> its index in images_

  ModList* list_ = nullptr;
  DetailsPane* details_ = nullptr;
  GameBox* game_box_ = nullptr;
  LinkStrip* link_strip_ = nullptr;
  LogMemo* log_ = nullptr;
  QLabel* conflict_label_ = nullptr;
  QPlainTextEdit* conflict_ = nullptr;
  QToolButton* b1_ = nullptr;
  QToolButton* b2_ = nullptr;
  QToolButton* delete_ = nullptr;
  QAction* qmm_ = nullptr;
  QLineEdit* filter_ = nullptr;
  ArchiveChooser choose_archives_;
  QString archive_folder_;  // where the file dialog opened last

  int busy_ = 0;
  bool close_pending_ = false;
  QStringList pending_installs_;

  std::string homepage_;     // LinkMod's address
  std::string readme_hint_;  // the readme, relative to MODS
  bool closed_ = false;
  bool quit_requested_ = false;
  bool centred_ = false;
};

}  // namespace kovra
