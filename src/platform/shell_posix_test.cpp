#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/shell.h"
#include "support/fakes.h"
#include "support/qt_core_app.h"

namespace kovra {
namespace {

using testing::QtCoreApp;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteDiskFile;

// xdg-open stand-ins on PATH: each leaves its argument behind and ends with a chosen code.
class DesktopShellTest : public ::testing::Test {
 protected:
  void FakeOpener(int exit_code) {
    std::string script = dir / "bin/xdg-open";
    WriteDiskFile(script, "#!/bin/sh\necho \"$1\" >> '" + (dir / "opened") + "'\nexit " +
                              std::to_string(exit_code) + "\n");
    chmod(script.c_str(), 0755);
  }
  // Runs the event loop until a failure is reported, or long enough for the opener to end.
  std::vector<std::string> OpenAndWait(const std::string& target) {
    std::vector<std::string> failures;
    shell.on_open_failed = [&](const std::string& what, const std::string& why) {
      failures.push_back(what + ": " + why);
    };
    shell.Open(target);
    QElapsedTimer timer;
    timer.start();
    // Returns at the first report; a success reports nothing, so that case waits the full 600 ms,
    // several of the shell's 100 ms polls.
    while (failures.empty() && timer.elapsed() < 600)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return failures;
  }

  QtCoreApp app;
  TempDir dir;
  ScopedEnv path{"PATH", (dir / "bin").c_str()};
  DesktopShell shell;
};

TEST_F(DesktopShellTest, OpenerThatWorksReportsNothing) {
  FakeOpener(0);
  EXPECT_TRUE(OpenAndWait("https://example.org/mod").empty());
  EXPECT_EQ(testing::ReadDiskFile(dir / "opened"), "https://example.org/mod\n");
}

TEST_F(DesktopShellTest, OpenThatComesToNothingIsReported) {
  // No script is written yet, so exec fails in the child and it exits 127.
  EXPECT_EQ(OpenAndWait("/x/help.html"),
            std::vector<std::string>{
                "/x/help.html: xdg-open could not be started: is xdg-utils installed?"});
  FakeOpener(3);
  EXPECT_EQ(OpenAndWait("/x/FAQ.html"),
            std::vector<std::string>{"/x/FAQ.html: No program to open it was found"});
  FakeOpener(4);
  EXPECT_EQ(OpenAndWait("/x/MODS"),
            std::vector<std::string>{"/x/MODS: xdg-open ended with code 4"});
}

}  // namespace
}  // namespace kovra
