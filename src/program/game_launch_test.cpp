#include "program/game_launch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/program_fixture.h"

namespace kovra::testing {
namespace {

class RecordingShell : public Shell {
 public:
  void Open(const std::string& target) override { opened.push_back(target); }
  void Start(const std::string& program, const std::string& folder) override {
    started.push_back(program + " in " + folder);
  }
  std::vector<std::string> opened, started;
};

TEST_F(ProgramTest, LaunchStartsShock2InTheGameFolderOrSaysWhyNot) {
  RecordingShell shell;
  EXPECT_TRUE(LaunchGame(ctx, shell));
  EXPECT_EQ(shell.started, std::vector<std::string>{InGame("shock2.exe") + " in " + game()});
  std::filesystem::remove(InGame("shock2.exe"));
  EXPECT_FALSE(LaunchGame(ctx, shell));
  EXPECT_EQ(shell.started.size(), 1u);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(boxes.shown[0].text, "Can't start the game: " + game() + " holds no shock2.exe.");
}

}  // namespace
}  // namespace kovra::testing
