/*
 * Builds the shared progress dialog: a fixed-size, non-modal secondary window with a label above a
 * bar without text, whose range is set once at construction. Begin resets the caption, the label
 * and the bar and shows the window. SetLabel and SetPosition update it, and Finish hides it.
 * Closing it from the window manager is ignored.
 */
#include "app/progress_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/secondary_window.h"
#include "kernel/text_convert.h"

namespace kovra {

ProgressDialog::ProgressDialog(const QString& caption, int maximum, LabelStyle style,
                               const char* label_name, QWidget* parent)
    : QDialog(parent) {
  MakeSecondaryWindow(this);
  setWindowTitle(caption);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  // SetFixedSize makes the layout fix the window at its contents' size.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  label_ = new QLabel(this);
  label_->setObjectName(label_name);
  // This fixed width is also the width that SetLabel elides the text to.
  label_->setFixedWidth(380);
  if (style == LabelStyle::kModName) {
    label_->setAlignment(Qt::AlignCenter);
    QFont large = label_->font();
    large.setItalic(true);
    // The font grows to 1.6 times the default size, so 9 points become 14.4.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    label_->setFont(large);
  }
  layout->addWidget(label_);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("Progress");
  progress_->setRange(0, maximum);
  progress_->setTextVisible(false);
  layout->addWidget(progress_);
}

void ProgressDialog::Begin(const std::string& caption, const std::string& label) {
  setWindowTitle(ToQString(caption));
  SetLabel(label);
  progress_->setValue(0);
  show();
  // The window is raised above the others each time a run begins.
  raise();
}

void ProgressDialog::SetLabel(const std::string& label) {
  // A long path is shortened in the middle rather than widening the window.
  QString text = ToQString(label);
  label_->setText(label_->fontMetrics().elidedText(text, Qt::ElideMiddle, label_->width()));
  label_->setToolTip(text);
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
  // Ignored, so the window stays open and Finish is the only way to hide it.
  event->ignore();
}

void ProgressDialog::SetPosition(int position) {
  progress_->setValue(position);
}

}  // namespace kovra
