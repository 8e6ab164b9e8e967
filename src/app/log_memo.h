// The main window's on-screen log `Log`: a read-only memo, newest line on top.
#pragma once

#include <QPlainTextEdit>

#include "kernel/ui.h"

namespace kovra {

class LogMemo : public QPlainTextEdit, public ScreenLog {
 public:
  explicit LogMemo(QWidget* parent = nullptr);
  /// Puts the line above all others and scrolls to it.
  void PrependLine(const std::string& line) override;
  void Clear() override { clear(); }
};

}  // namespace kovra
