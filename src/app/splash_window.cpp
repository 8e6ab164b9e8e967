/*
 * Paints a small borderless window with the program's name and version. The window is centred on
 * its screen each time it is shown, and it hides itself when its 1 ms timer first fires.
 */
#include "app/splash_window.h"

#include <QPainter>
#include <QScreen>

#include "platform/names.h"

namespace kovra {

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setFixedSize(104, 17);
  timer1_.setInterval(1);
  connect(&timer1_, &QTimer::timeout, this, &SplashWindow::Timer1Timer);
}

void SplashWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (QScreen* where = screen()) {
    QRect frame = frameGeometry();
    // Centres the window's frame on the screen's available area, which leaves out panels.
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
  }
  timer1_.start();
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(20, 45, 80));
  QFont small = font();
  small.setPixelSize(11);
  painter.setFont(small);
  painter.setPen(QColor(90, 190, 250));
  painter.drawText(rect(), Qt::AlignCenter,
                   QStringLiteral("Kovra") + QString::fromLatin1(kVersionSuffix));
}

void SplashWindow::Timer1Timer() {
  hide();
  // Stopped so it does not keep firing while the window is hidden; the next show starts it again.
  timer1_.stop();
}

}  // namespace kovra
