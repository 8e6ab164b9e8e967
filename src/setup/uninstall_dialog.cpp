/*
 * Builds the non-modal uninstall dialog and turns its clicks into one answer. ShowDialog clears
 * answered_ and accepted_ and shows the window. UninstallClick or CancelClick sets them and emits
 * Answered, which ends the local event loop that WaitForAnswer runs; choice() then reads the
 * marks. Closing the window and reject both lead to CancelClick.
 */
#include "setup/uninstall_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/names.h"

namespace kovra {

TFUnInstall::TFUnInstall(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  setWindowTitle(QString("Uninstall Kovra") + kVersionSuffix);
  // Non-modal, because the waiting is done by WaitForAnswer's own event loop.
  setModal(false);

  Label1 = new QLabel("Uninstall options:", this);
  Label1->setObjectName("Label1");
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  Label1->setForegroundRole(QPalette::Highlight);
  CleanUp = new QCheckBox("CleanUp", this);
  CleanUp->setObjectName("CleanUp");
  CleanUp->setToolTip("CAUTION! - Delete all files not present on installing KOVRA");
  RDA = new QRadioButton("Just delete all", this);
  RDA->setObjectName("RDA");
  RD = new QRadioButton("Don't delete all, only:", this);
  RD->setObjectName("RD");
  RD->setChecked(true);
  CheckBox4 = new QCheckBox("Delete Mod Manager", this);
  CheckBox4->setObjectName("CheckBox4");
  CheckBox4->setChecked(true);
  // Always checked and greyed, because Kovra's own files go in every uninstall; choice() does not
  // read this box.
  CheckBox4->setEnabled(false);
  DSG = new QCheckBox("Delete all savegame sets (except Default set).", this);
  DSG->setObjectName("DSG");
  DRM = new QCheckBox("Delete all registered mods", this);
  DRM->setObjectName("DRM");
  Uninstall = new QPushButton("Uninstall", this);
  Uninstall->setObjectName("Uninstall");
  Cancel = new QPushButton("Cancel", this);
  Cancel->setObjectName("Cancel");
  // Enter and Escape press Cancel.
  Uninstall->setAutoDefault(false);
  Cancel->setAutoDefault(true);
  Cancel->setDefault(true);

  auto* only = new QVBoxLayout;
  only->setContentsMargins(24, 0, 0, 0);
  only->addWidget(CheckBox4);
  only->addWidget(DSG);
  only->addWidget(DRM);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Uninstall);
  buttons->addWidget(Cancel);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Label1);
  all->addWidget(CleanUp);
  all->addWidget(RDA);
  all->addWidget(RD);
  all->addLayout(only);
  all->addStretch();
  all->addLayout(buttons);
  // At least 312 by 223, and larger when the layout's size hint asks for more.
  setFixedSize(QSize(312, 223).expandedTo(sizeHint()));

  connect(RDA, &QRadioButton::clicked, this, [this] { RDAClick(); });
  connect(RD, &QRadioButton::clicked, this, [this] { RDClick(); });
  connect(Uninstall, &QPushButton::clicked, this, [this] { UninstallClick(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

UninstallChoice TFUnInstall::choice() const {
  // DSG and DRM are read even while disabled; with RDA checked the uninstall ignores them.
  return {CleanUp->isChecked(), RDA->isChecked(), DSG->isChecked(), DRM->isChecked()};
}

void TFUnInstall::ShowDialog() {
  answered_ = false;
  accepted_ = false;
  setEnabled(true);
  show();
  raise();
  activateWindow();
}

void TFUnInstall::WaitForAnswer() {
  // An answer given before the call would never emit Answered again, and the loop would not end.
  if (answered_) return;
  QEventLoop loop;
  connect(this, &TFUnInstall::Answered, &loop, &QEventLoop::quit);
  loop.exec();
}

void TFUnInstall::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centred on the primary screen's available area at each show.
    move(screen->availableGeometry().center() - rect().center());
  }
}

void TFUnInstall::closeEvent(QCloseEvent* event) {
  // The close is ignored so the window system does not close the dialog; CancelClick hides it and
  // records the answer.
  event->ignore();
  CancelClick();
}

// The two boxes keep their marks but no longer count: "Just delete all" deletes both.
void TFUnInstall::RDAClick() {
  DSG->setEnabled(false);
  DRM->setEnabled(false);
}

void TFUnInstall::RDClick() {
  DSG->setEnabled(true);
  DRM->setEnabled(true);
}

void TFUnInstall::UninstallClick() {
  setEnabled(false);  // stays visible during the uninstall
  accepted_ = true;
  answered_ = true;
  // Emitted after the flags are set, so the waiter sees the answer at once.
  emit Answered();
}

void TFUnInstall::CancelClick() {
  accepted_ = false;
  // Unlike Uninstall, Cancel hides the dialog at once.
  hide();
  answered_ = true;
  emit Answered();
}

}  // namespace kovra
