// The main window's commands: menus, links, the game, the exit, and the commands that other
// subsystems carry out.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "app/main_window_test_fixture.h"
#include "catalogue/mod_record.h"
#include "program/startup.h"

namespace kovra::testing {
namespace {

// Records each command as a string, with the record's name where there is one, so a single vector
// shows which commands reached the interface and in what order. InstallMod answers with a default
// ImportResult.
class RecordingCommands : public MainWindowCommands {
 public:
  void B1Click(ModRecord* r) override { calls.push_back("B1 " + r->name); }
  void B2Click(ModRecord* r) override { calls.push_back("B2 " + r->name); }
  void DeleteClick(ModRecord* r) override { calls.push_back("Delete " + r->name); }
  void GameChange(const std::string& set) override { calls.push_back("GameChange " + set); }
  void OtherClick() override { calls.push_back("Other"); }
  void Rebindss2modfiletype1Click() override { calls.push_back("Rebind"); }
  void Cleanup1Click() override { calls.push_back("Cleanup"); }
  void Uninstall1Click() override { calls.push_back("Uninstall"); }
  ImportResult InstallMod(const std::string& path) override {
    calls.push_back("Install " + path);
    return {};
  }
  std::vector<std::string> calls;
};

// Renders each action as one string: "-" for a separator, with " (disabled)" and the shortcut's
// text appended. For example, "&Refresh F5". A whole menu can then be compared as one vector.
std::vector<std::string> Texts(const QList<QAction*>& actions) {
  std::vector<std::string> texts;
  for (QAction* action : actions) {
    std::string text = action->isSeparator() ? "-" : action->text().toStdString();
    if (!action->isEnabled()) text += " (disabled)";
    if (!action->shortcut().isEmpty()) text += " " + action->shortcut().toString().toStdString();
    texts.push_back(text);
  }
  return texts;
}

TEST_F(MainWindowTest, MenusHoldEveryItemInOrder) {
  EXPECT_EQ(window.windowTitle(), "Kovra v1.10");
  QList<QAction*> bar = window.menuBar()->actions();
  EXPECT_EQ(Texts(bar),
            (std::vector<std::string>{"&=", "&File", "&View", "&Options", "&Tools", "&Help"}));
  using Items = std::vector<std::string>;
  EXPECT_EQ(Texts(bar[1]->menu()->actions()),
            (Items{"&Start SS2 Ctrl+S", "&Install mod from archive... Ctrl+O", "-", "E&xit"}));
  EXPECT_EQ(Texts(bar[2]->menu()->actions()), (Items{"&Refresh F5"}));
  EXPECT_EQ(
      Texts(bar[3]->menu()->actions()),
      (Items{"&Quit mod manager on SS2 launch.", "Launch command...", "Rebind .ss2mod filetype"}));
  EXPECT_EQ(Texts(bar[4]->menu()->actions()),
            (Items{"Browse selected &mod Ctrl+B", "&Browse mods", "Browse mod backup &archive", "-",
                   "Restore backups (disabled)", "Clean up", "-", "&Uninstall"}));
  EXPECT_EQ(Texts(bar[5]->menu()->actions()),
            (Items{"&Help Ctrl+H", "-", "&Troubleshoting (disabled)", "Read the &FAQ", "-",
                   "&About KOVRA"}));
}

// Each case clears shell.opened before triggering, so it sees only the single path that its own
// item opened under the program folder.
TEST_F(MainWindowTest, FoldersAndPagesOpenFromTheProgramFolder) {
  window.LoadMods();
  ClickItem("Alpha mod");
  struct Case {
    const char* menu;
    const char* item;
    std::string opened;
  };
  for (const Case& c : {Case{"&Tools", "Browse selected &mod", InProgram("MODS/Alpha")},
                        Case{"&Tools", "&Browse mods", InProgram("MODS")},
                        Case{"&Tools", "Browse mod backup &archive", InProgram("MOD_Packs")},
                        Case{"&Help", "&Help", InProgram("help.html")},
                        Case{"&Help", "Read the &FAQ", InProgram("FAQ.html")}}) {
    SCOPED_TRACE(c.item);
    shell.opened.clear();
    QAction* action = MenuItem(c.menu, c.item);
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_EQ(shell.opened, std::vector<std::string>{c.opened});
  }
  // Nothing makes MOD_Packs but the command that opens it.
  EXPECT_TRUE(std::filesystem::is_directory(InProgram("MOD_Packs")));
}

// Each [link] section gives, in order, the label number, its x position, its caption and its
// target. Here Link3 goes to x 72 and Link1 to x 8 with the caption Help. Labels 2 and 4, which
// are not set, stay hidden.
TEST_F(MainWindowTest, LinkLabelsComeFromKovraIni) {
  WriteDiskFile(InProgram("kovra.ini"),
                ";comment\r\n[link]\r\n3\r\n72\r\nWiki\r\nwww.example.org/ss2\r\n"
                "[link]\r\n1\r\n8\r\nHelp\r\nHelp.html\r\n[KOVRAInstalled]\r\n");
  WriteDiskFile(InProgram("help.html"), "<p>help</p>");
  StartupSteps steps;
  steps.load_mods = [this] { window.LoadMods(); };
  // Runs the whole start-up, with load_mods wired to the window's own LoadMods, and expects it to
  // end by showing the main window.
  ASSERT_EQ(InitializePlease(app.ctx, window, app.options, app.inventory, steps, program(), {}),
            StartupResult::kShowMainWindow);
  window.ShowOptions();

  auto* link1 = Control<QLabel>("Link1");
  auto* link3 = Control<QLabel>("Link3");
  EXPECT_TRUE(link1->isVisible());
  EXPECT_EQ(link1->text(), "Help");
  EXPECT_EQ(link1->toolTip(), "Help.html");
  EXPECT_EQ(link1->x(), 8);
  EXPECT_TRUE(link3->isVisible());
  EXPECT_EQ(link3->x(), 72);
  EXPECT_FALSE(Control<QLabel>("Link2")->isVisible());
  EXPECT_FALSE(Control<QLabel>("Link4")->isVisible());

  QTest::mouseClick(link1, Qt::LeftButton);
  QTest::mouseClick(link3, Qt::LeftButton);
  EXPECT_EQ(shell.opened,
            (std::vector<std::string>{InProgram("help.html"), "http://www.example.org/ss2"}));
  // The start-up left the list filled and welcomed the user.
  EXPECT_EQ(List()->topLevelItemCount(), 3);
  EXPECT_NE(Text("Log").find("Welcome back to kovra!"), std::string::npos);
}

TEST_F(MainWindowTest, ClosingOrExitSavesTheOptionsAndQuits) {
  // Uses a fresh window for each case. kovra.ini is removed first, so the file compared afterwards
  // must have been written by this close.
  for (bool use_exit : {false, true}) {
    SCOPED_TRACE(use_exit ? "E&xit" : "close");
    MainWindow other(app, shell, about);
    other.show();
    std::filesystem::remove(InProgram("kovra.ini"));
    if (use_exit) {
      QAction* exit = nullptr;
      for (QAction* action : other.menuBar()->actions()[1]->menu()->actions()) {
        if (action->text() == "E&xit") exit = action;
      }
      ASSERT_NE(exit, nullptr);
      exit->trigger();
    } else {
      other.close();
    }
    EXPECT_EQ(ReadDiskFile(InProgram("kovra.ini")),
              ";This file is automatically recreated after every exit from kovra.\r\n"
              "[KOVRAInstalled]\r\n");
    EXPECT_TRUE(other.quit_requested());
  }
}

// After an uninstall, closing writes no kovra.ini but still asks the program to quit.
TEST_F(MainWindowTest, ClosingAfterAnUninstallWritesNothing) {
  std::filesystem::remove(InProgram("kovra.ini"));
  app.uninstalled = true;
  window.close();
  EXPECT_FALSE(DiskExists(InProgram("kovra.ini")));
  EXPECT_TRUE(window.quit_requested());
}

// Three starts in a row: the first without the quit option, which keeps Kovra open; the second
// with the option but a failing spawner, which shows a box and a log line and keeps Kovra open;
// the third succeeds, quits and saves the option in kovra.ini.
TEST_F(MainWindowTest, StartingTheGameQuitsOnlyWhenAskedTo) {
  window.ShowOptions();
  QTest::mouseClick(Control<QLabel>("Image1"), Qt::LeftButton);
  EXPECT_EQ(spawner.started,
            std::vector<std::string>{"xdg-open " + InGame("shock2.exe") + " in " + game()});
  EXPECT_FALSE(window.quit_requested());

  QAction* qmm = MenuItem("&Options", "&Quit mod manager on SS2 launch.");
  ASSERT_NE(qmm, nullptr);
  qmm->trigger();
  EXPECT_TRUE(qmm->isChecked());
  // A start that fails says so and keeps Kovra open.
  spawner.failure = "xdg-open was not found";
  MenuItem("&File", "&Start SS2")->trigger();
  EXPECT_EQ(spawner.started.size(), 2u);
  EXPECT_FALSE(window.quit_requested());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("xdg-open was not found"), std::string::npos);
  // rfind with position 0 matches only at the start, so this checks that the log text begins with
  // that line.
  EXPECT_EQ(Text("Log").rfind("The game could not be started.", 0), 0u);

  spawner.failure.clear();
  MenuItem("&File", "&Start SS2")->trigger();
  EXPECT_EQ(spawner.started.size(), 3u);
  EXPECT_TRUE(window.quit_requested());
  EXPECT_EQ(ReadDiskFile(InProgram("kovra.ini")),
            ";This file is automatically recreated after every exit from kovra.\r\n"
            "[QuitMMWhenLaunchingSS2]\r\n[KOVRAInstalled]\r\n");
}

TEST_F(MainWindowTest, OtherSubsystemsCommandsReachTheInterface) {
  RecordingCommands commands;
  window.set_commands(&commands);
  window.LoadMods();
  ClickItem("Alpha mod");
  QTest::mouseClick(Control<QToolButton>("B1"), Qt::LeftButton);
  QTest::mouseClick(Control<QToolButton>("B2"), Qt::LeftButton);  // disabled: nothing
  ClickItem("Beta mod");
  QTest::mouseClick(Control<QToolButton>("B2"), Qt::LeftButton);
  QTest::mouseClick(Control<QToolButton>("Delete"), Qt::LeftButton);
  QTest::mouseClick(Control<QPushButton>("Other"), Qt::LeftButton);
  MenuItem("&Options", "Rebind .ss2mod filetype")->trigger();
  MenuItem("&Tools", "Clean up")->trigger();
  MenuItem("&Tools", "&Uninstall")->trigger();

  // Filling the set box is not a change; the user's pick is.
  window.FillGameBox({"Default savegameset", "Run \xE9t\xE9"}, 0);
  auto* game_box = Control<QComboBox>("Game");
  EXPECT_EQ(game_box->currentText(), "Default savegameset");
  // The narrow name given to FillGameBox shows in the box as the same text as this UTF-8-built
  // QString, and GameChange later gets the original narrow bytes back.
  EXPECT_EQ(game_box->itemText(1), QString::fromUtf8("Run \xC3\xA9t\xC3\xA9"));
  // Key_Down moves the box to the second set, which counts as the user's pick and so runs
  // GameChange with that set's name.
  QTest::keyClick(game_box, Qt::Key_Down);
  EXPECT_EQ(commands.calls,
            (std::vector<std::string>{"B1 alpha", "B2 beta", "Delete beta", "Other", "Rebind",
                                      "Cleanup", "Uninstall", "GameChange Run \xE9t\xE9"}));
}

TEST_F(MainWindowTest, AboutBoxStaysOpenBesideTheMainWindow) {
  MenuItem("&Help", "&About KOVRA")->trigger();
  EXPECT_TRUE(about.isVisible());
  EXPECT_FALSE(about.isModal());
  EXPECT_EQ(about.windowTitle(), "About Kovra");
  EXPECT_EQ(about.findChild<QLabel*>("Title")->text(), "Kovra v1.10");
  // The bar's own "&=" action shows the same box, and since the box is not modal, the main window
  // stays enabled.
  MenuItem("&=", "&=")->trigger();
  EXPECT_TRUE(about.isVisible());
  EXPECT_TRUE(window.isEnabled());
  QTest::mouseClick(about.findChild<QPushButton*>("OK"), Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace kovra::testing
