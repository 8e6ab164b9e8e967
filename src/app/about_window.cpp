/*
 * Builds the about box, which is not modal: the program icon and a bold title at twice the normal
 * size, a one-line description, a credits group with two link labels and a read-only note, and an
 * OK button. Each link label is a ClickLabel whose clicked signal calls Open with the same target
 * its tooltip shows. Open hands that target, wrapped in a ShellTarget that also gets the
 * FileSystem, to the Shell. OK only hides the dialog and does not destroy it, so ShowAbout can
 * show, raise and activate the same widgets again.
 */
#include "app/about_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/click_label.h"
#include "app/images.h"
#include "app/secondary_window.h"
#include "kernel/shell_target.h"
#include "platform/names.h"

namespace kovra {
namespace {

// Text for the read-only note at the foot of the credits group; it is read as UTF-8 when the note
// box is made.
constexpr char kNote[] =
    "Kovra keeps every mod in its own folder under KOVRA/MODS and copies a mod into the game "
    "only when you activate it. Each game file that a mod replaces is kept as a backup beside "
    "it (name.kovrabak) and comes back when the mod is deactivated, so the game can always "
    "be returned to the state it was in.\n\n"
    "If something goes wrong, the log file kovra.log tells what Kovra did; please include it "
    "when you report a problem.";

// The label is owned by `parent` through Qt's parent-child ownership; the caller sets the tooltip
// and connects the clicked signal.
ClickLabel* Link(const QString& text, QWidget* parent) {
  auto* link = new ClickLabel(parent);
  link->setText(text);
  link->MakeLink();
  return link;
}

}  // namespace

AboutWindow::AboutWindow(Shell& shell, FileSystem& fs, QWidget* parent)
    : QDialog(parent), shell_(shell), fs_(fs) {
  MakeSecondaryWindow(this);
  setWindowTitle(QStringLiteral("About Kovra"));
  // Not modal, so the main window stays usable while the box is open.
  setModal(false);

  auto* layout = new QVBoxLayout(this);
  // The dialog takes exactly the size its contents ask for, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* head = new QHBoxLayout;
  auto* picture = new QLabel(this);
  picture->setPixmap(AppIcon().pixmap(64, 64));
  head->addWidget(picture);
  auto* head_text = new QVBoxLayout;
  auto* title = new QLabel(QStringLiteral("Kovra") + QString::fromLatin1(kVersionSuffix), this);
  title->setObjectName("Title");
  QFont large = title->font();
  large.setBold(true);
  // Doubles the default point size: a 9-point font becomes 18 points.
  large.setPointSizeF(large.pointSizeF() * 2);
  title->setFont(large);
  head_text->addWidget(title);
  head_text->addWidget(new QLabel(QStringLiteral("A mod manager for System Shock 2."), this));
  ClickLabel* credit = Link(QStringLiteral("Written by the Kovra developers: read the help"), this);
  // The tooltip shows the same target that the click handler opens.
  credit->setToolTip(QStringLiteral("help.html"));
  head_text->addWidget(credit);
  // Stretch factor 1 gives the text column all the spare width beside the 64-pixel picture.
  head->addLayout(head_text, 1);
  layout->addLayout(head);

  auto* credits = new QGroupBox(QStringLiteral("Credits and other comments"), this);
  auto* credits_layout = new QVBoxLayout(credits);
  credits_layout->addWidget(
      new QLabel(QStringLiteral("Using libarchive to unpack zip and rar archives."), credits));
  auto* qt_line = new QHBoxLayout;
  qt_line->addWidget(new QLabel(QStringLiteral("Windows built with Qt; its reference:"), credits));
  ClickLabel* reference = Link(QStringLiteral("doc.qt.io"), credits);
  reference->setToolTip(QStringLiteral("https://doc.qt.io/"));
  qt_line->addWidget(reference);
  qt_line->addStretch(1);
  credits_layout->addLayout(qt_line);
  credits_layout->addWidget(new QLabel(
      QStringLiteral("Thanks to everyone who keeps System Shock 2 alive with mods."), credits));
  auto* note = new QPlainTextEdit(QString::fromUtf8(kNote), credits);
  note->setReadOnly(true);
  // The fixed 380 by 150 size keeps the box small; longer text scrolls inside the note.
  note->setFixedSize(380, 150);
  credits_layout->addWidget(note);
  layout->addWidget(credits);

  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName("OK");
  ok->setDefault(true);
  layout->addWidget(ok, 0, Qt::AlignCenter);

  // OK hides the dialog instead of closing it, so its widgets stay alive for the next ShowAbout.
  connect(ok, &QPushButton::clicked, this, &QDialog::hide);
  connect(credit, &ClickLabel::clicked, this, [this] { Open("help.html"); });
  connect(reference, &ClickLabel::clicked, this, [this] { Open("https://doc.qt.io/"); });
}

void AboutWindow::ShowAbout() {
  show();
  raise();
  activateWindow();
}

// The FileSystem is passed along so that a relative target such as help.html can be resolved
// before the Shell opens it.
void AboutWindow::Open(const std::string& target) {
  shell_.Open(ShellTarget(fs_, target));
}

}  // namespace kovra
