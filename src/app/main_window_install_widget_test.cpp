// Adding mods from the window (file dialog, drops, a second start), re-reading MODS, the
// filter, the Delete key, and commands that keep a close or an install waiting.
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "app/main_window_test_fixture.h"
#include "catalogue/mod_record.h"
#include "fixture/game_fixture.h"
#include "import/folder_import.h"

namespace kovra::testing {
namespace {

// Installs for real through the import core; other commands are recorded, and one can be
// given something to do while it "runs".
class InstallingCommands : public MainWindowCommands {
 public:
  explicit InstallingCommands(Application& app) : app_(app) {}
  void B1Click(ModRecord* r) override {
    calls.push_back("B1 " + r->name);
    if (during_command) during_command();
  }
  void B2Click(ModRecord* r) override { calls.push_back("B2 " + r->name); }
  void DeleteClick(ModRecord* r) override { calls.push_back("Delete " + r->name); }
  void GameChange(const std::string& set) override {}
  void OtherClick() override {}
  void Rebindss2modfiletype1Click() override {}
  void Cleanup1Click() override {}
  void Uninstall1Click() override {}
  ImportResult InstallMod(const std::string& path) override {
    calls.push_back("Install " + path);
    return ImportMod(app_.ctx, extractor, path);
  }

  std::function<void()> during_command;
  std::vector<std::string> calls;

 private:
  Application& app_;
  FakeProgress progress;

 public:
  Extractor extractor{app_.ctx, progress};
};

class InstallTest : public MainWindowTest {
 protected:
  InstallTest() {
    window.set_commands(&commands);
    window.LoadMods();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int i = 0; i < List()->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = List()->topLevelItem(i);
      if (!item->isHidden()) rows.push_back(item->text(0).toStdString());
    }
    return rows;
  }
  std::string Selected() {
    ModRecord* record = window.SelectedRecord();
    return record ? record->name : "<none>";
  }
  /// The newest line of the on-screen log.
  std::string NewestLine() {
    std::string log = Text("Log");
    return log.substr(0, log.find('\n'));
  }
  void Drop(const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QPoint at = window.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QApplication::processEvents();  // the install runs once the drop is done
  }

  InstallingCommands commands{app};
};

TEST_F(InstallTest, FileDialogOffersModArchivesAndInstallsTheChoice) {
  std::string archive = dir / "downloads/Better HUD.ss2mod";
  fixture::MakeZip(archive, {{"mod.ini", "[modName]\r\nBetter HUD\r\n"},
                             {"MOD/iface/hud.bin", "h"},
                             {"MOD/iface/hud2.bin", "h"}});
  QString asked_filter;
  window.set_archive_chooser([&](QWidget*, const QString&, const QString& filter) {
    asked_filter = filter;
    return QStringList{QString::fromStdString(archive)};
  });
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  for (const char* pattern : {"*.ss2mod", "*.zip", "*.rar", "*.7z"}) {
    EXPECT_TRUE(asked_filter.contains(QLatin1String(pattern))) << pattern;
  }
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Alpha mod", "Beta mod", "Better HUD", "gamma"}));
  EXPECT_EQ(Selected(), "better hud");
  EXPECT_EQ(NewestLine(), "Installed mod Better HUD: 2 files.");

  // The tool-bar button does the same; the archive's mod is there now.
  QTest::mouseClick(Control<QToolButton>("InstallMod"), Qt::LeftButton);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Mod is allready installed:\r" + archive);
  EXPECT_EQ(Rows().size(), 4u);

  // Cancelling the dialog installs nothing.
  window.set_archive_chooser(
      [](QWidget*, const QString&, const QString&) { return QStringList{}; });
  commands.calls.clear();
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(commands.calls.empty());
}

TEST_F(InstallTest, DroppedArchivesAndFoldersAreInstalled) {
  std::string archive = dir / "downloads/zed.zip";
  fixture::MakeZip(archive, {{"Zed/obj/z.bin", "z"}});
  std::string folder = dir / "downloads/Aardvark";
  WriteDiskFile(folder + "/MOD/obj/a1.bin", "1");
  WriteDiskFile(folder + "/MOD/obj/a2.bin", "2");
  WriteDiskFile(folder + "/MOD/obj/a3.bin", "3");
  WriteDiskFile(dir / "downloads/notes.txt", "not a mod");

  Drop({QString::fromStdString(archive), QString::fromStdString(folder),
        QString::fromStdString(dir / "downloads/notes.txt")});
  EXPECT_EQ(commands.calls, (std::vector<std::string>{"Install " + archive, "Install " + folder}));
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"aardvark", "Alpha mod", "Beta mod", "gamma", "zed"}));
  EXPECT_EQ(Selected(), "aardvark");  // the last one installed
  EXPECT_EQ(NewestLine(), "Installed mod aardvark: 3 files.");
  EXPECT_EQ(ReadDiskFile(InProgram("MODS/zed/MOD/obj/z.bin")), "z");

  // A link to a mod folder brings the folder.
  std::string linked = dir / "downloads/Linked";
  WriteDiskFile(linked + "/MOD/obj/l.bin", "l");
  std::filesystem::create_directory_symlink(linked, dir / "downloads/Link To Linked");
  Drop({QString::fromStdString(dir / "downloads/Link To Linked")});
  EXPECT_EQ(ReadDiskFile(InProgram("MODS/Linked/MOD/obj/l.bin")), "l");
  EXPECT_EQ(Selected(), "linked");

  // Something that is neither an archive nor a folder is not taken.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir / "downloads/notes.txt"))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  EXPECT_FALSE(enter.isAccepted());
}

TEST_F(InstallTest, FilterNarrowsTheListAsOneTypes) {
  ClickItem("Alpha mod");
  auto* filter = Control<QLineEdit>("Filter");
  QTest::keyClicks(filter, "MOD");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Alpha mod", "Beta mod"}));
  EXPECT_EQ(Selected(), "alpha");
  QTest::keyClick(filter, Qt::Key_Backspace);
  QTest::keyClick(filter, Qt::Key_Backspace);
  QTest::keyClick(filter, Qt::Key_Backspace);
  QTest::keyClicks(filter, "bet");
  // The hidden selection goes, and the pane with it: no command reaches a hidden mod.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Beta mod"}));
  EXPECT_EQ(Selected(), "<none>");
  EXPECT_FALSE(Control<QToolButton>("Delete")->isEnabled());

  // The filter holds when the list is read again; the top row it shows is selected.
  fixture::MakeMod(program(), "Better Sounds", {});
  QTest::keyClick(&window, Qt::Key_F5);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Beta mod", "better sounds"}));
  EXPECT_EQ(Selected(), "beta");

  // An installed mod is shown whatever the filter held.
  std::string folder = dir / "downloads/Zzz";
  WriteDiskFile(folder + "/MOD/obj/z.bin", "z");
  window.InstallMods({QString::fromStdString(folder)});
  EXPECT_EQ(filter->text(), "");
  EXPECT_EQ(Rows().size(), 5u);
  EXPECT_EQ(Selected(), "zzz");
}

TEST_F(InstallTest, F5ReadsModsAgainAndKeepsTheSelection) {
  ClickItem("gamma");
  fixture::MakeMod(program(), "Added By Hand", {{"obj/x.bin", "x"}});
  std::filesystem::remove_all(InProgram("MODS/Alpha"));
  QTest::keyClick(&window, Qt::Key_F5);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"added by hand", "Beta mod", "gamma"}));
  EXPECT_EQ(Selected(), "gamma");
  EXPECT_EQ(window.SelectedRecord(), app.catalogue.items()[2].record.get());

  // With the selected mod gone, the top one is selected.
  std::filesystem::remove_all(InProgram("MODS/Gamma"));
  MenuItem("&View", "&Refresh")->trigger();
  EXPECT_EQ(Selected(), "added by hand");
}

TEST_F(InstallTest, DeleteKeyInTheListDeletesTheSelectedMod) {
  ClickItem("Beta mod");
  List()->setFocus();
  QTest::keyClick(List(), Qt::Key_Delete);
  EXPECT_EQ(commands.calls, std::vector<std::string>{"Delete beta"});

  // In the filter box the key edits the text.
  auto* filter = Control<QLineEdit>("Filter");
  filter->setFocus();
  QTest::keyClicks(filter, "b");
  QTest::keyClick(filter, Qt::Key_Home);
  QTest::keyClick(filter, Qt::Key_Delete);
  EXPECT_EQ(filter->text(), "");
  EXPECT_EQ(commands.calls.size(), 1u);

  // Nothing selected, nothing deleted.
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                    QPoint(5, List()->viewport()->height() - 3));
  QTest::keyClick(List(), Qt::Key_Delete);
  EXPECT_EQ(commands.calls.size(), 1u);
}

TEST_F(InstallTest, CloseAndInstallAskedForDuringACommandWaitForItsEnd) {
  std::string folder = dir / "downloads/Late";
  WriteDiskFile(folder + "/MOD/obj/l.bin", "l");
  ClickItem("Alpha mod");
  commands.during_command = [&] {
    // What the window manager's close button and a second start do while a command pumps.
    window.InstallMods({QString::fromStdString(folder)});
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.quit_requested());
    EXPECT_FALSE(DiskExists(InProgram("MODS/Late")));
  };
  QTest::mouseClick(Control<QToolButton>("B1"), Qt::LeftButton);
  EXPECT_NE(Text("Log").find("Kovra closes when the running command has finished."),
            std::string::npos);
  EXPECT_NE(
      Text("Log").find("Kovra installs " + folder + " when the running command has finished."),
      std::string::npos);
  QApplication::processEvents();
  EXPECT_TRUE(window.quit_requested());  // the close was carried out once B1 had ended
}

TEST_F(InstallTest, InstallWaitsForTheCommandWhenNoCloseIsPending) {
  std::string folder = dir / "downloads/Late";
  WriteDiskFile(folder + "/MOD/obj/l.bin", "l");
  ClickItem("Alpha mod");
  commands.during_command = [&] { window.InstallMods({QString::fromStdString(folder)}); };
  QTest::mouseClick(Control<QToolButton>("B1"), Qt::LeftButton);
  EXPECT_FALSE(DiskExists(InProgram("MODS/Late")));
  QApplication::processEvents();
  EXPECT_TRUE(DiskExists(InProgram("MODS/Late/MOD/obj/l.bin")));
  EXPECT_EQ(Selected(), "late");
}

TEST_F(InstallTest, SetBoxShowsTheWholeSetName) {
  window.FillGameBox({"Default savegameset"}, 0);
  auto* game_box = Control<QComboBox>("Game");
  int text_width = game_box->fontMetrics().horizontalAdvance("Default savegameset");
  EXPECT_GT(game_box->width(), text_width + 20);  // the text and the drop-down arrow
}

TEST(FitToScreenTest, WindowIsCutToTheScreen) {
  struct Case {
    QSize wanted, available, fitted;
  };
  for (const Case& c : {Case{{632, 470}, {1920, 1040}, {632, 470}},
                        Case{{1106, 822}, {1371, 800}, {1106, 800}},  // 1.75x on a small screen
                        Case{{1106, 822}, {1000, 700}, {1000, 700}}}) {
    EXPECT_EQ(FitToScreen(c.wanted, c.available), c.fitted);
  }
}

}  // namespace
}  // namespace kovra::testing
