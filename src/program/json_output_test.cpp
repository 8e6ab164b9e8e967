/*
 * Checks each JSON builder's exact output against literal text, covering empty lists, escaped
 * quotes, a non-UTF-8 caption and the null "in_use" case. The expected texts list their keys
 * alphabetically, because that is how QJsonObject orders them.
 */
#include "program/json_output.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

TEST(JsonOutputTest, DocumentsHaveTheirShapes) {
  // Each pair holds a produced document and its expected text without the trailing newline, which
  // the loop adds.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {ModsJson({}), R"({"mods":[]})"},
      {ModsJson({{"better hud", "Better HUD", true, {}},
                 {"rival", "Rival \"HUD\"", false, {"better hud", "sounds"}}}),
       R"({"mods":[{"active":true,"caption":"Better HUD","conflicts":[],"name":"better hud"},)"
       R"({"active":false,"caption":"Rival \"HUD\"","conflicts":["better hud","sounds"],)"
       R"("name":"rival"}]})"},
      // A caption from a Windows mod.ini: Windows-1252 bytes become their characters.
      {ModsJson({{"cafe", "Caf\xe9", false, {}}}),
       "{\"mods\":[{\"active\":false,\"caption\":\"Caf\xc3\xa9\",\"conflicts\":[],"
       "\"name\":\"cafe\"}]}"},
      {SetsJson({"Default savegameset", "Speedrun"}, "Speedrun"),
       R"({"in_use":"Speedrun","sets":["Default savegameset","Speedrun"]})"},
      {SetsJson({}, ""), R"({"in_use":null,"sets":[]})"},
      {VerifyJson({}), R"({"ok":true,"problems":[]})"},
      {VerifyJson({{"stray_backup", "obj/a.bin.kovrabak", "no mod"},
                   {"missing_original", "book/b.bin", "missing"}}),
       R"({"ok":false,"problems":[{"detail":"no mod","kind":"stray_backup",)"
       R"("path":"obj/a.bin.kovrabak"},{"detail":"missing","kind":"missing_original",)"
       R"("path":"book/b.bin"}]})"},
  };
  // Every document must be the compact JSON followed by exactly one newline.
  for (const auto& [document, expected] : cases) EXPECT_EQ(document, expected + "\n");
}

}  // namespace
}  // namespace kovra
