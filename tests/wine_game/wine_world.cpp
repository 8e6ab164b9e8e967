#include "wine_world.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "fixture/game_fixture.h"
#include "platform/path.h"
#include "platform/tool_runner.h"
#include "program/game_launch.h"
#include "setup/game_preparation.h"

namespace kovra::testing {
namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Set once by SharedWinePrefix::SetUp, which returns as soon as it sets g_skip_reason or
// g_failure, so at most one of those two is ever non-empty.
std::string g_prefix;
std::string g_skip_reason;
std::string g_failure;
std::string g_temp_folder;

// Both files sit in the test's game folder: StartGame writes the request and waits for the game to
// write the report.
constexpr const char* kReport = "kovra_game_report.txt";
constexpr const char* kRequest = "kovra_game_request.txt";

std::string WineProgram() {
  // Picks "wine64" only when "wine" is missing and "wine64" is found; with neither, SetUp has
  // already recorded a skip.
  return FindTool("wine").empty() && !FindTool("wine64").empty() ? "wine64" : "wine";
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

void SharedWinePrefix::SetUp() {
  std::string game = KOVRA_STAND_IN_GAME;
  if (game.empty() || !DiskExists(game)) {
    g_skip_reason =
        "The stand-in game was not built: install the package gcc-mingw-w64-x86-64 "
        "(scripts/install-deps.sh does), then run cmake and build again.";
    return;
  }
  if (FindTool("wine").empty() && FindTool("wine64").empty()) {
    g_skip_reason = "Wine is missing: install the package wine (scripts/install-deps.sh does).";
    return;
  }
  // Quiet, headless and without the installers of Mono and Gecko, or desktop menu entries.
  setenv("WINEDEBUG", "-all", 1);
  setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the folder it made,
  // for example /tmp/kovra-wine-a1B2c3.
  std::string pattern = (stdfs::temp_directory_path() / "kovra-wine-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    g_failure = "No temporary folder for the Wine prefix.";
    return;
  }
  g_temp_folder = pattern;
  g_prefix = g_temp_folder + "/prefix";
  // Set in this process's environment so that wineboot, and every process started from here later,
  // works in this prefix.
  setenv("WINEPREFIX", g_prefix.c_str(), 1);
  Clock::time_point start = Clock::now();
  SystemToolRunner tools;
  // A zero exit status is not enough on its own; the c: link under dosdevices is also checked as
  // proof that the prefix was built.
  if (!tools.Run(WineProgram(), {"wineboot", "--init"}) ||
      !stdfs::is_directory(g_prefix + "/dosdevices/c:")) {
    // Installed but not working is a fault to see, not a reason to skip.
    g_failure = "Wine is installed but could not make a prefix in " + g_prefix +
                " (try: WINEPREFIX=<folder> wine wineboot --init).";
    // Clearing the path makes TearDown skip "wineserver -k", but g_temp_folder stays set, so the
    // folder is still removed.
    g_prefix.clear();
    return;
  }
  // This folder is C:\games inside Wine, which is the parent of every test's game folder.
  stdfs::create_directories(g_prefix + "/drive_c/games");
  std::printf("Wine prefix %s made in %.1f s\n", g_prefix.c_str(), SecondsSince(start));
}

void SharedWinePrefix::TearDown() {
  if (!g_prefix.empty()) {
    SystemToolRunner tools;
    // Relies on WINEPREFIX, still set from SetUp, to choose which server to end, before the folder
    // is removed.
    tools.Run("wineserver", {"-k"});
  }
  if (!g_temp_folder.empty()) {
    std::error_code ignored;
    stdfs::remove_all(g_temp_folder, ignored);
  }
}

const std::string& SharedWinePrefix::path() {
  return g_prefix;
}

const std::string& SharedWinePrefix::skip_reason() {
  return g_skip_reason;
}

const std::string& SharedWinePrefix::failure() {
  return g_failure;
}

std::string GameReport::Text() const {
  std::string text;
  for (const std::string& line : lines) text += "  " + line + "\n";
  // With no lines, the text is "  (nothing)\n", so a failure message never ends blank.
  return text.empty() ? "  (nothing)\n" : text;
}

::testing::AssertionResult Saw(const GameReport& report, const std::string& line) {
  for (const std::string& seen : report.lines) {
    if (seen == line) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the game did not see \"" << line << "\"; it saw:\n"
                                       << report.Text();
}

::testing::AssertionResult SawNothingStartingWith(const GameReport& report,
                                                  const std::string& start) {
  for (const std::string& seen : report.lines) {
    // rfind starting from position 0 can only match at the start, which makes this a prefix test.
    if (seen.rfind(start, 0) == 0) {
      return ::testing::AssertionFailure() << "the game saw \"" << seen << "\"; all it saw:\n"
                                           << report.Text();
    }
  }
  return ::testing::AssertionSuccess();
}

KovraInGame::KovraInGame(const std::string& program_folder, const std::string& game_folder) {
  folders = {program_folder, program_folder, game_folder};
  fs.ChangeDir(program_folder);
}

ModRecord* KovraInGame::Mod(const std::string& name) {
  for (ModItem& item : catalogue.items()) {
    // Folding both sides lets "MyMod" find a folder named "mymod".
    if (FoldCase(item.record->name) == FoldCase(name)) return item.record.get();
  }
  // The failure is non-fatal, so callers must check for nullptr.
  ADD_FAILURE() << "no mod " << name;
  return nullptr;
}

void WineGameTest::SetUp() {
  if (!SharedWinePrefix::skip_reason().empty()) {
    GTEST_SKIP() << SharedWinePrefix::skip_reason();
  }
  // FAIL and GTEST_SKIP return from SetUp, which leaves game_ empty, so TearDown removes nothing.
  if (!SharedWinePrefix::failure().empty()) FAIL() << SharedWinePrefix::failure();
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  game_ = SharedWinePrefix::path() + "/drive_c/games/" + name;
  windows_game_ = "C:\\games\\" + name;
  std::error_code ignored;
  // Clears anything left by an earlier run of a test with the same name.
  stdfs::remove_all(game_, ignored);
}

void WineGameTest::TearDown() {
  // Kovra's objects are released before the folder they work over is removed.
  kovra.reset();
  std::error_code ignored;
  if (!game_.empty()) stdfs::remove_all(game_, ignored);
}

void WineGameTest::PutStandInGame() {
  stdfs::copy_file(KOVRA_STAND_IN_GAME, game_ + "/shock2.exe",
                   stdfs::copy_options::overwrite_existing);
}

void WineGameTest::PrepareGameWithKovra() {
  fixture::GameOptions options;
  options.with_patch = false;
  fixture::MakeGameFolder(game_, options);
  PutStandInGame();
  fixture::MakeProgramFolder(program(), /*installed=*/false);
  kovra = std::make_unique<KovraInGame>(program(), game_);
  SetupKOVRA(kovra->ctx, kovra->options, InstallationHooks{});
  kovra->inventory.LoadOriginals(kovra->ctx);
  kovra->saves.ReSetSaveSetBox();
  kovra->catalogue.LoadMods();
}

GameReport WineGameTest::StartGame(const std::vector<std::string>& names) {
  std::string request;
  // Uses Windows line ends: {"a", "b"} becomes "a\r\nb\r\n".
  for (const std::string& name : names) request += name + "\r\n";
  WriteDiskFile(game_ + "/" + kRequest, request);
  std::string report_path = game_ + "/" + kReport;
  std::error_code ignored;
  // The old report is removed so that the wait below cannot be satisfied by a report from an
  // earlier start.
  stdfs::remove(report_path, ignored);

  Clock::time_point start = Clock::now();
  DetachedProcessSpawner spawner;
  LaunchResult launch = LaunchGame(kovra->ctx, kovra->options, spawner);
  EXPECT_TRUE(launch.started) << (launch.failures.empty() ? "" : launch.failures.front());
  EXPECT_EQ(launch.way, "with Wine in the prefix " + SharedWinePrefix::path());
  // Polls every 20 ms, for at most 60 s.
  while (!DiskExists(report_path) && SecondsSince(start) < 60) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  GameReport report;
  std::string text = ReadDiskFile(report_path);
  if (text == "<missing>") {
    ADD_FAILURE() << "the game wrote no report within 60 s";
    return report;
  }
  // Splits on '\n' only: a final line without '\n' is dropped and any '\r' is kept, so "a\nb"
  // gives the single line "a".
  for (size_t begin = 0, end; (end = text.find('\n', begin)) != std::string::npos;
       begin = end + 1) {
    report.lines.push_back(text.substr(begin, end - begin));
  }
  std::printf("The game ran and reported in %.1f s\n", SecondsSince(start));
  return report;
}

}  // namespace kovra::testing
