// TFInstall, the setup dialog: the notice, the game folder to install into, "Start KOVRA after
// setup" and the copy's progress bar. Its handlers hand the work to the first-run install.
#pragma once

#include <QDialog>
#include <functional>

#include "kernel/context.h"
#include "platform/game_places.h"
#include "platform/shell.h"
#include "setup/first_run_install.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kovra {

class TFInstall : public QDialog, public SetupDialog {
  Q_OBJECT

 public:
  /// `places` gives where the dialog looks for the game when it is shown.
  TFInstall(Context& ctx, Shell& shell,
            std::function<GameSearchPlaces()> places = DefaultGameSearchPlaces,
            QWidget* parent = nullptr);

  // SetupDialog
  void ShowDialog() override;
  void WaitForAnswer() override;
  bool accepted() const override { return accepted_; }
  std::string path() const override;
  bool run_it() const override;
  void SetProgress(int percent) override;
  void HideDialog() override { hide(); }

  bool answered() const { return answered_; }
  /// Replaces the open-file dialog that Browse shows (returns the chosen file, or "").
  void set_file_chooser(std::function<QString()> chooser) { choose_file_ = std::move(chooser); }

  // Handlers, named after their controls.
  void FormShow();
  void BrowseClick();
  void PathChange();
  void InstallClick();
  void CancelClick();
  void FAQClick();

  QLabel* Image1;
  QLabel* Label1;
  QLabel* Memo1;
  QLabel* Label3;
  QLabel* FAQ;
  QLabel* Label2;
  QLineEdit* Path;
  QPushButton* Browse;
  QCheckBox* RunIt;
  QProgressBar* Progress;
  QPushButton* Cancel;
  QPushButton* Install;

 signals:
  /// The user has answered (Setup accepted, or Cancel).
  void Answered();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override { CancelClick(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString ChooseShock2Exe();

  Context& ctx_;
  Shell& shell_;
  std::function<GameSearchPlaces()> places_;
  std::function<QString()> choose_file_;
  bool answered_ = false;
  bool accepted_ = false;
};

}  // namespace kovra
