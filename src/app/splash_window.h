// TFSplash: a small borderless window that shows as the message loop starts and hides itself
// at its timer's first tick.
#pragma once

#include <QTimer>
#include <QWidget>

namespace kovra {

class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  SplashWindow();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Timer1Timer();
  QTimer timer1_;
};

}  // namespace kovra
