/*
 * Builds the conflict warning and runs it as a blocking question without making it modal:
 * AskActivate shows the caption and loops over Qt events until the window is answered or hidden.
 * Both buttons and reject go through Answer, which records the choice, hides the window and sets
 * done_; AskActivate reads activate_ once the loop ends. Cancel is both the default button and the
 * focus target, so Enter answers false.
 */
#include "app/warn_window.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/secondary_window.h"
#include "kernel/text_convert.h"

namespace kovra {

WarnWindow::WarnWindow(QWidget* parent) : QDialog(parent) {
  MakeSecondaryWindow(this);
  setWindowTitle(QStringLiteral("Warning !"));
  setModal(false);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  name_ = new QLabel(this);
  name_->setObjectName("name");
  name_->setAlignment(Qt::AlignCenter);
  QFont large = name_->font();
  large.setItalic(true);
  large.setPointSizeF(large.pointSizeF() * 1.6);
  name_->setFont(large);
  layout->addWidget(name_);

  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName("memo");
  memo->setReadOnly(true);
  QFont bold = memo->font();
  bold.setBold(true);
  memo->setFont(bold);
  memo->setPlainText(
      QStringLiteral("This mod is conflicting with some of the activated mods. You beter \n"
                     "deactivate them before activating this mod.\n"
                     "\n"
                     "It is possible that the game will still be enyoiable/playable if you \n"
                     "activate it now, but i don't recommend doing it."));
  memo->setFixedSize(540, 110);
  layout->addWidget(memo);

  auto* buttons = new QHBoxLayout;
  auto* activate = new QPushButton(QStringLiteral("&Activate"), this);
  activate->setObjectName("Activate");
  // Not auto-default, so focusing Activate does not make Enter press it.
  activate->setAutoDefault(false);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName("Cancel");
  cancel->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(activate);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  connect(activate, &QPushButton::clicked, this, [this] { Answer(true); });
  connect(cancel, &QPushButton::clicked, this, [this] { Answer(false); });
  // The focus proxy is the button that AskActivate's focusProxy()->setFocus() gives the focus to.
  setFocusProxy(cancel);
}

void WarnWindow::Answer(bool activate) {
  activate_ = activate;
  // The window is hidden before done_ is set; the wait loop ends on either.
  hide();
  done_ = true;
}

bool WarnWindow::AskActivate(const std::string& mod_caption) {
  name_->setText(ToQString(mod_caption));
  // Reset first, so a hide without an answer returns false.
  activate_ = false;
  done_ = false;
  show();
  raise();
  activateWindow();
  focusProxy()->setFocus();
  // Hidden by anything but an answer (the program ending, say) counts as a cancel.
  while (!done_ && isVisible()) {
    // Blocks until an event arrives instead of spinning; each event can bring a click or a hide.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // Set so that done() reads true after the call, however the wait ended.
  done_ = true;
  return activate_;
}

}  // namespace kovra
