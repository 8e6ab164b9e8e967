/*
 * Checks that Application wires its context to its own members and starts in the given folder, and
 * that the exit step deletes only the executable, only after an uninstall. The fixture writes a
 * file named kovra into the program folder and hands the test folders to the application.
 */
#include "program/application.h"

#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace kovra::testing {
namespace {

class ApplicationTest : public ProgramTest {
 protected:
  ApplicationTest() {
    WriteDiskFile(InProgram("kovra"), "the executable");
    app.folders = folders;
  }
  Application app{pump, boxes, program()};
};

TEST_F(ApplicationTest, WorksFromItsStartFolder) {
  EXPECT_EQ(app.fs.CurrentDir(), program());
  EXPECT_EQ(&app.ctx.fs, &app.fs);
  EXPECT_EQ(&app.ctx.folders, &app.folders);
  app.log.Notify(2, "shown");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "shown");
}

TEST_F(ApplicationTest, ExitStepRemovesTheExecutableOnlyAfterAnUninstall) {
  // Without the uninstall flag the exit step leaves the executable.
  RunExitStep(app);
  EXPECT_TRUE(DiskExists(InProgram("kovra")));
  app.uninstalled = true;
  RunExitStep(app);
  EXPECT_FALSE(DiskExists(InProgram("kovra")));
  EXPECT_TRUE(DiskExists(program()));
  EXPECT_TRUE(DiskExists(InProgram("kovra.ini")));
}

}  // namespace
}  // namespace kovra::testing
