/*
 * Tests remembering the installation in a real temp folder, through a file system that can be told
 * to fail. It covers a round trip, a replacement, contents that name no installation, and a failed
 * write.
 */
#include "setup/installation_memory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/faulty_file_system.h"
#include "platform/posix_file_system.h"
#include "support/fakes.h"

namespace kovra {
namespace {

using testing::ReadDiskFile;
using testing::WriteDiskFile;

class InstallationMemoryTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  PosixFileSystem disk{"/"};
  FaultyFileSystem fs{disk};
  // The data and config homes are under the temp folder; the third folder is left empty.
  XdgFolders folders{dir / "data", dir / "config", ""};
  std::string install = dir / "Games/SS2/KOVRA";
};

TEST_F(InstallationMemoryTest, RemembersTheInstallationWhileItHoldsTheExecutable) {
  WriteDiskFile(install + "/kovra", "");
  ASSERT_TRUE(RememberInstallation(fs, folders, install));
  EXPECT_EQ(ReadDiskFile(dir / "config/kovra/installation"), install + "\n");
  EXPECT_EQ(RememberedInstallation(fs, folders), install);

  // The uninstall deletes the executable and leaves the folder: setup is offered again.
  std::filesystem::remove(install + "/kovra");
  EXPECT_EQ(RememberedInstallation(fs, folders), std::nullopt);
}

TEST_F(InstallationMemoryTest, ANewSetupReplacesTheOldOne) {
  WriteDiskFile(install + "/kovra", "");
  WriteDiskFile(dir / "Other/KOVRA/kovra", "");
  ASSERT_TRUE(RememberInstallation(fs, folders, install));
  ASSERT_TRUE(RememberInstallation(fs, folders, dir / "Other/KOVRA"));
  EXPECT_EQ(RememberedInstallation(fs, folders), dir / "Other/KOVRA");
}

TEST_F(InstallationMemoryTest, NothingUsableIsRememberedForWhatIsNotAnInstallation) {
  WriteDiskFile(install + "/kovra", "");
  struct Case {
    const char* what;
    std::optional<std::string> content;
  } cases[] = {
      {"no file", std::nullopt},
      {"empty", ""},
      {"relative folder", "Games/SS2/KOVRA\n"},
      {"a folder without Kovra", dir / "Games/SS2\n"},
  };
  for (const Case& c : cases) {
    // Each case starts with no config folder, so the previous case's file does not carry over.
    std::filesystem::remove_all(dir / "config");
    if (c.content) WriteDiskFile(dir / "config/kovra/installation", *c.content);
    EXPECT_EQ(RememberedInstallation(fs, folders), std::nullopt) << c.what;
    // Reading a missing or unusable file leaves no pending error behind.
    EXPECT_EQ(fs.TakePendingError(), 0) << c.what;
  }
}

TEST_F(InstallationMemoryTest, AFileThatCannotBeWrittenIsReported) {
  // The file write fails, so RememberInstallation reports false and there is no file to read back.
  fs.FailCall(FsOp::kWriteFile, 1);
  EXPECT_FALSE(RememberInstallation(fs, folders, install));
  EXPECT_EQ(RememberedInstallation(fs, folders), std::nullopt);
}

}  // namespace
}  // namespace kovra
