// The conflict warning, the progress windows, the splash window and the message boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/progress_window.h"
#include "app/qt_message_boxes.h"
#include "app/splash_window.h"
#include "app/warn_window.h"

namespace kovra {
namespace {

// Each case opens the warning, acts on it from a zero-delay timer that fires inside AskActivate's
// own event loop, and then checks the answer; only the Activate button answers true.
TEST(WarnWindowTest, OnlyActivateGoesOn) {
  struct Case {
    const char* what;
    std::function<void(WarnWindow&)> act;
    bool activate;
  };
  // Builds an action that clicks the named button with the left mouse button.
  auto press = [](const char* button) {
    return [button](WarnWindow& w) {
      QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
    };
  };
  // Builds an action that focuses the named button before it sends the key, so the key meets that
  // focused button.
  auto key = [](Qt::Key key, const char* focus) {
    return [key, focus](WarnWindow& w) {
      w.findChild<QPushButton*>(focus)->setFocus();
      QTest::keyClick(&w, key);
    };
  };
  WarnWindow warn;
  for (const Case& c :
       {Case{"&Activate", press("Activate"), true}, Case{"&Cancel", press("Cancel"), false},
        Case{"Escape", key(Qt::Key_Escape, "Cancel"), false},
        Case{"Enter", key(Qt::Key_Return, "Cancel"), false},
        Case{"Enter on Activate", key(Qt::Key_Return, "Activate"), false}}) {
    SCOPED_TRACE(c.what);
    // Queued before AskActivate starts waiting, so it runs from the events that AskActivate
    // processes.
    QTimer::singleShot(0, &warn, [&] {
      EXPECT_TRUE(warn.isVisible());
      EXPECT_FALSE(warn.done());
      // The caption goes in as the single byte \xE9 and is expected to show as é.
      EXPECT_EQ(warn.findChild<QLabel*>("name")->text(), QString::fromUtf8("Caf\xC3\xA9 mod"));
      c.act(warn);
    });
    EXPECT_EQ(warn.AskActivate("Caf\xE9 mod"), c.activate);
    EXPECT_TRUE(warn.done());
    EXPECT_FALSE(warn.isVisible());
  }
  EXPECT_EQ(warn.windowTitle(), "Warning !");
  EXPECT_EQ(warn.findChild<QPlainTextEdit*>("memo")->toPlainText(),
            "This mod is conflicting with some of the activated mods. You beter \n"
            "deactivate them before activating this mod.\n\n"
            "It is possible that the game will still be enyoiable/playable if you \n"
            "activate it now, but i don't recommend doing it.");
  // MakeSecondaryWindow leaves the title bar without a close button.
  EXPECT_FALSE(warn.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(warn.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(ProgressWindowTest, ShowsCaptionLabelAndBar) {
  NewModWindow new_mod;
  AModWindow amod;
  struct Case {
    ProgressDialog* window;
    const char* first_caption;
    const char* label;
    int maximum;
  };
  // Both windows are ProgressDialogs that differ only in their first caption, their label's object
  // name and the bar's maximum.
  for (const Case& c : {Case{&new_mod, "Extracting ...", "FileName", 1000},
                        Case{&amod, "Activating mod:", "ModName", 100}}) {
    SCOPED_TRACE(c.first_caption);
    EXPECT_EQ(c.window->windowTitle(), c.first_caption);
    auto* bar = c.window->findChild<QProgressBar*>("Progress");
    auto* label = c.window->findChild<QLabel*>(c.label);
    EXPECT_EQ(bar->maximum(), c.maximum);
    // Begin replaces the title that was set at construction.
    c.window->Begin("DeActivating mod:", "Some mod");
    EXPECT_TRUE(c.window->isVisible());
    EXPECT_FALSE(c.window->isModal());
    EXPECT_EQ(c.window->windowTitle(), "DeActivating mod:");
    EXPECT_EQ(label->text(), "Some mod");
    EXPECT_EQ(bar->value(), 0);
    c.window->SetPosition(c.maximum / 2);
    c.window->SetLabel("obj\\next.bin");
    // Escape reaches the overridden reject, which does nothing, so the window stays visible.
    QTest::keyClick(c.window, Qt::Key_Escape);  // only the caller ends it
    EXPECT_TRUE(c.window->isVisible());
    EXPECT_EQ(bar->value(), c.maximum / 2);
    EXPECT_EQ(label->text(), "obj\\next.bin");
    c.window->Finish();
    EXPECT_FALSE(c.window->isVisible());
  }
}

// The splash's 1 ms timer starts when the window is shown, so the window must hide well within the
// second allowed here.
TEST(SplashWindowTest, HidesAtTheFirstTick) {
  SplashWindow splash;
  EXPECT_EQ(splash.size(), QSize(104, 17));
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
  splash.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 1000));
}

// Answers the box that opens next with a key, after noting its text and buttons.
struct BoxAnswer {
  QString title;
  QString text;
  QString default_button;
  bool on_top = false;
};
// Queues a check on the next modal box. It runs from the box's own exec loop, records the box's
// title, text, default button and on-top flag, and then presses the key.
void AnswerNextBox(Qt::Key key, BoxAnswer& seen) {
  QTimer::singleShot(0, [key, &seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.default_button = box->defaultButton() ? box->defaultButton()->text() : QString();
    seen.on_top = box->windowFlags() & Qt::WindowStaysOnTopHint;
    QTest::keyClick(box, key);
  });
}

// Enter and Escape both land on the safe button for both kinds of question; only Y answers yes.
TEST(QtMessageBoxesTest, EnterAndEscapeNeverConfirm) {
  QtMessageBoxes boxes;
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    BoxAnswer seen;
    AnswerNextBox(key, seen);
    EXPECT_FALSE(boxes.AskYesNo("Delete", "Delete the set?\rIt holds 3 saves."));
    EXPECT_EQ(seen.title, "Delete");
    // The \r in the text arrives in the box as a line break.
    EXPECT_EQ(seen.text, "Delete the set?\nIt holds 3 saves.");
    // The button text that Qt reports includes the mnemonic ampersand.
    EXPECT_EQ(seen.default_button, "&No");
    EXPECT_TRUE(seen.on_top);

    AnswerNextBox(key, seen);
    EXPECT_EQ(boxes.AskYesNoCancel("Delete mod", "Delete it?"), Answer::kCancel);
    EXPECT_EQ(seen.default_button, "Cancel");
  }
  BoxAnswer seen;
  // Y is the Yes button's mnemonic, so it confirms.
  AnswerNextBox(Qt::Key_Y, seen);
  EXPECT_TRUE(boxes.AskYesNo("Delete", "Sure?"));
}

TEST(QtMessageBoxesTest, MessagesShowTheirTextWithOk) {
  QtMessageBoxes boxes;
  BoxAnswer seen;
  AnswerNextBox(Qt::Key_Return, seen);
  boxes.ShowMessage(NotifyKind::kInformation, "Mod is allready installed:\rC:\\mod.zip");
  EXPECT_EQ(seen.text, "Mod is allready installed:\nC:\\mod.zip");
  EXPECT_EQ(seen.title, "Information");
  EXPECT_EQ(seen.default_button, "OK");
}

}  // namespace
}  // namespace kovra
