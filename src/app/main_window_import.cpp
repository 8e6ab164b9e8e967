// The main window's ways of adding mods (the file dialog, drops, a second start's hand-over),
// re-reading MODS, and how commands keep a close or an install waiting until they end.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidgetItem>

#include "app/main_window.h"
#include "app/mod_list.h"
#include "kernel/text_convert.h"
#include "platform/path.h"
#include "program/mod_commands.h"

namespace kovra {
namespace {

// Local files and folders among dropped URLs.
QStringList DroppedPaths(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    QString path = url.toLocalFile();
    if (QFileInfo(path).isDir() || IsModArchiveName(path)) paths << path;
  }
  return paths;
}

}  // namespace

const char* const kArchiveFilter = "Mod archives (*.ss2mod *.zip *.rar *.7z);;All files (*)";

bool IsModArchiveName(const QString& file_name) {
  for (const char* extension : {".ss2mod", ".zip", ".rar", ".7z"}) {
    if (file_name.endsWith(QLatin1String(extension), Qt::CaseInsensitive)) return true;
  }
  return false;
}

QSize FitToScreen(QSize wanted, QSize available) {
  return wanted.boundedTo(available).expandedTo(QSize(1, 1));
}

void MainWindow::RunCommand(const std::function<void()>& command) {
  ++busy_;
  command();
  --busy_;
  if (busy_ == 0) AfterCommand();
}

void MainWindow::AfterCommand() {
  // Queued, so that the command's own handler has returned first.
  if (close_pending_) {
    QTimer::singleShot(0, this, [this] { close(); });
  } else if (!pending_installs_.isEmpty() && isVisible()) {
    QTimer::singleShot(0, this, [this] { InstallMods({}); });
  }
}

void MainWindow::InstallMods(const QStringList& paths) {
  pending_installs_ += paths;
  if (busy() || !isVisible() || !commands_) {
    for (const QString& path : paths) {
      app_.log.LogScreen("Kovra installs " + PathFromQString(path) +
                         " when the running command has finished.");
    }
    return;
  }
  QStringList todo;
  todo.swap(pending_installs_);
  for (QString path : todo) {
    // A link to a mod folder stands for the folder (the import never follows links).
    QFileInfo info(path);
    if (info.isSymLink() && info.isDir()) path = info.canonicalFilePath();
    ImportResult result;
    RunCommand([&] { result = commands_->InstallMod(PathFromQString(path)); });
    if (!result.installed()) continue;
    filter_->clear();  // the new mod is to be seen
    ReloadMods(FoldCase(result.folder));
    if (const ModItem* item = FindMod(app_.catalogue, result.folder)) {
      app_.log.LogScreen("Installed mod " + item->caption + ": " +
                         std::to_string(item->record->fileCount) + " files.");
    }
  }
}

void MainWindow::ReloadMods(const std::string& select) {
  ModRecord* selected = SelectedRecord();
  std::string name = !select.empty() ? select : selected ? selected->name : std::string();
  {
    // The records go with the reload: the list must not keep pointing at them.
    QSignalBlocker quiet(list_);
    list_->clear();
  }
  app_.catalogue.LoadMods();
  RefreshList();
  SelectMod(name);
}

void MainWindow::SelectMod(const std::string& name) {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    ModRecord* record = ModList::RecordOf(item);
    if (!record || record->name != name || item->isHidden()) continue;
    list_->setCurrentItem(item);  // selects it, and the selection shows its details
    list_->scrollToItem(item);
    ShowConflicts();
    return;
  }
  SelectTopItem();
  ShowConflicts();
}

void MainWindow::InstallModFromArchiveClick() {
  if (busy()) return;
  if (archive_folder_.isEmpty()) archive_folder_ = QDir::homePath();
  ArchiveChooser choose = choose_archives_;
  if (!choose) {
    choose = [this](QWidget* parent, const QString& caption, const QString& filter) {
      return QFileDialog::getOpenFileNames(parent, caption, archive_folder_, filter);
    };
  }
  QStringList files =
      choose(this, QStringLiteral("Install mod from archive"), QString::fromLatin1(kArchiveFilter));
  if (files.isEmpty()) return;
  archive_folder_ = QFileInfo(files.front()).absolutePath();
  InstallMods(files);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!busy() && !DroppedPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList paths = DroppedPaths(event->mimeData());
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  // Installing opens boxes and progress windows: not inside the drop's own handling.
  QTimer::singleShot(0, this, [this, paths] { InstallMods(paths); });
}

void MainWindow::BringToFront() {
  if (!isVisible()) return;
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void MainWindow::TakeHandOver(const std::string& path) {
  app_.log.LogFile("A second start of Kovra handed over: " + (path.empty() ? "nothing" : path));
  BringToFront();
  if (!path.empty()) InstallMods({PathToQString(path)});
}

}  // namespace kovra
