// TFUnInstall, the uninstall dialog: clean-up, "Just delete all" or a choice of what to delete.
#pragma once

#include <QDialog>

#include "setup/uninstall.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kovra {

class TFUnInstall : public QDialog, public UninstallDialog {
  Q_OBJECT

 public:
  explicit TFUnInstall(QWidget* parent = nullptr);

  // UninstallDialog
  void ShowDialog() override;
  void WaitForAnswer() override;
  bool accepted() const override { return accepted_; }
  UninstallChoice choice() const override;
  void HideDialog() override { hide(); }

  bool answered() const { return answered_; }

  // Handlers, named after their controls.
  void RDAClick();
  void RDClick();
  void UninstallClick();
  void CancelClick();

  QLabel* Label1;
  QCheckBox* CleanUp;
  QRadioButton* RDA;
  QRadioButton* RD;
  QCheckBox* CheckBox4;
  QCheckBox* DSG;
  QCheckBox* DRM;
  QPushButton* Uninstall;
  QPushButton* Cancel;

 signals:
  /// The user has answered (Uninstall or Cancel).
  void Answered();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override { CancelClick(); }

 private:
  bool answered_ = false;
  bool accepted_ = false;
};

}  // namespace kovra
