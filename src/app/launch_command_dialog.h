// "Launch command...": the one line that tells Kovra how this machine starts the game
// (Lutris, Heroic, Bottles, a Proton of the player's own); empty for Kovra's own choice.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;

namespace kovra {

class LaunchCommandDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LaunchCommandDialog(QWidget* parent = nullptr);

  void set_command(const std::string& command);
  /// The line as typed, blanks at its ends removed.
  std::string command() const;

  /// Shows the dialog with `command` and waits; true, with `command` changed, after OK.
  bool Edit(std::string& command);

 public slots:
  /// OK: a line that can be read and kept closes the dialog; otherwise the dialog says why
  /// and stays open.
  void accept() override;

 private:
  QLineEdit* line_;
  QLabel* problem_;
};

}  // namespace kovra
