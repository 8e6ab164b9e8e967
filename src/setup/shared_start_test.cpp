/*
 * Checks ChooseSharedStart against three folders: a packaged folder with the marker, a plain
 * folder without it, and an installation that RememberInstallation recorded in the temporary XDG
 * folders. One case is a remembered installation whose executable has gone. FolderIsShared is
 * checked on a system folder and on a folder of our own.
 */
#include "setup/shared_start.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix_file_system.h"
#include "platform/process_start.h"
#include "setup/installation_memory.h"
#include "support/fakes.h"

namespace kovra {
namespace {

using testing::WriteDiskFile;

// A packaged distribution folder (with the setup marker), a plain folder holding the
// executable, and an installation that setup remembered.
class SharedStartTest : public ::testing::Test {
 protected:
  SharedStartTest() {
    // Each folder gets an executable, and only the package folder also gets the marker.
    WriteDiskFile(package + "/kovra", "");
    WriteDiskFile(package + "/43787", "");
    WriteDiskFile(plain + "/kovra", "");
    WriteDiskFile(install + "/kovra", "");
  }
  SharedStart Choose(const std::string& folder, bool shared, bool wants_setup) {
    return ChooseSharedStart(fs, folders, folder, shared, wants_setup);
  }

  testing::TempDir dir;
  PosixFileSystem fs{"/"};
  XdgFolders folders{dir / "data", dir / "config", ""};
  std::string package = dir / "usr/lib/kovra";
  std::string plain = dir / "Games/SS2/KOVRA";
  std::string install = dir / "Games/Other/KOVRA";
};

TEST_F(SharedStartTest, TheFirstStartRunsSetupFromThePackageFolder) {
  SharedStart start = Choose(package, true, false);
  EXPECT_EQ(start.start_folder, package);
  EXPECT_EQ(start.installation, "");
}

TEST_F(SharedStartTest, LaterStartsOpenTheRememberedInstallationUntilItIsGone) {
  ASSERT_TRUE(RememberInstallation(fs, folders, install));
  EXPECT_EQ(Choose(package, true, false).installation, install);
  // Without its executable the remembered installation no longer counts, and start-up falls back
  // to setup in the package folder.
  std::filesystem::remove(install + "/kovra");
  SharedStart start = Choose(package, true, false);
  EXPECT_EQ(start.installation, "");
  EXPECT_EQ(start.start_folder, package);
}

TEST_F(SharedStartTest, OnlyASharedDistributionFolderChangesTheStart) {
  ASSERT_TRUE(RememberInstallation(fs, folders, install));
  struct Case {
    const char* what;
    std::string folder;
    bool shared;
    bool wants_setup;
    std::string start_folder;
    std::string installation;
  } cases[] = {
      {"a distribution folder of the player's own", package, false, false, "", ""},
      {"a shared folder without the marker", plain, true, false, "", ""},
      {"--setup given", package, true, true, package, ""},
  };
  for (const Case& c : cases) {
    SharedStart start = Choose(c.folder, c.shared, c.wants_setup);
    EXPECT_EQ(start.start_folder, c.start_folder) << c.what;
    EXPECT_EQ(start.installation, c.installation) << c.what;
  }
}

// Root can write everywhere, so ownership cannot tell the package's folder from one root made.
TEST(FolderIsSharedTest, SystemProgramFoldersAreSharedAFolderOfOurOwnIsNot) {
  testing::TempDir dir;
  // A system program folder counts as shared, but a temporary folder we created does not.
  EXPECT_TRUE(FolderIsShared("/usr/lib"));
  EXPECT_FALSE(FolderIsShared(dir.path()));
}

}  // namespace
}  // namespace kovra
