#include "catalogue/file_list.h"

#include <gtest/gtest.h>

#include "platform/path.h"
#include "platform/text_file.h"

namespace kovra {
namespace {

using Paths = std::vector<std::string>;

TEST(FileList, ReadsLinesIntoPathsOfOneForm) {
  struct Case {
    std::string bytes;
    Paths paths;
  };
  const std::string long_name(300, 'n');
  const Case cases[] = {
      {"obj\\a.bin\r\nmesh\\b.bin\r\n", {"obj\\a.bin", "mesh\\b.bin"}},
      {"obj\\a.bin\nlast", {"obj\\a.bin", "last"}},  // LF alone, no line end at the end
      {"a\r\n\r\nx\r\nab\r\n", {"ab"}},              // shorter than 2 bytes: no file
      {"obj/a.bin\r\n.\\obj\\b.bin\r\nobj\\\\c.bin\r\nobj\\.\\d\\\r\n",
       {"obj\\a.bin", "obj\\b.bin", "obj\\c.bin", "obj\\d"}},
      {"..\\up.bin\r\n\\root.bin\r\nc:\\drive.bin\r\n",  // left for the caller to refuse
       {"..\\up.bin", "\\root.bin", "c:\\drive.bin"}},
      {"obj\\a.bin\r", {"obj\\a.bin\r"}},  // a CR that ends no line is part of the name
      {"obj\\" + long_name + "\r\n", {("obj\\" + long_name).substr(0, 255)}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseFileList(c.bytes), c.paths) << c.bytes;
  }
}

// The one-pass reader gives what splitting the lines and normalizing each path gives, for
// paths built from every awkward piece next to every other.
TEST(FileList, AgreesWithTheGeneralRule) {
  const std::string pieces[] = {"obj", ".", "..", "", "a.b", ".x", "x.", "\r"};
  const std::string separators[] = {"\\", "/"};
  std::string bytes;
  for (const std::string& first : pieces) {
    for (const std::string& separator : separators) {
      for (const std::string& second : pieces) {
        for (const std::string& end : {std::string(), std::string("\\"), std::string("\\.")}) {
          bytes += first + separator + second + end + "\r\n";
          bytes += separator + first + "\\" + second + end + "\n";
        }
      }
    }
  }
  bytes += std::string(254, 'x') + "\\\\y\r\n" + std::string(254, 'x') + ".\\y\n";
  Paths expected;
  for (const std::string& line : SplitLines(bytes)) {
    std::string cut = line.substr(0, kMaxEntry);
    if (cut.size() >= 2) expected.push_back(NormalizeRelativePath(cut));
  }
  EXPECT_EQ(ParseFileList(bytes), expected);
}

}  // namespace
}  // namespace kovra
