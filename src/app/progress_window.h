// The two progress windows: TFNewMod while an archive is unpacked (0 to 1000, the file being
// unpacked), TFAMod while a mod's files are copied in or out (0 to 100, the mod's name).
// Neither is modal; the caller processes events between updates.
#pragma once

#include <QDialog>

#include "kernel/ui.h"

class QLabel;
class QProgressBar;

namespace kovra {

class ProgressDialog : public QDialog, public ProgressWindow {
  Q_OBJECT
 public:
  /// Sets caption and label, puts the bar at 0 and shows the window.
  void Begin(const std::string& caption, const std::string& label) override;
  void SetLabel(const std::string& label) override;
  void SetPosition(int position) override;
  /// Hides the window.
  void Finish() override { hide(); }

 protected:
  enum class LabelStyle { kFileName, kModName };
  ProgressDialog(const QString& caption, int maximum, LabelStyle style, const char* label_name,
                 QWidget* parent);
  /// Only the caller ends a progress window: Escape and the window manager's close do not.
  void reject() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* label_;
  QProgressBar* progress_;
};

/// TFNewMod: "Extracting ..." with the file being unpacked.
class NewModWindow : public ProgressDialog {
 public:
  explicit NewModWindow(QWidget* parent = nullptr)
      : ProgressDialog(QStringLiteral("Extracting ..."), 1000, LabelStyle::kFileName, "FileName",
                       parent) {}
};

/// TFAMod: "Activating mod:" or "DeActivating mod:" with the mod's name.
class AModWindow : public ProgressDialog {
 public:
  explicit AModWindow(QWidget* parent = nullptr)
      : ProgressDialog(QStringLiteral("Activating mod:"), 100, LabelStyle::kModName, "ModName",
                       parent) {}
};

}  // namespace kovra
