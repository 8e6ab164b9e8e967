/*
 * Builds the main window's three panes: the details of the selected mod, the game box with its
 * savegame set box, and a strip of four link labels. Each constructor creates its children with
 * the pane as parent and keeps them in public fields, which the main window fills and wires up.
 * Each child gets an object name, so the window's code and the tests can find it with findChild.
 */
#include "app/main_window_panes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/images.h"

namespace kovra {

// The object name lets tests find the memo by name; read-only keeps the shown text from being
// edited.
QPlainTextEdit* MakeMemo(QWidget* parent, const char* object_name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(object_name);
  memo->setReadOnly(true);
  return memo;
}

DetailsPane::DetailsPane(QWidget* parent) : QGroupBox(QStringLiteral("Mod details:"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Author(s):"), this));
  authors = MakeMemo(this, "Authors");
  // A fixed height keeps the authors memo from taking spare room, which goes to the description
  // through its stretch factor of 1.
  authors->setFixedHeight(44);
  layout->addWidget(authors);

  link_mod = new ClickLabel(this);
  link_mod->setObjectName("LinkMod");
  link_mod->setText(QStringLiteral("Go to mods homepage"));
  link_mod->MakeLink();
  layout->addWidget(link_mod);

  layout->addWidget(new QLabel(QStringLiteral("Description:"), this));
  description = MakeMemo(this, "Description");
  description->setToolTip(QStringLiteral("Description of the selected mod"));
  layout->addWidget(description, 1);

  readme = new QToolButton(this);
  readme->setObjectName("Readme");
  readme->setText(QStringLiteral("View mod &readme"));
  readme->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  readme->setAutoRaise(true);
  layout->addWidget(readme, 0, Qt::AlignLeft);
}

GameBox::GameBox(QWidget* parent) : QGroupBox(QStringLiteral("System Shock 2"), parent) {
  // The set box has the box's whole width, so that a set's name shows whole.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Use savegames:"), this));
  game = new QComboBox(this);
  game->setObjectName("Game");
  game->setEditable(false);
  // The size hint rests on a minimum of 8 characters, not on the longest set name, and the
  // Expanding policy then gives the box the group box's full width.
  game->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  game->setMinimumContentsLength(8);
  game->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout->addWidget(game);
  auto* row = new QHBoxLayout;
  other = new QPushButton(QStringLiteral("&Manage"), this);
  other->setObjectName("Other");
  other->setToolTip(QStringLiteral("Create/manage savegame sets."));
  row->addWidget(other, 0, Qt::AlignTop);
  row->addStretch(1);

  image1 = new ClickLabel(this);
  image1->setObjectName("Image1");
  image1->setPixmap(GamePicture());
  image1->setToolTip(QStringLiteral("Start SS2 ;)"));
  image1->setCursor(Qt::CrossCursor);
  row->addWidget(image1, 0, Qt::AlignVCenter);
  layout->addLayout(row);
}

LinkStrip::LinkStrip(QWidget* parent) : QWidget(parent) {
  // One line of text plus 6 pixels.
  setFixedHeight(fontMetrics().height() + 6);
  for (size_t i = 0; i < links.size(); ++i) {
    links[i] = new ClickLabel(this);
    // Index 0 to 3 gives the names Link1 to Link4.
    links[i]->setObjectName(QStringLiteral("Link%1").arg(i + 1));
    links[i]->MakeLink();
    // The labels start hidden.
    links[i]->hide();
  }
}

}  // namespace kovra
