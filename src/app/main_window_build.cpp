// The main window's controls and menus, and which handler each one runs.
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include "app/about_window.h"
#include "app/log_memo.h"
#include "app/main_window.h"
#include "app/main_window_panes.h"
#include "app/mod_list.h"
#include "platform/names.h"

namespace kovra {

// Creates a flat (auto-raise) tool button owned by the window, with its text beside the icon taken
// from images_ at index `image`. The object name lets the tests find the button by name, as
// Control<QToolButton>("B1") does.
QToolButton* MainWindow::MakeToolButton(const char* object_name, const QString& text,
                                        const QString& tooltip, int image) {
  auto* button = new QToolButton(this);
  button->setObjectName(object_name);
  button->setText(text);
  button->setToolTip(tooltip);
  button->setIcon(images_.At(image));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  return button;
}

// Lays out two columns over the link strip. The left column holds the details and the game box;
// the right column holds the tool buttons, the list with its filter, the conflict text, the Delete
// button and the log. After that, every control is connected to its handler.
void MainWindow::BuildWindow() {
  setWindowTitle(QStringLiteral("Kovra") + QString::fromLatin1(kVersionSuffix));
  setWindowIcon(AppIcon());
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(6, 4, 6, 0);
  outer->setSpacing(2);
  auto* columns = new QHBoxLayout;
  // Stretch 1 gives the columns all the extra height, so the link strip below keeps its own
  // height.
  outer->addLayout(columns, 1);

  // Left: the details of the selected mod over the game box.
  auto* left = new QVBoxLayout;
  details_ = new DetailsPane(central);
  details_->readme->setIcon(images_.At(kReadmeImage));
  game_box_ = new GameBox(central);
  // Stretch 1 on the details pane lets it take the spare height, so the game box keeps its natural
  // size at the bottom.
  left->addWidget(details_, 1);
  left->addWidget(game_box_);
  auto* left_holder = new QWidget(central);
  left_holder->setLayout(left);
  left->setContentsMargins(0, 0, 0, 0);
  // The fixed width keeps the left column at 250 pixels, so the right column (stretch 1, added at
  // the end) takes all the extra width.
  left_holder->setFixedWidth(250);
  columns->addWidget(left_holder);

  // Right: the tool buttons, the list and what belongs to it, the log.
  auto* right = new QVBoxLayout;
  auto* tools = new QHBoxLayout;
  b1_ = MakeToolButton("B1", QStringLiteral("&Activate mod"),
                       QStringLiteral("Activate selected mod."), kActivateImage);
  b2_ = MakeToolButton("B2", QStringLiteral("&DeactivateMod"),
                       QStringLiteral("Deactivate selected mod."), kDeactivateImage);
  auto* install = MakeToolButton("InstallMod", QStringLiteral("&Install mod..."),
                                 QStringLiteral("Install a mod from an archive (Ctrl+O); "
                                                "archives and mod folders can also be dropped "
                                                "on the window."),
                                 kActivateImage);
  // MakeToolButton always sets an image from images_, so the install button is built with
  // kActivateImage and then given the style's standard open icon instead.
  install->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  // Each call makes a new sunken vertical line, since one widget can sit in a layout only once.
  auto separator = [central] {
    auto* line = new QFrame(central);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
  };
  tools->addWidget(install);
  // The stretch keeps Install at the left and pushes B1, the separator and B2 to the right edge.
  tools->addStretch(1);
  tools->addWidget(b1_);
  tools->addWidget(separator());
  tools->addWidget(b2_);
  right->addLayout(tools);

  auto* list_header = new QHBoxLayout;
  auto* list_label = new QLabel(QStringLiteral("Mods list:"), central);
  QFont bold = list_label->font();
  bold.setBold(true);
  list_label->setFont(bold);
  list_header->addWidget(list_label);
  list_header->addStretch(1);
  // Every change of the text goes straight to ModList::SetFilter through the textChanged
  // connection below.
  filter_ = new QLineEdit(central);
  filter_->setObjectName("Filter");
  filter_->setPlaceholderText(QStringLiteral("Filter by name"));
  filter_->setToolTip(QStringLiteral("Shows only the mods whose name holds this text."));
  filter_->setClearButtonEnabled(true);
  filter_->setMaximumWidth(200);
  // Stretch 1 lets the filter grow into the header's spare room, up to its 200-pixel maximum.
  list_header->addWidget(filter_, 1);
  right->addLayout(list_header);
  list_ = new ModList(central);
  list_->setObjectName("List");
  right->addWidget(list_, 1);

  conflict_label_ =
      new QLabel(QStringLiteral("This mod conflicts with the following mod(s):"), central);
  conflict_label_->setObjectName("ConflictLabel");
  right->addWidget(conflict_label_);
  conflict_ = MakeMemo(central, "Conflict");
  conflict_->setFixedHeight(40);
  // The conflict memo draws its text in dark red by changing only the Text role of its own
  // palette.
  QPalette dark_red = conflict_->palette();
  dark_red.setColor(QPalette::Text, QColor(128, 0, 0));
  conflict_->setPalette(dark_red);
  right->addWidget(conflict_);

  delete_ = MakeToolButton("Delete", QStringLiteral("Delete mod"),
                           QStringLiteral("Delete the selected mod."), kDeleteImage);
  right->addWidget(delete_, 0, Qt::AlignRight);
  log_ = new LogMemo(central);
  log_->setObjectName("Log");
  log_->setFixedHeight(84);
  right->addWidget(log_);
  columns->addLayout(right, 1);

  link_strip_ = new LinkStrip(central);
  outer->addWidget(link_strip_);

  // Without this, dragEnterEvent and dropEvent never receive the archives and folders dropped on
  // the window.
  setAcceptDrops(true);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &MainWindow::ListSelectItem);
  connect(filter_, &QLineEdit::textChanged, list_, &ModList::SetFilter);
  connect(install, &QToolButton::clicked, this, &MainWindow::InstallModFromArchiveClick);
  // Turns a MainWindowCommands member that takes a record into a click handler. With no commands_
  // set, the click does nothing. Otherwise the member runs inside RunCommand, with
  // SelectedRecord() read at click time rather than at connect time.
  auto on_record = [this](void (MainWindowCommands::*handler)(ModRecord*)) {
    return [this, handler] {
      if (commands_) RunCommand([&] { (commands_->*handler)(SelectedRecord()); });
    };
  };
  connect(b1_, &QToolButton::clicked, this, on_record(&MainWindowCommands::B1Click));
  connect(b2_, &QToolButton::clicked, this, on_record(&MainWindowCommands::B2Click));
  connect(delete_, &QToolButton::clicked, this, on_record(&MainWindowCommands::DeleteClick));
  // The Delete key in the list is the "Delete mod" button (in the filter box it edits text).
  auto* delete_key =
      new QShortcut(QKeySequence::Delete, list_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  connect(delete_key, &QShortcut::activated, this, [this] {
    // Going through the button means that a disabled Delete button blocks the key too, and that
    // the key runs the same on_record path as a click.
    if (delete_->isEnabled()) delete_->click();
  });
  connect(details_->readme, &QToolButton::clicked, this, &MainWindow::ReadmeClick);
  // homepage_ is read when the label is clicked, so it follows whatever mod is selected at that
  // moment.
  connect(details_->link_mod, &ClickLabel::clicked, this, [this] { Open(homepage_); });
  connect(game_box_->game, &QComboBox::currentIndexChanged, this, &MainWindow::GameBoxChanged);
  connect(game_box_->other, &QPushButton::clicked, this, [this] {
    if (commands_) RunCommand([this] { commands_->OtherClick(); });
  });
  connect(game_box_->image1, &ClickLabel::clicked, this, &MainWindow::StartSS21Click);
  // One connection per link label, with the index captured by value. The target is looked up in
  // app_.options.links when the label is clicked, so links that change after this connection are
  // still opened correctly.
  for (size_t i = 0; i < link_strip_->links.size(); ++i) {
    connect(link_strip_->links[i], &ClickLabel::clicked, this,
            [this, i] { Open(app_.options.links[i].target); });
  }
}

// The bar gets six top entries in this order: the "&=" action, then the File, View, Options, Tools
// and Help menus. The test checks this order item by item.
void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  // Shared by "&=" and "&About KOVRA"; both show the same about box, which is not modal.
  auto about = [this] { about_.ShowAbout(); };
  // The same wrapping as on_record, for handlers that take no record: nothing happens without
  // commands_, otherwise the handler runs inside RunCommand.
  auto command = [this](void (MainWindowCommands::*handler)()) {
    return [this, handler] {
      if (commands_) RunCommand([&] { (commands_->*handler)(); });
    };
  };

  // An action placed directly on the bar, not a menu, so triggering it shows the about box at
  // once.
  bar->addAction(QStringLiteral("&="), this, about);

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Start SS2"), QKeySequence(Qt::CTRL | Qt::Key_S), this,
                  &MainWindow::StartSS21Click);
  file->addAction(QStringLiteral("&Install mod from archive..."),
                  QKeySequence(Qt::CTRL | Qt::Key_O), this,
                  &MainWindow::InstallModFromArchiveClick);
  file->addSeparator();
  // Exit goes through close(), so it takes the same closeEvent path as closing the window; the
  // tests expect both to save the options and quit.
  file->addAction(QStringLiteral("E&xit"), this, [this] { close(); });

  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  // With no name given, ReloadMods keeps the previously selected mod, or else selects the top one.
  view->addAction(QStringLiteral("&Refresh"), QKeySequence(Qt::Key_F5), this,
                  [this] { ReloadMods(); });

  QMenu* options = bar->addMenu(QStringLiteral("&Options"));
  qmm_ = options->addAction(QStringLiteral("&Quit mod manager on SS2 launch."));
  qmm_->setObjectName("QMM");
  qmm_->setCheckable(true);
  // The check mark writes straight into app_.options.quit_on_launch; ShowOptions sets the mark
  // from the options.
  connect(qmm_, &QAction::toggled, this,
          [this](bool checked) { app_.options.quit_on_launch = checked; });
  options->addAction(QStringLiteral("Launch command..."), this, &MainWindow::LaunchCommandClick);
  options->addAction(QStringLiteral("Rebind .ss2mod filetype"), this,
                     command(&MainWindowCommands::Rebindss2modfiletype1Click));

  QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
  tools->addAction(QStringLiteral("Browse selected &mod"), QKeySequence(Qt::CTRL | Qt::Key_B), this,
                   &MainWindow::Browseselectedmod1Click);
  // A target relative to the program folder; the tests see this open the MODS folder there.
  tools->addAction(QStringLiteral("&Browse mods"), this, [this] { Open("MODS\\"); });
  tools->addAction(QStringLiteral("Browse mod backup &archive"), this,
                   &MainWindow::Browsemodbackuparchive1Click);
  tools->addSeparator();
  tools->addAction(QStringLiteral("Restore backups"))->setEnabled(false);
  tools->addAction(QStringLiteral("Clean up"), this, command(&MainWindowCommands::Cleanup1Click));
  tools->addSeparator();
  tools->addAction(QStringLiteral("&Uninstall"), this,
                   command(&MainWindowCommands::Uninstall1Click));

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->addAction(QStringLiteral("&Help"), QKeySequence(Qt::CTRL | Qt::Key_H), this,
                  [this] { Open("help.html"); });
  help->addSeparator();
  help->addAction(QStringLiteral("&Troubleshoting"))->setEnabled(false);
  help->addAction(QStringLiteral("Read the &FAQ"), this, [this] { Open("FAQ.html"); });
  help->addSeparator();
  help->addAction(QStringLiteral("&About KOVRA"), this, about);

  setMinimumSize(580, 360);
  // The menu bar's height is added so that the area under it gets the full 434 pixels.
  resize(632, 434 + bar->sizeHint().height());
}

}  // namespace kovra
