/*
 * Adds link styling and a clicked signal to QLabel; the signal is emitted on a left-button release
 * inside the label.
 */
#include "app/click_label.h"

#include <QMouseEvent>

namespace kovra {

void ClickLabel::MakeLink() {
  setCursor(Qt::PointingHandCursor);
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  QPalette blue = palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
  setPalette(blue);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Emits only when the release lands inside the label, so dragging off before letting go cancels
  // the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

}  // namespace kovra
