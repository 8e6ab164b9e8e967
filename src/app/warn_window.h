// TFWarn, the conflict warning shown before a mod that conflicts with active mods is
// activated. Not modal: it processes events itself until it is answered.
#pragma once

#include <QDialog>

#include "kernel/ui.h"

class QLabel;
class QPushButton;

namespace kovra {

class WarnWindow : public QDialog, public ConflictWarning {
  Q_OBJECT
 public:
  explicit WarnWindow(QWidget* parent = nullptr);
  /// Shows the mod's caption and waits for an answer: true for "&Activate"; "&Cancel",
  /// Escape and Enter answer false.
  bool AskActivate(const std::string& mod_caption) override;
  bool done() const { return done_; }

 protected:
  /// Escape (and anything else that rejects the dialog) cancels.
  void reject() override { Answer(false); }

 private:
  void Answer(bool activate);
  QLabel* name_;
  bool done_ = true;
  bool activate_ = false;
};

}  // namespace kovra
