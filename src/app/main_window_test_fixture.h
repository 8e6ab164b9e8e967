// A main window over a made-up game folder with three mods, for the widget tests.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include "app/about_window.h"
#include "app/main_window.h"
#include "platform/shell.h"
#include "program/application.h"
#include "support/program_fixture.h"

namespace kovra::testing {

class FakeShell : public Shell {
 public:
  void Open(const std::string& target) override { opened.push_back(target); }
  std::vector<std::string> opened;
};

/// Records what the window starts; a start fails with `failure` when it is set.
class FakeSpawner : public ProcessSpawner {
 public:
  std::string Spawn(const ProcessStart& start) override {
    std::string line;
    for (const std::string& word : start.argv) line += (line.empty() ? "" : " ") + word;
    started.push_back(line + " in " + start.working_folder);
    return failure;
  }
  std::vector<std::string> started;
  std::string failure;
};

// Alpha (inactive, full mod.ini), Beta (active) and Gamma (inactive, no mod.ini, a readme,
// and a file that Beta places too).
class MainWindowTest : public ProgramTest {
 protected:
  MainWindowTest() {
    fixture::MakeMod(program(), "Alpha", {{"obj/a.bin", "a"}},
                     "[modName]\r\nAlpha mod\r\n[authors]\r\nAnn\r\n[Authors]\r\nNobody\r\n"
                     "[authors]\r\nBob\r\n[modHomepage]\r\nhttps://example.org/alpha\r\n"
                     "[readMe]\r\ndocs\\read.txt\r\n[description]\r\nLine one\r\n; hidden\r\n"
                     "\r\nLast line");
    fixture::MakeMod(program(), "Beta", {{"obj/shared.bin", "b"}}, "[modName]\r\nBeta mod\r\n");
    fixture::MakeMod(program(), "Gamma", {{"obj/shared.bin", "g"}, {"obj/g.bin", "g"}});
    WriteDiskFile(InProgram("MODS/Gamma/readme.htm"), "<p>read me</p>");
    WriteDiskFile(InProgram("activemod.dta"), "beta\r\n");
    app.folders = folders;
    window.set_spawner(&spawner);
    window.show();
  }

  QTreeWidget* List() { return window.findChild<QTreeWidget*>("List"); }
  template <typename T = QWidget>
  T* Control(const char* name) {
    T* control = window.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QTreeWidgetItem* Item(const QString& caption) {
    QList<QTreeWidgetItem*> found = List()->findItems(caption, Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1) << caption.toStdString();
    return found.value(0);
  }
  /// Clicks a mod's row as a user would.
  void ClickItem(const QString& caption) {
    QRect row = List()->visualItemRect(Item(caption));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, row.center());
  }
  /// An item of a menu of the menu bar ("&=" is itself an item of the bar), or null.
  QAction* MenuItem(const QString& menu, const QString& text) {
    for (QAction* top : window.menuBar()->actions()) {
      if (top->text() != menu) continue;
      if (!top->menu()) return top;
      for (QAction* item : top->menu()->actions()) {
        if (item->text() == text) return item;
      }
    }
    return nullptr;
  }
  std::string Text(const char* memo) {
    return Control<QPlainTextEdit>(memo)->toPlainText().toStdString();
  }

  FakeShell shell;
  FakeSpawner spawner;
  Application app{pump, boxes, program()};
  AboutWindow about{shell, app.fs};
  MainWindow window{app, shell, about};
};

}  // namespace kovra::testing
