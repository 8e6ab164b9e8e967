// The main window's panes: the details of the selected mod, the game box, and the strip of
// link labels along the bottom edge. They only hold widgets; the main window fills them.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <array>

#include "app/click_label.h"

namespace kovra {

/// "Mod details:": authors, home page link, description and the readme button.
class DetailsPane : public QGroupBox {
 public:
  explicit DetailsPane(QWidget* parent = nullptr);
  QPlainTextEdit* authors;
  ClickLabel* link_mod;
  QPlainTextEdit* description;
  QToolButton* readme;
};

/// "System Shock 2": the savegame set box, "&Manage" and the picture that starts the game.
class GameBox : public QGroupBox {
 public:
  explicit GameBox(QWidget* parent = nullptr);
  QComboBox* game;
  QPushButton* other;
  ClickLabel* image1;
};

/// Link1 ... Link4 at their own left positions, along the bottom edge.
class LinkStrip : public QWidget {
 public:
  explicit LinkStrip(QWidget* parent = nullptr);
  std::array<ClickLabel*, 4> links;
};

/// A read-only memo.
QPlainTextEdit* MakeMemo(QWidget* parent, const char* object_name);

}  // namespace kovra
