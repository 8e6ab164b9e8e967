// Two real Kovra processes: the first runs (offscreen, in a home folder of its own) on a made-up
// game folder; a second start with an archive hands it over and ends, and the first installs
// it. Prints the time from the second start to the new mod shown in the first one's window.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>

#include "fixture/game_fixture.h"
#include "support/fakes.h"

namespace kovra::testing {
namespace {

namespace stdfs = std::filesystem;

class SecondStartTest : public ::testing::Test {
 protected:
  SecondStartTest() {
    fixture::MakeGameFolder(dir / "game");
    fixture::MakeProgramFolder(kovra);
    fixture::WriteFile(kovra + "/files.dta", "shock2.exe\r\n");
    for (const char* file : {"kovra", "unrar.so"}) {
      stdfs::copy_file(stdfs::path(KOVRA_DIST_DIR) / file, stdfs::path(kovra) / file);
    }
    stdfs::create_directories(dir / "run");
    stdfs::permissions(dir / "run", stdfs::perms::owner_all);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", QString::fromStdString(dir / "home"));
    for (const char* name : {"XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      environment.insert(name, QString::fromStdString(dir / "home"));
    }
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir / "run"));
  }

  void Start(QProcess& process, const QStringList& arguments) {
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(dir.path()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromStdString(kovra + "/kovra"), arguments);
    ASSERT_TRUE(process.waitForStarted(5000));
  }
  std::string Log() { return ReadDiskFile(dir / "home/kovra/kovra.log"); }
  /// Waits until the running Kovra's log holds the text; false after `ms`.
  bool WaitForLog(const std::string& text, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (Log().find(text) == std::string::npos) {
      if (timer.elapsed() > ms) return false;
      QThread::msleep(5);
    }
    return true;
  }

  TempDir dir;
  std::string kovra = dir / "game/KOVRA";
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(SecondStartTest, ArchiveOfASecondStartIsInstalledByTheRunningKovra) {
  std::string archive = dir / "downloads/Better HUD.v2.ss2mod";
  fixture::MakeZip(archive, {{"mod.ini", "[modName]\r\nBetter HUD\r\n"},
                             {"MOD/iface/hud.bin", "h"},
                             {"MOD/iface/map.bin", "m"}});
  QProcess first;
  Start(first, {});
  ASSERT_TRUE(WaitForLog("##Call: LoadOriginals", 20000)) << Log();
  QThread::msleep(200);  // the window shows and the event loop idles

  QElapsedTimer timer;
  timer.start();
  QProcess second;
  Start(second, {QString::fromStdString(archive)});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);
  ASSERT_TRUE(WaitForLog("Installed mod Better HUD: 2 files.", 20000)) << Log();
  EXPECT_NE(Log().find("A second start of Kovra handed over: " + archive), std::string::npos);
  qint64 shown_ms = timer.elapsed();
  std::cout << "second start to the mod shown in the running window: " << shown_ms << " ms\n";
  RecordProperty("second_start_to_mod_shown_ms", static_cast<int>(shown_ms));
  EXPECT_EQ(ReadDiskFile(kovra + "/MODS/Better HUD/MOD/iface/hud.bin"), "h");
  // The second start wrote nothing to the log: one welcome, one argument-free start-up.
  std::string log = Log();
  EXPECT_EQ(log.find("Welcome back to kovra!"), log.rfind("Welcome back to kovra!"));
  EXPECT_EQ(log.find("Item in ParamStr found :)"), std::string::npos);

  // A start without an archive only brings the running window to the front.
  QProcess third;
  Start(third, {});
  ASSERT_TRUE(third.waitForFinished(10000));
  EXPECT_EQ(third.exitCode(), 0);
  EXPECT_TRUE(WaitForLog("A second start of Kovra handed over: nothing", 5000));
  EXPECT_TRUE(first.state() == QProcess::Running);
  first.terminate();
  first.waitForFinished(5000);
}

}  // namespace
}  // namespace kovra::testing
