/*
 * Builds the setup dialog and drives it as a SetupDialog. ShowDialog shows it, and showEvent
 * centres it and guesses the game folder. WaitForAnswer runs a local event loop until Install or
 * Cancel emits Answered. Install hands the typed folder to AcceptGameFolder and, when it is
 * accepted, keeps the dialog on screen but disabled for SetProgress; Cancel hides it. answered_
 * and accepted_ are the state the handlers share with the caller, and each showing resets
 * answered_.
 */
#include "setup/install_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "kernel/text_convert.h"
#include "platform/names.h"
#include "setup/game_search.h"

namespace kovra {
namespace {

constexpr char kNotice[] =
    "This program comes without any warranty. You use it at your own risk.\n\n"
    "Kovra assumes that it is the only program, besides the game itself, that changes the "
    "content of the game folder. Do not let anything else change it, such as the game's level "
    "editor: use a separate installation of the game for that.";

}  // namespace

// The frame asks only for a title bar, so it has no close button; it stays on top of other
// windows.
TFInstall::TFInstall(Context& ctx, Shell& shell, std::function<GameSearchPlaces()> places,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      ctx_(ctx),
      shell_(shell),
      places_(std::move(places)) {
  setWindowTitle(ToQString(std::string("Kovra") + kVersionSuffix));
  // Not modal: WaitForAnswer blocks the caller with its own event loop instead.
  setModal(false);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setFixedSize(56, 84);
  Image1->setAlignment(Qt::AlignCenter);
  Label1 = new QLabel("Welcome to Kovra Setup", this);
  Label1->setObjectName("Label1");
  QFont big = Label1->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.5);
  Label1->setFont(big);
  Label1->setForegroundRole(QPalette::Highlight);
  Memo1 = new QLabel(kNotice, this);  // read-only text without a border
  Memo1->setObjectName("Memo1");
  Memo1->setWordWrap(true);
  Memo1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label3 = new QLabel("For more information consider reading", this);
  Label3->setObjectName("Label3");
  FAQ = new QLabel("FAQ", this);
  FAQ->setObjectName("FAQ");
  // The FAQ label looks like a link; the event filter turns a click on it into FAQClick.
  FAQ->setStyleSheet("color: blue; font-style: italic;");
  FAQ->setCursor(Qt::PointingHandCursor);
  FAQ->installEventFilter(this);
  Label2 = new QLabel("Select a ss2 installation where you want to use Kovra.", this);
  Label2->setObjectName("Label2");
  QFont bold = Label2->font();
  bold.setBold(true);
  Label2->setFont(bold);
  Path = new QLineEdit(this);
  Path->setObjectName("Path");
  Browse = new QPushButton("&Browse", this);
  Browse->setObjectName("Browse");
  RunIt = new QCheckBox("Start KOVRA after setup", this);
  RunIt->setObjectName("RunIt");
  RunIt->setChecked(true);
  Progress = new QProgressBar(this);
  Progress->setObjectName("Progress");
  Progress->setRange(0, 100);
  Progress->setTextVisible(false);
  Cancel = new QPushButton("&Cancel", this);
  Cancel->setObjectName("Cancel");
  Install = new QPushButton("&Setup", this);
  Install->setObjectName("Install");
  Install->setEnabled(false);
  // Enter anywhere presses Cancel: no other button takes it.
  Browse->setAutoDefault(false);
  Install->setAutoDefault(false);
  Cancel->setAutoDefault(true);
  Cancel->setDefault(true);

  auto* heading = new QVBoxLayout;
  heading->addWidget(Label1);
  heading->addWidget(Memo1, 1);
  auto* faq = new QHBoxLayout;
  faq->addWidget(Label3);
  faq->addWidget(FAQ);
  faq->addStretch();
  heading->addLayout(faq);
  auto* top = new QHBoxLayout;
  top->addWidget(Image1, 0, Qt::AlignTop);
  top->addLayout(heading, 1);
  auto* path = new QHBoxLayout;
  path->addWidget(Path, 1);
  path->addWidget(Browse);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(RunIt);
  buttons->addStretch();
  buttons->addWidget(Cancel);
  buttons->addWidget(Install);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addWidget(Label2);
  all->addLayout(path);
  all->addWidget(Progress);
  all->addLayout(buttons);
  // The notice wraps: the dialog keeps its width and grows only as tall as larger fonts need.
  int height = all->hasHeightForWidth() ? all->totalHeightForWidth(472) : sizeHint().height();
  setFixedSize(472, std::max(341, height));

  connect(Path, &QLineEdit::textChanged, this, [this] { PathChange(); });
  connect(Browse, &QPushButton::clicked, this, [this] { BrowseClick(); });
  connect(Install, &QPushButton::clicked, this, [this] { InstallClick(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

std::string TFInstall::path() const {
  return PathFromQString(Path->text());
}

bool TFInstall::run_it() const {
  return RunIt->isChecked();
}

void TFInstall::SetProgress(int percent) {
  Progress->setValue(percent);
}

void TFInstall::ShowDialog() {
  // mm.ico is resolved through the context's file system at each showing, not at construction.
  Image1->setPixmap(QIcon(PathToQString(ctx_.fs.Resolve("mm.ico"))).pixmap(48, 48));
  show();
  raise();
  activateWindow();
}

void TFInstall::WaitForAnswer() {
  // An answer already given returns at once, since Answered will not be emitted again. Otherwise
  // the nested loop handles events until Answered quits it.
  if (answered_) return;
  QEventLoop loop;
  connect(this, &TFInstall::Answered, &loop, &QEventLoop::quit);
  loop.exec();
}

void TFInstall::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centres the dialog on the primary screen's available area each time it is shown.
    move(screen->availableGeometry().center() - rect().center());
  }
  FormShow();
}

void TFInstall::closeEvent(QCloseEvent* event) {
  // The frame offers no close button; a window manager that closes it anyway cancels.
  event->ignore();
  CancelClick();
}

bool TFInstall::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FAQ && event->type() == QEvent::MouseButtonRelease) {
    FAQClick();
    // Returning true consumes the release, so the label does nothing else with it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFInstall::FormShow() {
  Install->setEnabled(false);
  // Each showing starts unanswered, so WaitForAnswer waits again after an earlier Cancel.
  answered_ = false;
  // Without a places function, empty search places make the guess empty.
  std::string guess = GuessGameFolder(ctx_.fs, places_ ? places_() : GameSearchPlaces{});
  if (!guess.empty()) {
    Path->setText(PathToQString(guess));
    // Enables Install directly rather than only through textChanged, so a guess equal to the text
    // already in the box still enables it.
    PathChange();
  }
}

QString TFInstall::ChooseShock2Exe() {
  QFileDialog dialog(this, "Select the SS2 installation you want to use with KOVRA.");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter("System Shock 2 (shock2.exe)");
  dialog.setSizeGripEnabled(true);
  // A cancelled dialog and an empty selection both give an empty string, which BrowseClick
  // ignores.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void TFInstall::BrowseClick() {
  QString chosen = choose_file_ ? choose_file_() : ChooseShock2Exe();
  if (chosen.isEmpty()) return;
  Path->setText(PathToQString(FolderOfChosenFile(PathFromQString(chosen))));
}

void TFInstall::PathChange() {
  // Any change enables Install, even one that empties the box; the folder is judged only when
  // Install is clicked.
  Install->setEnabled(true);
}

void TFInstall::InstallClick() {
  std::string path = PathFromQString(Path->text());
  // AcceptGameFolder may rewrite path, for example by adding a trailing separator. The box shows
  // the rewritten path whether or not the folder is accepted.
  bool ok = AcceptGameFolder(ctx_, path);
  if (PathToQString(path) != Path->text()) Path->setText(PathToQString(path));
  if (!ok) return;
  setEnabled(false);  // stays visible, showing only progress
  // accepted_ is set before Answered is emitted, so a caller woken by it reads true.
  accepted_ = true;
  answered_ = true;
  emit Answered();
}

void TFInstall::CancelClick() {
  accepted_ = false;
  // Hidden before Answered, so a caller woken by it finds the dialog gone.
  hide();
  answered_ = true;
  emit Answered();
}

void TFInstall::FAQClick() {
  shell_.Open(ctx_.fs.Resolve("FAQ.html"));
}

}  // namespace kovra
