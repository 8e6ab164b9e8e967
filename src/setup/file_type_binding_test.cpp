/*
 * Checks the .ss2mod binding and the desktop launcher on real files under a temporary folder. The
 * fixture creates a Desktop folder and gives XdgDesktop separate data, config and desktop folders
 * inside it. Each test reads the written .desktop and MIME files back, or makes writing fail
 * through a FaultyFileSystem.
 */
#include "setup/file_type_binding.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/faulty_file_system.h"
#include "setup/setup_test_fakes.h"
#include "support/program_fixture.h"

namespace kovra {
namespace {

using testing::ReadDiskFile;

class FileTypeBindingTest : public testing::ProgramTest {
 protected:
  FileTypeBindingTest() {
    log.Open(dir / "kovra.log");
    // Without this folder XdgDesktop finds no desktop, as the no_desktop case below shows.
    std::filesystem::create_directories(dir / "Desktop");
  }
  std::string LogText() {
    // Flushes first so the file holds every line logged so far.
    log.Flush();
    return ReadDiskFile(dir / "kovra.log");
  }
  testing::NoTools tools;
  XdgDesktop desktop{fs, {dir / "data", dir / "config", dir / "Desktop"}, tools};
};

TEST_F(FileTypeBindingTest, RebindFollowsTheRunningInstallation) {
  Rebindss2modfiletype1Click(ctx, desktop);
  // The handler's call is logged before RegisterExtension's, on consecutive lines.
  EXPECT_NE(LogText().find("##Call: Rebindss2modfiletype1Click\r\n"
                           "##Call: RegisterExtension:.ss2mod\r\n"),
            std::string::npos);
  std::string entry = ReadDiskFile(dir / "data/applications/kovra.desktop");
  EXPECT_NE(entry.find("\nExec=\"" + program() + "/kovra\" %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=" + program() + "/mod.ico\n"), std::string::npos);
  EXPECT_NE(entry.find("\nMimeType=application/x-ss2mod;\n"), std::string::npos);
  EXPECT_NE(ReadDiskFile(dir / "data/mime/packages/kovra-ss2mod.xml").find("*.ss2mod"),
            std::string::npos);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "info-box");
  EXPECT_EQ(boxes.shown[0].caption, "Registered filetype");
  EXPECT_EQ(boxes.shown[0].text, "Files of type .ss2mod are now bound with this programm.");

  // From another installation the binding moves there.
  folders.program = dir / "other/KOVRA";
  // Only folders.program changed, so the Exec line must follow it.
  Rebindss2modfiletype1Click(ctx, desktop);
  EXPECT_NE(ReadDiskFile(dir / "data/applications/kovra.desktop")
                .find("\nExec=\"" + (dir / "other/KOVRA/kovra") + "\" %f\n"),
            std::string::npos);
}

TEST_F(FileTypeBindingTest, RebindThatCannotWriteSaysSoInsteadOfSuccess) {
  FaultyFileSystem faulty(fs);
  // Every write fails; the MIME package is the first file tried, so it is the one named on screen.
  faulty.FailAlways(FsOp::kWriteFile);
  XdgDesktop failing{faulty, {dir / "data", dir / "config", dir / "Desktop"}, tools};
  Rebindss2modfiletype1Click(ctx, failing);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "error");
  EXPECT_EQ(screen.lines.at(0),
            "Unexpected: can't write " + (dir / "data/mime/packages/kovra-ss2mod.xml"));
}

TEST_F(FileTypeBindingTest, ShortcutFailuresAreOnlyLogged) {
  CreateDesktopShortcut(ctx, desktop, program() + "/kovra");
  std::string launcher = ReadDiskFile(dir / "Desktop/Kovra.desktop");
  EXPECT_NE(launcher.find("\nExec=\"" + program() + "/kovra\"\n"), std::string::npos);
  EXPECT_NE(launcher.find("\nPath=" + program() + "\n"), std::string::npos);
  EXPECT_NE(launcher.find("\nIcon=" + program() + "/mm.ico\n"), std::string::npos);
  EXPECT_TRUE(screen.lines.empty());

  // The desktop folder "nowhere" is never created, which gives kNoDesktop.
  XdgDesktop no_desktop{fs, {dir / "data", dir / "config", dir / "nowhere"}, tools};
  CreateDesktopShortcut(ctx, no_desktop, program() + "/kovra");
  EXPECT_EQ(screen.lines.at(0), "Unexpected: No desktop!?");

  FaultyFileSystem faulty(fs);
  faulty.FailAlways(FsOp::kWriteFile);
  XdgDesktop failing{faulty, {dir / "data", dir / "config", dir / "Desktop"}, tools};
  CreateDesktopShortcut(ctx, failing, program() + "/kovra");
  // Passes only if the fake screen log holds its newest line at index 0, since the no-desktop line
  // was shown earlier.
  EXPECT_EQ(screen.lines.at(0), "Unexpected: Failed to create shortcut!");
  // Neither failure shows a box.
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace kovra
