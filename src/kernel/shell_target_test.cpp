/*
 * Checks ShellTarget on addresses and on backslash paths resolved from the program folder of a
 * prepared program layout.
 */
#include "kernel/shell_target.h"

#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace kovra::testing {
namespace {

class ShellTargetTest : public ProgramTest {};

TEST_F(ShellTargetTest, AddressesStayAndPathsResolveFromTheProgramFolder) {
  WriteDiskFile(InProgram("MODS/My Mod/ReadMe.TXT"), "read me");
  struct Case {
    std::string target;
    std::string handed;
  };
  for (const Case& c : {
           Case{"https://example.org/a b", "https://example.org/a b"},
           Case{"ftp://example.org", "ftp://example.org"},
           Case{"MailTo:someone@example.org", "MailTo:someone@example.org"},
           Case{"WWW.example.org", "http://WWW.example.org"},
           Case{"mods\\my mod\\readme.txt", InProgram("MODS/My Mod/ReadMe.TXT")},
           Case{"MODS\\", InProgram("MODS")},
           Case{"MOD_Packs\\", InProgram("MOD_Packs")},
           Case{"..\\shock2.exe", InGame("shock2.exe")},
           Case{"", ""},
       }) {
    EXPECT_EQ(ShellTarget(fs, c.target), c.handed) << c.target;
  }
}

}  // namespace
}  // namespace kovra::testing
