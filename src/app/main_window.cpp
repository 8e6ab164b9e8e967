/*
 * Ties the Application's catalogue, options and log to the main window's widgets. The constructor
 * builds the widgets and menus, routes screen log lines to the log memo and opens the log file;
 * the destructor takes the memo back out of the log. LoadMods reloads the catalogue, rebuilds the
 * list rows, selects the top visible row and shows its conflicts. Selecting a row goes through
 * MainSelect, which clears the detail panes and fills them again for the new record. Closing saves
 * the options and emits QuitRequested, except while a command is busy or after an uninstall.
 */
#include "app/main_window.h"

#include <QCloseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidgetItem>

#include "app/about_window.h"
#include "app/launch_command_dialog.h"
#include "app/log_memo.h"
#include "app/main_window_panes.h"
#include "app/mod_list.h"
#include "catalogue/mod_details.h"
#include "kernel/shell_target.h"
#include "kernel/text_convert.h"
#include "platform/environment.h"
#include "program/game_launch.h"

namespace kovra {

MainWindow::MainWindow(Application& app, Shell& shell, AboutWindow& about, QWidget* parent)
    : QMainWindow(parent), app_(app), shell_(shell), about_(about) {
  BuildWindow();
  BuildMenus();
  app_.log.set_screen(log_);
  app_.log.Open(LogFilePath());
}

MainWindow::~MainWindow() {
  // The log must hold no pointer to this window's memo once the window is gone.
  app_.log.set_screen(nullptr);
}

void MainWindow::SetMainEnabled(bool enabled) {
  setEnabled(enabled);
}

QPixmap MainWindow::ItemIcon(const ModItem& item) {
  // Only items marked kIconFileImage carry their own icon file; every other item already holds an
  // image-list index.
  if (item.image != kIconFileImage) return images_.At(item.image);
  auto known = icon_files_.find(item.icon_file);
  if (known == icon_files_.end()) {
    // An icon file that cannot be read is ignored: the mod keeps the default icon.
    QPixmap icon;
    // Each icon file is loaded and added to the list only once. A file that fails to load is
    // cached as kDefaultModImage, so it is not tried again.
    int index = icon.load(PathToQString(item.icon_file)) ? images_.Add(icon) : kDefaultModImage;
    known = icon_files_.emplace(item.icon_file, index).first;
  }
  return images_.At(known->second);
}

void MainWindow::RefreshList() {
  std::vector<ModList::Row> rows;
  for (const ModItem& item : app_.catalogue.items()) {
    rows.push_back(
        {ToQString(item.caption), StateMark(item.state), ItemIcon(item), item.record.get()});
  }
  list_->ShowRows(rows);
}

ModRecord* MainWindow::SelectedRecord() const {
  ModRecord* record = list_->SelectedRecord();
  // A selected row whose record is no longer in the catalogue counts as no selection.
  return app_.catalogue.IndexOf(record) >= 0 ? record : nullptr;
}

void MainWindow::ListSelectItem() {
  MainSelect(SelectedRecord());
}

void MainWindow::SelectTopItem() {
  // The top row the filter shows.
  QTreeWidgetItem* top = nullptr;
  for (int i = 0; i < list_->topLevelItemCount() && !top; ++i) {
    if (!list_->topLevelItem(i)->isHidden()) top = list_->topLevelItem(i);
  }
  if (!top) {
    // No visible row: the detail panes are cleared and the buttons disabled.
    MainSelect(nullptr);
    return;
  }
  {
    // Clearing the old selection sends no selection signal; only the new current item and its
    // selection below are signalled.
    QSignalBlocker quiet(list_);
    list_->clearSelection();
  }
  list_->setCurrentItem(top);
  top->setSelected(true);
}

void MainWindow::Clear() {
  app_.log.LogCall("Clear");
  details_->authors->clear();
  details_->description->clear();
  conflict_->clear();
  conflict_->hide();
  conflict_label_->hide();
  delete_->setEnabled(false);
  b1_->setEnabled(false);
  b2_->setEnabled(false);
  details_->readme->setEnabled(false);
  details_->link_mod->hide();
  readme_hint_.clear();
}

void MainWindow::ClearAll() {
  Clear();
  app_.log.LogCall("ClearAll");
  // The labels and options.links are walked by the same index, so options.links needs at least as
  // many entries as there are labels.
  for (size_t i = 0; i < link_strip_->links.size(); ++i) {
    link_strip_->links[i]->hide();
    app_.options.links[i].visible = false;
  }
  log_->Clear();
  // Written after the memo is cleared, so it becomes the only screen line.
  app_.log.LogScreen("Welcome back to kovra!");
  list_->clear();
}

void MainWindow::MainSelect(ModRecord* record) {
  app_.log.LogCall("mainSelect:" + (record ? record->name : std::string()));
  // Clear runs first, so a null record leaves every pane empty and the buttons disabled, and the
  // previous mod's readme, conflicts and homepage link do not carry over.
  Clear();
  if (!record) return;
  delete_->setEnabled(true);
  b1_->setEnabled(true);
  b1_->setText(record->active ? QStringLiteral("Re&Activate mod")
                              : QStringLiteral("&Activate mod"));
  // Deactivate is only offered for an active mod.
  b2_->setEnabled(record->active);

  ModDetails details = ReadModDetails(app_.ctx, record->name);
  for (const std::string& line : details.authors)
    details_->authors->appendPlainText(ToQString(line));
  for (const std::string& line : details.description) {
    details_->description->appendPlainText(ToQString(line));
  }
  details_->authors->moveCursor(QTextCursor::Start);
  details_->description->moveCursor(QTextCursor::Start);
  if (details.has_homepage) {
    homepage_ = details.homepage;
    details_->link_mod->setToolTip(ToQString(homepage_));
    details_->link_mod->show();
  }
  if (!details.readme.empty()) {
    readme_hint_ = details.readme;
    details_->readme->setEnabled(true);
    details_->readme->setToolTip(ToQString(readme_hint_));
  }
  ShowConflicts();
}

void MainWindow::ShowConflicts() {
  app_.log.LogCall("ShowConflicts");
  ModRecord* record = SelectedRecord();
  std::string text = record ? record->conflicts : std::string();
  if (text.empty()) {
    conflict_label_->hide();
    conflict_->hide();
    return;
  }
  conflict_->clear();
  conflict_->appendPlainText(ToQString(text));
  conflict_label_->show();
  conflict_->show();
}

void MainWindow::LoadMods() {
  app_.catalogue.LoadMods();
  RefreshList();
  SelectTopItem();
  ShowConflicts();
}

void MainWindow::ShowOptions() {
  for (size_t i = 0; i < link_strip_->links.size(); ++i) {
    const LinkLabel& link = app_.options.links[i];
    ClickLabel* label = link_strip_->links[i];
    label->setText(ToQString(link.caption));
    label->setToolTip(ToQString(link.target));
    label->adjustSize();
    // Centres the label vertically: in a 30-pixel strip, a 16-pixel label is placed at y 7.
    label->move(link.left, (link_strip_->height() - label->height()) / 2);
    label->setVisible(link.visible);
  }
  qmm_->setChecked(app_.options.quit_on_launch);
}

void MainWindow::FillGameBox(const std::vector<std::string>& set_names, int selected) {
  // Blocks the box's signals while it is refilled and its index set, so the game-change command is
  // not triggered by the refill.
  QSignalBlocker quiet(game_box_->game);
  game_box_->game->clear();
  for (const std::string& name : set_names) {
    // The item data keeps the name's raw bytes, so GameBoxChanged gets back exactly the same
    // std::string whatever the displayed text became.
    game_box_->game->addItem(ToQString(name),
                             QByteArray(name.data(), static_cast<qsizetype>(name.size())));
  }
  game_box_->game->setCurrentIndex(selected);
}

void MainWindow::GameBoxChanged(int index) {
  // The index is -1 when the box is empty, and commands_ is null until set_commands is called;
  // both cases do nothing.
  if (!commands_ || index < 0) return;
  std::string name = game_box_->game->itemData(index).toByteArray().toStdString();
  RunCommand([&] { commands_->GameChange(name); });
}

void MainWindow::Open(const std::string& target) {
  shell_.Open(ShellTarget(app_.fs, target));
}

void MainWindow::ReadmeClick() {
  // The readme is looked up from the program folder, where MODS is, whatever folder Kovra
  // was started from.
  if (!readme_hint_.empty()) Open("MODS\\" + readme_hint_);
}

void MainWindow::StartSS21Click() {
  // The options are saved here because the quit ends the message loop without closing this window,
  // so closeEvent does not run and would not save them.
  if (LaunchGame(app_.ctx, app_.options, *spawner_).started && app_.options.quit_on_launch) {
    SavingOptions(app_.ctx, app_.options);
    RequestQuit();
  }
}

void MainWindow::Browsemodbackuparchive1Click() {
  // The player's place for archive copies: nothing else makes it, and a folder that is not
  // there opens nothing.
  if (!app_.fs.DirExists("MOD_Packs") && !app_.fs.MakeDir("MOD_Packs")) {
    // The pending error is taken here, so the failure is reported only by this screen line; the
    // open is still attempted afterwards.
    app_.fs.TakePendingError();
    app_.log.LogScreen("Unexpected: can't create the folder " + app_.fs.Resolve("MOD_Packs"));
  }
  Open("MOD_Packs\\");
}

void MainWindow::LaunchCommandClick() {
  LaunchCommandDialog dialog(this);
  // Edit writes into the options only after OK; the value reaches kovra.ini when the options are
  // next saved.
  dialog.Edit(app_.options.launch_command);
}

void MainWindow::Browseselectedmod1Click() {
  // The trailing backslash asks for the mod's folder itself to be opened.
  if (ModRecord* record = SelectedRecord()) Open("MODS\\" + record->name + "\\");
}

void MainWindow::RequestQuit() {
  quit_requested_ = true;
  emit QuitRequested();
}

void MainWindow::FormClose() {
  // Set before saving, so a later close event does not save and quit a second time.
  closed_ = true;
  SavingOptions(app_.ctx, app_.options);
  // The log is closed before the quit request, after the save has been logged.
  app_.log.Close();
  RequestQuit();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing in the middle of a command would save and quit over half-done work: the window
  // closes once the command has ended.
  if (busy()) {
    event->ignore();
    if (!close_pending_) {
      close_pending_ = true;
      app_.log.LogScreen("Kovra closes when the running command has finished.");
    }
    return;
  }
  // After an uninstall kovra.ini is gone and must stay gone: the program just ends.
  if (app_.uninstalled) {
    RequestQuit();
  } else if (!closed_) {
    FormClose();
  }
  event->accept();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The queued installs run from a zero-delay timer, which fires after this show event has
  // returned, so the window is already on screen.
  if (!pending_installs_.isEmpty()) QTimer::singleShot(0, this, [this] { InstallMods({}); });
  // Fitting and centring happen only on the first show with a screen, so later shows keep the size
  // and position the user chose.
  if (centred_ || !screen()) return;
  centred_ = true;
  // A large scaling factor makes the window taller than a small screen: cut it to fit.
  QRect available = screen()->availableGeometry();
  // The window decoration: for example a 1002 by 1030 frame around a 1000 by 1000 window gives 2
  // by 30, and the room is the available area minus that.
  QSize frame_size = frameGeometry().size() - size();
  QSize room = available.size() - frame_size;
  // The minimum size is cut down as well, or the resize could not go below it.
  setMinimumSize(minimumSize().boundedTo(room));
  resize(FitToScreen(size(), room));
  QRect frame = frameGeometry();
  frame.moveCenter(screen()->availableGeometry().center());
  move(frame.topLeft());
}

}  // namespace kovra
