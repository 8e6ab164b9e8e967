// A label that acts on a click: the link labels (blue, hand cursor) and the game picture.
#pragma once

#include <QLabel>

namespace kovra {

class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ClickLabel(QWidget* parent = nullptr) : QLabel(parent) {}
  /// Blue, underlined text with a hand cursor, as a web link looks.
  void MakeLink();

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace kovra
