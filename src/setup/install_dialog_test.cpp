/*
 * Tests the setup dialog with real widgets in a temp folder. It uses a distribution folder holding
 * the program, faq.html and a file named 43787, and a game folder under a drive_c that the search
 * places point at. Clicks and keys go through QTest, message boxes are recorded by fakes, and FAQ
 * opens through a shell that records its target. The last test runs the whole RunSetup with the
 * dialog, clicking Install from a timer.
 */
#include "setup/install_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "fixture/game_fixture.h"
#include "platform/posix_file_system.h"
#include "setup/setup_test_fakes.h"
#include "support/fakes.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::WriteDiskFile;

class QtPump : public EventPump {
 public:
  // Lets Kovra's code process pending Qt events while it works.
  void ProcessEvents() override { QCoreApplication::processEvents(); }
};

class RecordingShell : public Shell {
 public:
  void Open(const std::string& target) override { opened.push_back(target); }
  std::vector<std::string> opened;
};

class InstallDialogTest : public ::testing::Test {
 protected:
  InstallDialogTest() {
    WriteDiskFile(dist + "/kovra", "program");
    WriteDiskFile(dist + "/faq.html", "<html></html>");
    WriteDiskFile(dist + "/43787", "");
    fixture::MakeGameFolder(dir / "drive_c/games/shock2");
    folders = {dist, dist, ""};
    // The distribution folder is current, so mm.ico and FAQ.html are resolved in it; FAQ.html is
    // found as faq.html, as the FAQ test shows.
    fs.ChangeDir(dist);
  }
  GameSearchPlaces Places() { return {{dir / "drive_c/"}, {}}; }

  testing::TempDir dir;
  std::string dist = dir / "kovra-1.10";
  PosixFileSystem fs{"/"};
  testing::FakeMessageBoxes boxes;
  QtPump pump;
  Log log{fs, nullptr, &boxes};
  Folders folders;
  Context ctx{fs, log, folders, pump, boxes};
  RecordingShell shell;
  // The search places come from Places, so only the fake drive_c is searched.
  TFInstall dialog{ctx, shell, [this] { return Places(); }};
};

TEST_F(InstallDialogTest, ShowsItsControlsAndGuessesTheGameFolder) {
  EXPECT_EQ(dialog.windowTitle(), "Kovra v1.10");
  EXPECT_EQ(dialog.Label1->text(), "Welcome to Kovra Setup");
  EXPECT_EQ(dialog.Label2->text(), "Select a ss2 installation where you want to use Kovra.");
  EXPECT_EQ(dialog.Label3->text(), "For more information consider reading");
  EXPECT_EQ(dialog.FAQ->text(), "FAQ");
  EXPECT_EQ(dialog.Browse->text(), "&Browse");
  EXPECT_EQ(dialog.Install->text(), "&Setup");
  EXPECT_EQ(dialog.Cancel->text(), "&Cancel");
  EXPECT_TRUE(dialog.Cancel->isDefault());
  EXPECT_EQ(dialog.RunIt->text(), "Start KOVRA after setup");
  EXPECT_TRUE(dialog.RunIt->isChecked());
  EXPECT_EQ(dialog.Progress->maximum(), 100);
  EXPECT_GE(dialog.width(), 472);
  EXPECT_GE(dialog.height(), 341);
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);

  dialog.ShowDialog();
  // The guess ends in a separator, unlike a folder taken from Browse.
  EXPECT_EQ(dialog.Path->text().toStdString(), dir / "drive_c/games/shock2/");
  EXPECT_TRUE(dialog.Install->isEnabled());
  EXPECT_FALSE(dialog.answered());
}

TEST_F(InstallDialogTest, WithoutAGuessSetupWaitsForAPath) {
  std::filesystem::remove_all(dir / "drive_c");
  dialog.ShowDialog();
  EXPECT_EQ(dialog.Path->text(), "");
  EXPECT_FALSE(dialog.Install->isEnabled());
  // One typed letter is enough: the path is judged only on Install.
  QTest::keyClicks(dialog.Path, "x");
  EXPECT_TRUE(dialog.Install->isEnabled());
  dialog.Path->clear();  // emptying the box enables it too
  EXPECT_TRUE(dialog.Install->isEnabled());
}

TEST_F(InstallDialogTest, SetupRefusesABadFolderAndStaysOpen) {
  dialog.ShowDialog();
  dialog.Path->setText(QString::fromStdString(dir / "nothing"));
  QTest::mouseClick(dialog.Install, Qt::LeftButton);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The refused path comes back with a trailing separator, both in the message box's caption and
  // in the path box.
  EXPECT_EQ(boxes.shown[0].caption, "Ivalid path:" + (dir / "nothing/"));
  EXPECT_EQ(dialog.Path->text().toStdString(), dir / "nothing/");
  EXPECT_FALSE(dialog.answered());
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.isEnabled());
}

TEST_F(InstallDialogTest, SetupAcceptsTheGameAndShowsOnlyProgress) {
  dialog.ShowDialog();
  QTest::mouseClick(dialog.Install, Qt::LeftButton);
  EXPECT_TRUE(dialog.answered());
  EXPECT_TRUE(dialog.accepted());
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.isEnabled());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(InstallDialogTest, EnterAndEscapeCancel) {
  // Return reaches Cancel as the default button, and Escape goes through reject. The dialog is
  // shown again for each key, which resets the answer.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    dialog.ShowDialog();
    QTest::keyClick(dialog.Path, key);
    EXPECT_TRUE(dialog.answered()) << key;
    EXPECT_FALSE(dialog.accepted());
    EXPECT_FALSE(dialog.isVisible());
  }
}

TEST_F(InstallDialogTest, BrowseTakesTheChosenFilesFolderAndFaqOpensTheHelp) {
  dialog.ShowDialog();
  // A set chooser stands in for the open-file dialog; the folder is cut from the chosen file
  // without a trailing separator.
  dialog.set_file_chooser([this] { return QString::fromStdString(dir / "Other/SS2/shock2.exe"); });
  QTest::mouseClick(dialog.Browse, Qt::LeftButton);
  EXPECT_EQ(dialog.Path->text().toStdString(), dir / "Other/SS2");
  dialog.set_file_chooser([] { return QString(); });  // the user cancels the file dialog
  QTest::mouseClick(dialog.Browse, Qt::LeftButton);
  EXPECT_EQ(dialog.Path->text().toStdString(), dir / "Other/SS2");

  QTest::mouseClick(dialog.FAQ, Qt::LeftButton);
  EXPECT_EQ(shell.opened, std::vector<std::string>{dist + "/faq.html"});
}

TEST_F(InstallDialogTest, RunSetupWaitsForTheUserThenInstalls) {
  std::filesystem::create_directories(dir / "Desktop");
  testing::NoTools tools;
  XdgDesktop desktop{fs, {dir / "data", dir / "config", dir / "Desktop"}, tools};
  // The zero timer fires when events are next processed inside RunSetup, so the click comes while
  // setup waits for the answer.
  QTimer::singleShot(0, &dialog, [this] {
    EXPECT_FALSE(DiskExists(dist + "/43787"));  // gone as soon as the dialog is up
    QTest::mouseClick(dialog.Install, Qt::LeftButton);
  });
  ASSERT_TRUE(RunSetup(ctx, dialog, desktop));
  // Setup copied the program into a KOVRA folder in the game, filled the progress bar, hid the
  // dialog and moved the program folder there.
  EXPECT_TRUE(DiskExists(dir / "drive_c/games/shock2/KOVRA/kovra"));
  EXPECT_EQ(dialog.Progress->value(), 100);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(folders.program, dir / "drive_c/games/shock2/KOVRA");
}

}  // namespace
}  // namespace kovra
