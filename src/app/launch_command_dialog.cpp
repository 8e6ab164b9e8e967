/*
 * Dialog for editing the launch command line: an explanation, a single-line field, a red problem
 * label that starts hidden, and OK and Cancel buttons. Edit loads the current command, runs the
 * dialog modally with exec, and writes the trimmed line back only when the dialog is accepted. The
 * overridden accept checks the line with SplitCommandLine and StorableLaunchCommand. If either
 * check fails, it shows the reason and leaves the dialog open.
 */
#include "app/launch_command_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "kernel/options.h"
#include "kernel/text_convert.h"
#include "platform/game_launcher.h"

namespace kovra {

LaunchCommandDialog::LaunchCommandDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Launch command"));
  auto* layout = new QVBoxLayout(this);
  // Short lines, not word wrap: a wrapped label in a dialog gets cut at some sizes.
  auto* explanation = new QLabel(
      QStringLiteral("The command that starts the game on this machine:\n"
                     "%command% stands for the game's shock2.exe, %game% for the game folder.\n"
                     "For example:   wine %command%   or   lutris lutris:rungame/system-shock-2\n"
                     "\n"
                     "Empty: Kovra chooses. Steam for a game in a Steam library, Wine for a\n"
                     "game in a Wine prefix, else the desktop's opener."),
      this);
  layout->addWidget(explanation);
  line_ = new QLineEdit(this);
  line_->setObjectName("Command");
  line_->setPlaceholderText(QStringLiteral("automatic"));
  line_->setMinimumWidth(420);
  layout->addWidget(line_);
  problem_ = new QLabel(this);
  problem_->setObjectName("Problem");
  problem_->setStyleSheet(QStringLiteral("color: #b00000"));
  // Stays hidden until accept finds a fault. set_command hides it again, so an old reason is never
  // shown beside a new line.
  problem_->hide();
  layout->addWidget(problem_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &LaunchCommandDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &LaunchCommandDialog::reject);
  layout->addWidget(buttons);
}

void LaunchCommandDialog::set_command(const std::string& command) {
  line_->setText(PathToQString(command));
  problem_->hide();
}

std::string LaunchCommandDialog::command() const {
  // Trimmed, so blanks at the ends are dropped: "  gamemoderun wine %command% " gives "gamemoderun
  // wine %command%". An empty or all-blank line gives the empty string.
  return PathFromQString(line_->text().trimmed());
}

bool LaunchCommandDialog::Edit(std::string& command) {
  set_command(command);
  // After Cancel or closing the window, `command` keeps its old value.
  if (exec() != QDialog::Accepted) return false;
  command = this->command();
  return true;
}

void LaunchCommandDialog::accept() {
  std::string line = command();
  QString problem;
  // A false result from SplitCommandLine is reported as an unclosed quote, for example in "wine
  // 'shock2.exe".
  if (!SplitCommandLine(line)) {
    problem = QStringLiteral("A quote in the command is not closed.");
  } else if (!StorableLaunchCommand(line)) {
    problem = QStringLiteral(
        "This line cannot be kept in kovra.ini: it reads as one of the "
        "file's own markers.");
  }
  if (!problem.isEmpty()) {
    problem_->setText(problem);
    problem_->show();
    // Returning without calling QDialog::accept keeps exec running, so the user can correct the
    // line.
    return;
  }
  QDialog::accept();
}

}  // namespace kovra
