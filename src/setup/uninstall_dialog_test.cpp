/*
 * Drives TFUnInstall with QTest. It checks the starting texts and marks, how the two radio buttons
 * enable the boxes, and the answers given by mouse and by Return and Escape. It also checks that
 * WaitForAnswer returns on a click made from inside its own event loop.
 */
#include "setup/uninstall_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace kovra {
namespace {

// Clicks a check box or radio button on its mark, where a click always counts.
void ClickMark(QWidget* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

TEST(UninstallDialog, StartsWithTheSafeChoices) {
  TFUnInstall dialog;
  // The title ends in kVersionSuffix.
  EXPECT_EQ(dialog.windowTitle(), "Uninstall Kovra v1.10");
  EXPECT_EQ(dialog.Label1->text(), "Uninstall options:");
  EXPECT_EQ(dialog.CleanUp->text(), "CleanUp");
  EXPECT_FALSE(dialog.CleanUp->isChecked());
  EXPECT_EQ(dialog.CleanUp->toolTip(),
            "CAUTION! - Delete all files not present on installing KOVRA");
  EXPECT_EQ(dialog.RDA->text(), "Just delete all");
  EXPECT_EQ(dialog.RD->text(), "Don't delete all, only:");
  EXPECT_TRUE(dialog.RD->isChecked());
  EXPECT_EQ(dialog.CheckBox4->text(), "Delete Mod Manager");
  EXPECT_TRUE(dialog.CheckBox4->isChecked());
  EXPECT_FALSE(dialog.CheckBox4->isEnabled());
  EXPECT_EQ(dialog.DSG->text(), "Delete all savegame sets (except Default set).");
  EXPECT_EQ(dialog.DRM->text(), "Delete all registered mods");
  EXPECT_TRUE(dialog.DSG->isEnabled() && dialog.DRM->isEnabled());
  EXPECT_TRUE(dialog.Cancel->isDefault());
  EXPECT_GE(dialog.width(), 312);
  EXPECT_GE(dialog.height(), 223);
  UninstallChoice choice = dialog.choice();
  EXPECT_FALSE(choice.clean_up || choice.delete_everything || choice.delete_sets ||
               choice.delete_mods);
}

TEST(UninstallDialog, JustDeleteAllOverridesTheBoxes) {
  TFUnInstall dialog;
  dialog.ShowDialog();
  ClickMark(dialog.DSG);
  // DSG is checked before RDA disables it, to show that the mark survives.
  ClickMark(dialog.RDA);
  EXPECT_FALSE(dialog.DSG->isEnabled());
  EXPECT_FALSE(dialog.DRM->isEnabled());
  EXPECT_TRUE(dialog.DSG->isChecked());  // the mark stays but does not count
  EXPECT_TRUE(dialog.choice().delete_everything);
  ClickMark(dialog.RD);
  EXPECT_TRUE(dialog.DSG->isEnabled() && dialog.DRM->isEnabled());
  UninstallChoice choice = dialog.choice();
  EXPECT_FALSE(choice.delete_everything);
  // delete_sets comes from the DSG click made before RDA; DRM was never checked.
  EXPECT_TRUE(choice.delete_sets);
  EXPECT_FALSE(choice.delete_mods);
}

TEST(UninstallDialog, UninstallAcceptsAndCancelEnterEscapeDoNot) {
  TFUnInstall dialog;
  dialog.ShowDialog();
  QTest::mouseClick(dialog.Uninstall, Qt::LeftButton);
  EXPECT_TRUE(dialog.answered() && dialog.accepted());
  EXPECT_TRUE(dialog.isVisible());
  // Uninstall leaves the dialog shown but disabled while the uninstall runs.
  EXPECT_FALSE(dialog.isEnabled());
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    // ShowDialog clears the previous answer and enables the dialog again.
    dialog.ShowDialog();
    EXPECT_FALSE(dialog.answered());
    // Return presses the default Cancel, and Escape calls reject, which also goes to CancelClick.
    QTest::keyClick(dialog.CleanUp, key);
    EXPECT_TRUE(dialog.answered()) << key;
    EXPECT_FALSE(dialog.accepted());
    EXPECT_FALSE(dialog.isVisible());
  }
}

TEST(UninstallDialog, WaitForAnswerWaitsForTheClick) {
  TFUnInstall dialog;
  dialog.ShowDialog();
  bool clicked = false;
  // The click arrives while WaitForAnswer's loop runs, and the timer needs that loop in order to
  // fire at all.
  QTimer::singleShot(10, &dialog, [&] {
    clicked = true;
    QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
  });
  // Returns only once the Cancel click has emitted Answered.
  dialog.WaitForAnswer();
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(dialog.answered());
  EXPECT_FALSE(dialog.accepted());
}

}  // namespace
}  // namespace kovra
