// "Launch command...": the dialog, and the command reaching the game's start and kovra.ini.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/launch_command_dialog.h"
#include "app/main_window_test_fixture.h"

namespace kovra {
namespace {

using testing::MainWindowTest;
using testing::ReadDiskFile;

// Runs `act` on the dialog once it is shown and waiting; a dialog still open after it is
// cancelled, so that a failing test does not wait for ever.
void WhenShown(std::function<void(QDialog&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog is still open";
      dialog->reject();
    }
  });
}

void Type(QDialog& dialog, const QString& text) {
  QLineEdit* line = dialog.findChild<QLineEdit*>("Command");
  line->clear();
  QTest::keyClicks(line, text);
}

void Press(QDialog& dialog, QDialogButtonBox::StandardButton which) {
  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

TEST_F(MainWindowTest, TheLaunchCommandIsSetFromTheOptionsMenuAndStartsTheGame) {
  QAction* item = MenuItem("&Options", "Launch command...");
  ASSERT_NE(item, nullptr);
  WhenShown([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Launch command");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("Command")->text(), "");
    Type(dialog, "  gamemoderun wine %command% ");
    Press(dialog, QDialogButtonBox::Ok);
  });
  item->trigger();
  EXPECT_EQ(app.options.launch_command, "gamemoderun wine %command%");

  MenuItem("&File", "&Start SS2")->trigger();
  EXPECT_EQ(spawner.started,
            std::vector<std::string>{"gamemoderun wine " + InGame("shock2.exe") + " in " + game()});

  // Cancel keeps the command; emptying it goes back to the automatic choice.
  WhenShown([](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>("Command")->text(), "gamemoderun wine %command%");
    Type(dialog, "something else");
    Press(dialog, QDialogButtonBox::Cancel);
  });
  item->trigger();
  EXPECT_EQ(app.options.launch_command, "gamemoderun wine %command%");
  window.close();
  EXPECT_NE(ReadDiskFile(InProgram("kovra.ini"))
                .find("[KOVRAInstalled]\r\n[LaunchCommand]\r\ngamemoderun wine %command%\r\n"),
            std::string::npos);
}

TEST(LaunchCommandDialogTest, ALineThatCannotBeReadOrKeptIsRefusedWithTheReason) {
  LaunchCommandDialog dialog;
  for (const char* line : {"wine 'shock2.exe", "[KOVRAInstalled]"}) {
    SCOPED_TRACE(line);
    WhenShown([line](QDialog& shown) {
      Type(shown, line);
      Press(shown, QDialogButtonBox::Ok);
      EXPECT_TRUE(shown.isVisible());
      EXPECT_FALSE(shown.findChild<QLabel*>("Problem")->isHidden());
      Type(shown, "");
      Press(shown, QDialogButtonBox::Ok);
    });
    std::string command = "before";
    EXPECT_TRUE(dialog.Edit(command));
    EXPECT_EQ(command, "");
  }
}

}  // namespace
}  // namespace kovra
