// Entry of the widget tests: a QApplication on the offscreen platform, with every per-user
// folder (the log among them) in a temporary folder instead of the real home.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "support/fakes.h"

int main(int argc, char** argv) {
  kovra::testing::TempDir home;
  for (const char* name :
       {"XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
    setenv(name, home.path().c_str(), 1);
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
