/*
 * Drives the real TFSave dialog with Qt's test helpers over a SavesWorld folder holding three
 * sets: the default set with the savegame in "current", a set with a Windows-1252 name and one
 * with a UTF-8 name. Program ties a SaveSets store to a RecordedBox standing in for the main
 * window's Game box, so refills can be checked. The tests cover the controls and their statistics,
 * the refusal of illegal characters, creation by Enter, deleting a set whose name is not UTF-8,
 * and OtherClick waiting before it refills the box. main runs every test under an offscreen Qt
 * application whose home and XDG folders point to a temporary folder.
 */
#include "saves/save_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "saves/saves_test_support.h"

namespace kovra {
namespace {

using testing::SavesWorld;
using testing::WorldContext;
namespace stdfs = std::filesystem;

// The main window's Game box, as the store fills it.
struct RecordedBox : SetBoxView {
  // Keeps only the last names and selection the store gave.
  void ShowSets(const std::vector<std::string>& names, std::optional<size_t> chosen) override {
    sets = names;
    selected = chosen;
  }
  std::vector<std::string> sets;
  std::optional<size_t> selected;
};

// The main window's part: the Game box and the store behind it, and the dialog.
struct Program : SavesWorld {
  // env, sets and dialog are built in declaration order, each from the one before; box is declared
  // last and only attached in the body.
  Program() : env(*this), sets(env.ctx), dialog(env.ctx, sets) {
    Save("current", "In the game");
    Save("KOVRA/SAVES/Caf\xE9/save_2",
         "M\xE9"
         "dical");  // Windows-1252 set and savegame
    Save("KOVRA/SAVES/Utf \xC3\xA9t\xC3\xA9/save_0", "\xC3\x89t\xC3\xA9");
    sets.set_view(&box);
    // Filling the box here gives every test three set names before it starts.
    sets.ReSetSaveSetBox();
  }
  template <typename T>
  T* Find(const char* name) {
    // A missing widget fails the test with its object name.
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QComboBox* SaveList() { return Find<QComboBox>("SaveList"); }
  QLineEdit* Edit() { return SaveList()->lineEdit(); }
  QStringList Savegames() {
    QStringList lines;
    QListWidget* list = Find<QListWidget>("Savegames");
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }
  QString Field(const char* name) { return Find<QLineEdit>(name)->text(); }
  QPushButton* DelSet() { return Find<QPushButton>("DelSet"); }

  WorldContext env;
  SaveSets sets;
  TFSave dialog;
  RecordedBox box;
};

// An empty listing has 16 lines of "--"; the tests overwrite the slots that hold savegames.
QStringList Empty16() {
  return QStringList(16, "--");
}

TEST(TFSave, ShowsEveryControlWithItsText) {
  Program program;
  program.dialog.Open();
  ASSERT_TRUE(program.dialog.isVisible());

  EXPECT_EQ(program.dialog.windowTitle(), "Savegame set managment");
  EXPECT_TRUE(program.dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(program.dialog.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(program.Find<QLabel>("Label1")->text(), "Select a existing set or write a new one.");
  EXPECT_EQ(program.Find<QGroupBox>("GroupBox1")->title(), "Statistics");
  EXPECT_EQ(program.Find<QGroupBox>("GroupBox2")->title(), "Selected savegameset");
  EXPECT_EQ(program.DelSet()->text(), "Delete current set");
  EXPECT_EQ(program.Find<QPushButton>("OK")->text(), "&OK");
  QStringList labels;
  for (QLabel* label : program.dialog.findChildren<QLabel*>()) labels << label->text();
  for (const char* text : {"Sets", "Total savegames:", "This set is", "Savegames in this set:"}) {
    EXPECT_TRUE(labels.contains(text)) << text;
  }

  EXPECT_TRUE(program.SaveList()->isEditable());
  EXPECT_EQ(program.SaveList()->count(), 3);
  EXPECT_EQ(program.SaveList()->currentText(), "Default savegameset");
  // Three sets with one savegame each give totals of 3 and 3; the small files round down to "0
  // MB".
  EXPECT_EQ(program.Field("SSets"), "3");
  EXPECT_EQ(program.Field("SCnt"), "3");
  EXPECT_EQ(program.Field("SMB"), "0 MB");
  QStringList lines = Empty16();
  lines[0] = "0 In the game";
  EXPECT_EQ(program.Savegames(), lines);
  EXPECT_EQ(program.Field("SavMB"), "0 MB");
  EXPECT_EQ(program.Field("SavNr"), "1");
  // The set in use cannot be deleted, so DelSet starts disabled.
  EXPECT_FALSE(program.DelSet()->isEnabled());
}

TEST(TFSave, RefusesAnIllegalCharacterAsSoonAsItIsTyped) {
  Program program;
  program.dialog.Open();
  // Selecting all makes the typed keys replace the current text.
  program.Edit()->selectAll();

  QTest::keyClicks(program.Edit(), "ab");
  EXPECT_TRUE(program.boxes.shown.empty());
  // The check runs on each edit: "ab" passes, and ":" brings the box at once, naming the whole
  // typed text.
  QTest::keyClicks(program.Edit(), ":");

  ASSERT_EQ(program.boxes.shown.size(), 1u);
  EXPECT_EQ(program.boxes.shown[0].text,
            "Can not create savegameset \"ab:\"!\rIllegal chars in set name: "
            "'<','>','\"','\\','|','?','*',':'.");
  EXPECT_FALSE(program.DelSet()->isEnabled());
  // Enter with the illegal name shows a second box and creates nothing: SAVES still holds three
  // entries.
  QTest::keyClick(program.Edit(), Qt::Key_Return);
  EXPECT_EQ(program.boxes.shown.size(), 2u);
  EXPECT_EQ(program.Listing("KOVRA/SAVES").size(), 3u);
}

TEST(TFSave, EnterCreatesTheTypedSetAndKeepsTheDialogOpen) {
  Program program;
  program.dialog.Open();
  program.Edit()->selectAll();

  QTest::keyClicks(program.Edit(), "Second run");
  // Typing alone creates no folder; only Enter does.
  EXPECT_FALSE(stdfs::exists(program.kovra + "/SAVES/Second run"));
  // The keyboard's Enter reaches the combo box, which holds the focus, not its line edit.
  QTest::keyClick(program.SaveList(), Qt::Key_Return);

  EXPECT_TRUE(stdfs::is_directory(program.kovra + "/SAVES/Second run"));
  ASSERT_EQ(program.boxes.shown.size(), 1u);
  EXPECT_EQ(program.boxes.shown[0].text, "A new savegameset has been created: \"Second run\".");
  // The dialog stays open because the filter swallows Enter before the dialog sees it.
  EXPECT_TRUE(program.dialog.isVisible());
  EXPECT_EQ(program.SaveList()->count(), 4);
  // The new set comes after the three existing ones, at index 3, and the edit keeps the typed
  // name.
  EXPECT_EQ(program.SaveList()->findText("Second run"), 3);
  EXPECT_EQ(program.Edit()->text(), "Second run");
  EXPECT_EQ(program.Savegames(), Empty16());
  EXPECT_EQ(program.Field("SavMB"), "0 MB");
  EXPECT_EQ(program.Field("SavNr"), "0");

  // Typing an existing set in another case selects it and keeps the typing.
  program.Edit()->selectAll();
  QTest::keyClicks(program.Edit(), "default SAVEGAMESET");
  EXPECT_EQ(program.Edit()->text(), "default SAVEGAMESET");
  // The case-insensitive match selects the existing set; DelSet stays disabled because that set is
  // in use.
  EXPECT_EQ(program.SaveList()->currentIndex(),
            program.SaveList()->findText("Default savegameset"));
  EXPECT_FALSE(program.DelSet()->isEnabled());
  QTest::keyClick(program.Edit(), Qt::Key_Return);
  // Enter on an existing name adds no set.
  EXPECT_EQ(program.SaveList()->count(), 4);
}

TEST(TFSave, ShowsAndDeletesASetWhoseNameIsNotUtf8) {
  Program program;
  program.dialog.Open();
  // The Windows-1252 name is found by its text on screen.
  int cafe = program.SaveList()->findText(QString::fromUtf8("Caf\xC3\xA9"));
  ASSERT_GE(cafe, 0);

  // setCurrentIndex changes the edit text, which reaches the manager through editTextChanged as a
  // pick would.
  program.SaveList()->setCurrentIndex(cafe);  // as a pick from the drop-down list
  QStringList lines = Empty16();
  lines[3] = QString::fromUtf8(
      "3 M\xC3\xA9"
      "dical");
  EXPECT_EQ(program.Savegames(), lines);
  ASSERT_TRUE(program.DelSet()->isEnabled());

  // The delete button asks a yes-no question; the queued kYes answers it.
  program.boxes.answers = {Answer::kYes};
  QTest::mouseClick(program.DelSet(), Qt::LeftButton);

  // The folder named with the original byte is gone, so the name reached the disk unchanged.
  EXPECT_FALSE(stdfs::exists(program.kovra + "/SAVES/Caf\xE9"));
  EXPECT_EQ(program.boxes.shown.back().kind, "yes-no");
  EXPECT_EQ(program.SaveList()->count(), 2);
  // After the deletion the list shows the set in use again.
  EXPECT_EQ(program.SaveList()->currentText(), "Default savegameset");
  EXPECT_EQ(program.Savegames()[0], "0 In the game");
  EXPECT_EQ(program.Field("SSets"), "2");
}

TEST(TFSave, OtherClickWaitsForTheDialogAndRefillsTheGameBox) {
  Program program;
  ASSERT_EQ(program.box.sets.size(), 3u);
  bool typed = false;
  // The timer fires inside OtherClick's event loop, so it types into the open dialog; Escape then
  // ends the wait.
  QTimer::singleShot(0, [&] {
    program.Edit()->selectAll();
    QTest::keyClicks(program.Edit(), "Third");
    QTest::keyClick(program.Edit(), Qt::Key_Return);
    typed = true;
    QTest::keyClick(&program.dialog, Qt::Key_Escape);
  });

  // OtherClick returns only after Escape has set done.
  program.dialog.OtherClick();

  EXPECT_TRUE(typed);
  EXPECT_TRUE(program.dialog.done());
  EXPECT_FALSE(program.dialog.isVisible());
  ASSERT_EQ(program.box.sets.size(), 4u);
  EXPECT_NE(std::find(program.box.sets.begin(), program.box.sets.end(), "Third"),
            program.box.sets.end());
  ASSERT_TRUE(program.box.selected.has_value());
  // The refill keeps the set in use selected, not the new one.
  EXPECT_EQ(program.box.sets[*program.box.selected], "Default savegameset");
}

}  // namespace
}  // namespace kovra

int main(int argc, char** argv) {
  // Nothing of the user's home: Qt's caches and settings go to a temporary folder.
  kovra::testing::TempDir home;
  // Each XDG folder and HOME point to the temporary folder.
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                           "XDG_RUNTIME_DIR"}) {
    qputenv(name, QByteArray::fromStdString(home.path()));
  }
  qputenv("HOME", QByteArray::fromStdString(home.path()));
  // The offscreen platform is used unless the caller chose one, so the tests run without a
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The QApplication must exist before any test creates a widget.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
