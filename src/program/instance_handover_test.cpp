#include "program/instance_handover.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <thread>

#include "support/fakes.h"
#include "support/qt_core_app.h"

namespace kovra {
namespace {

using testing::QtCoreApp;
using testing::TempDir;
using testing::WriteDiskFile;

class HandoverTest : public ::testing::Test {
 protected:
  HandoverTest() {
    server.on_request = [this](const HandoverRequest& request) {
      received.push_back(request.install.empty() ? "show" : "install " + request.install);
    };
  }
  // Sends from another thread (the second start is another process) while this one runs
  // the event loop, as the running Kovra does.
  bool Send(const HandoverRequest& request, int timeout_ms = 3000) {
    std::atomic<bool> done = false;
    bool sent = false;
    std::thread sender([&] {
      sent = SendToRunningKovra(request, socket, timeout_ms);
      done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    sender.join();
    QCoreApplication::processEvents();  // the request is carried out after the answer
    return sent;
  }

  QtCoreApp app;
  TempDir dir;
  std::string socket = dir / "kovra.socket";
  HandoverServer server;
  std::vector<std::string> received;
};

TEST_F(HandoverTest, RunningKovraReceivesWhatASecondStartHandsOver) {
  ASSERT_TRUE(server.Listen(socket));
  EXPECT_TRUE(Send({"/home/me/Downloads/Better HUD.ss2mod"}));
  EXPECT_TRUE(Send({}));
  EXPECT_TRUE(Send({"/home/me/odd \xE9 name\nwith a line break.zip"}));
  EXPECT_EQ(received,
            (std::vector<std::string>{"install /home/me/Downloads/Better HUD.ss2mod", "show",
                                      "install /home/me/odd \xE9 name\nwith a line break.zip"}));
}

TEST_F(HandoverTest, NobodyListeningMeansTheHandOverFails) {
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(Send({"/a.zip"}, 300));
  EXPECT_LT(timer.elapsed(), 2000);
  // A socket file left behind by a Kovra that crashed does not stop the next one.
  WriteDiskFile(socket, "");
  ASSERT_TRUE(server.Listen(socket));
  EXPECT_TRUE(Send({"/a.zip"}));
  EXPECT_EQ(received, std::vector<std::string>{"install /a.zip"});
}

TEST(HandoverRequestTest, FirstArgumentIsMadeAbsolute) {
  char folder[4096];
  ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
  EXPECT_EQ(HandoverRequestFor({}).install, "");
  EXPECT_EQ(HandoverRequestFor({"/tmp/x.zip", "ignored"}).install, "/tmp/x.zip");
  EXPECT_EQ(HandoverRequestFor({"sub/../mod.ss2mod"}).install, std::string(folder) + "/mod.ss2mod");
}

}  // namespace
}  // namespace kovra
