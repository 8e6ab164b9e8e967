// The main window's list and details pane: what a selection shows and which buttons it
// enables.
#include <QLabel>
#include <QToolButton>

#include "app/main_window_test_fixture.h"
#include "catalogue/catalogue.h"

namespace kovra::testing {
namespace {

TEST_F(MainWindowTest, ButtonsFollowTheSelection) {
  window.LoadMods();
  struct Case {
    const char* caption;
    const char* b1;
    bool b2;
    bool readme;
  };
  // Beta is the fixture's active mod (activemod.dta names beta), so only its B1 reads ReActivate
  // and only its B2 is enabled. Beta has no readme, while Alpha names one in mod.ini and Gamma has
  // readme.htm.
  for (const Case& c : {Case{"Alpha mod", "&Activate mod", false, true},
                        Case{"Beta mod", "Re&Activate mod", true, false},
                        Case{"gamma", "&Activate mod", false, true}}) {
    SCOPED_TRACE(c.caption);
    ClickItem(c.caption);
    EXPECT_EQ(Control<QToolButton>("B1")->text(), c.b1);
    EXPECT_TRUE(Control<QToolButton>("B1")->isEnabled());
    EXPECT_TRUE(Control<QToolButton>("Delete")->isEnabled());
    EXPECT_EQ(Control<QToolButton>("B2")->isEnabled(), c.b2);
    EXPECT_EQ(Control<QToolButton>("Readme")->isEnabled(), c.readme);
  }

  // A click below the last row leaves nothing selected and the pane empty.
  QWidget* viewport = List()->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(5, viewport->height() - 3));
  EXPECT_EQ(window.SelectedRecord(), nullptr);
  EXPECT_TRUE(List()->selectedItems().isEmpty());
  for (const char* button : {"B1", "B2", "Delete", "Readme"}) {
    EXPECT_FALSE(Control<QToolButton>(button)->isEnabled()) << button;
  }
  EXPECT_EQ(Text("Authors"), "");
  EXPECT_EQ(Text("Description"), "");
  EXPECT_FALSE(Control<QLabel>("LinkMod")->isVisible());
}

TEST_F(MainWindowTest, LoadingSelectsTheTopItem) {
  window.LoadMods();
  ASSERT_EQ(List()->topLevelItemCount(), 3);
  ASSERT_EQ(List()->selectedItems().size(), 1);
  EXPECT_EQ(List()->selectedItems().front(), List()->topLevelItem(0));
  // A pointer comparison: the list's selection must hold the catalogue's own record.
  EXPECT_EQ(window.SelectedRecord(), app.catalogue.items().front().record.get());
  EXPECT_TRUE(Control<QToolButton>("B1")->isEnabled());
  // The rows follow the catalogue's order.
  for (int i = 0; i < 3; ++i) {
    // Alpha and Beta show their [modName]; gamma has no mod.ini and shows its folder name in lower
    // case.
    EXPECT_EQ(List()->topLevelItem(i)->text(0).toStdString(), app.catalogue.items()[i].caption);
  }
}

TEST_F(MainWindowTest, AnEmptyCatalogueLeavesTheModButtonsDisabled) {
  // MODS is emptied but kept, so the catalogue loads zero mods.
  std::filesystem::remove_all(InProgram("MODS"));
  std::filesystem::create_directory(InProgram("MODS"));
  window.LoadMods();
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  for (const char* button : {"B1", "B2", "Delete", "Readme"}) {
    EXPECT_FALSE(Control<QToolButton>(button)->isEnabled()) << button;
  }
  QAction* browse = MenuItem("&Tools", "Browse selected &mod");
  ASSERT_NE(browse, nullptr);
  // With no mod selected, the menu item must not reach the shell.
  browse->trigger();
  EXPECT_TRUE(shell.opened.empty());
}

TEST_F(MainWindowTest, DetailsComeFromModIni) {
  window.LoadMods();
  ClickItem("Alpha mod");
  // Two [authors] sections are joined, while the "[Authors]" section with Nobody is left out. In
  // the description, the "; hidden" line is dropped and the blank line is kept.
  EXPECT_EQ(Text("Authors"), "Ann\nBob");
  EXPECT_EQ(Text("Description"), "Line one\n\nLast line");
  auto* link_mod = Control<QLabel>("LinkMod");
  EXPECT_TRUE(link_mod->isVisible());
  // The tooltip carries the address that the click below opens.
  EXPECT_EQ(link_mod->toolTip(), "https://example.org/alpha");

  QTest::mouseClick(link_mod, Qt::LeftButton);
  QTest::mouseClick(Control<QToolButton>("Readme"), Qt::LeftButton);
  // The named readme is opened even though it does not exist; the folder's real spelling is
  // found on disk.
  EXPECT_EQ(shell.opened, (std::vector<std::string>{"https://example.org/alpha",
                                                    InProgram("MODS/Alpha/docs/read.txt")}));
}

TEST_F(MainWindowTest, AReadmeIsFoundByNameWithoutModIni) {
  window.LoadMods();
  ClickItem("gamma");
  EXPECT_EQ(Text("Authors"), "");
  EXPECT_FALSE(Control<QLabel>("LinkMod")->isVisible());
  QTest::mouseClick(Control<QToolButton>("Readme"), Qt::LeftButton);
  EXPECT_EQ(shell.opened, std::vector<std::string>{InProgram("MODS/Gamma/readme.htm")});
}

TEST_F(MainWindowTest, ConflictsShowUnderTheList) {
  window.LoadMods();
  ClickItem("gamma");
  EXPECT_TRUE(Control<QLabel>("ConflictLabel")->isVisible());
  EXPECT_TRUE(Control<QPlainTextEdit>("Conflict")->isVisible());
  // Gamma and Beta both place obj/shared.bin, so Gamma's conflict list names Beta by its caption.
  EXPECT_EQ(Text("Conflict"), "Beta mod");
  ClickItem("Alpha mod");
  EXPECT_FALSE(Control<QLabel>("ConflictLabel")->isVisible());
  EXPECT_FALSE(Control<QPlainTextEdit>("Conflict")->isVisible());
  EXPECT_EQ(Text("Conflict"), "");
}

TEST_F(MainWindowTest, RefreshKeepsTheSelectionAndShowsNewStates) {
  window.LoadMods();
  ClickItem("gamma");
  ModRecord* gamma = window.SelectedRecord();
  WriteDiskFile(InProgram("activemod.dta"), "beta\r\ngamma\r\n");
  // Rewriting activemod.dta and recomputing makes gamma active; RefreshList must keep the same
  // record selected.
  app.catalogue.RecomputeActive();
  window.RefreshList();
  EXPECT_EQ(window.SelectedRecord(), gamma);
  // MainSelect shows the selection again, so the buttons take gamma's new active state.
  window.MainSelect(gamma);
  EXPECT_EQ(Control<QToolButton>("B1")->text(), "Re&Activate mod");
  EXPECT_TRUE(Control<QToolButton>("B2")->isEnabled());
}

TEST_F(MainWindowTest, IconFilesJoinTheImageListAndBrokenOnesKeepTheDefault) {
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  // The file is saved as Icon.png, while mod.ini names icon.png; the expected count of one new
  // image means it is still found.
  ASSERT_TRUE(red.save(QString::fromStdString(InProgram("MODS/Alpha/Icon.png")), "PNG"));
  WriteDiskFile(InProgram("MODS/Alpha/mod.ini"), "[iconFile]\r\nicon.png\r\n");
  WriteDiskFile(InProgram("MODS/Gamma/mod.ini"), "[iconFile]\r\nbroken.ico\r\n");
  WriteDiskFile(InProgram("MODS/Gamma/broken.ico"), "not an icon");
  int standard = window.images().count();
  window.LoadMods();
  EXPECT_EQ(window.images().count(), standard + 1);
  // The red image is appended at index standard; broken.ico adds no image.
  EXPECT_EQ(window.images().At(standard).toImage().pixelColor(8, 8), QColor(Qt::red));
  // A second refresh does not load the same file again.
  window.RefreshList();
  EXPECT_EQ(window.images().count(), standard + 1);
}

TEST_F(MainWindowTest, ScreenLogShowsTheNewestLineFirst) {
  window.ClearAll();
  app.log.LogScreen("A");
  app.log.LogScreen("B");
  // The welcome line is left by ClearAll, and each new line goes above the older ones.
  EXPECT_EQ(Text("Log"), "B\nA\nWelcome back to kovra!");
}

}  // namespace
}  // namespace kovra::testing
