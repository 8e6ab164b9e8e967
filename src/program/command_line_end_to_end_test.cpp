// Drives the real executable, as a player's script would: no display, its own home folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>
#include <map>

#include "fixture/game_fixture.h"
#include "platform/single_instance.h"
#include "support/fakes.h"

namespace kovra {
namespace {

namespace stdfs = std::filesystem;
using testing::DiskExists;
using testing::ReadDiskFile;
using testing::WriteDiskFile;

// status stays -1 when the process timed out or did not exit normally.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

class CommandLineEndToEndTest : public ::testing::Test {
 protected:
  // Each test gets its own folder: a copy of the distribution, a game folder, a home with a
  // Desktop folder, a runtime folder and two archives. better-hud carries a mod.ini whose copy
  // step copies its hud.bin to hud_copy.bin; plain-levels is a plain zip with the game files under
  // one top folder.
  CommandLineEndToEndTest() {
    stdfs::copy(KOVRA_DIST_DIR, Path("dist"), stdfs::copy_options::recursive);
    fixture::MakeGameFolder(Path("game"));
    stdfs::create_directories(Path("home/Desktop"));
    stdfs::create_directories(Path("run"));
    fixture::MakeZip(Path("archives/better-hud.ss2mod"),
                     {{"mod.ini",
                       "[modName]\r\nBetter HUD\r\n[copy&move]\r\n"
                       "copy \\MOD\\iface\\hud.bin \\MOD\\iface\\hud_copy.bin\r\n"},
                      {"MOD/iface/hud.bin", "new hud\n"}});
    fixture::MakeZip(Path("archives/plain-levels.zip"),
                     {{"Plain Levels/Mesh/newmesh.bin", "mesh\n"},
                      {"Plain Levels/medsci1.mis", "level\n"},
                      {"Plain Levels/readme.txt", "A plain archive of game files.\r\n"}});
  }

  std::string Path(const std::string& relative) const { return dir / relative; }

  /// Runs an executable with the arguments, from the test's folder, without a display.
  Result Run(const std::string& executable, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these variables the program has no display to open and no Wine prefix from the outer
    // environment.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WINEPREFIX"}) {
      env.remove(QString::fromLatin1(name));
    }
    // Home and every XDG folder point into the test folder, so setup's file binding, the state and
    // the lock never touch the user's own.
    env.insert("HOME", QString::fromStdString(Path("home")));
    env.insert("XDG_DATA_HOME", QString::fromStdString(Path("home/.local/share")));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(Path("home/.config")));
    env.insert("XDG_STATE_HOME", QString::fromStdString(Path("home/.local/state")));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(Path("run")));
    QProcess process;
    process.setProcessEnvironment(env);
    // Relative paths such as archives/better-hud.ss2mod are resolved from the test folder.
    process.setWorkingDirectory(QString::fromStdString(dir.path()));
    process.start(QString::fromStdString(executable), arguments);
    Result result;
    // Waits at most 60 seconds.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
      ADD_FAILURE() << "kovra did not end normally: " << arguments.join(' ').toStdString();
      return result;
    }
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
  }
  /// The installed Kovra.
  Result Kovra(const QStringList& arguments) { return Run(Path("game/KOVRA/kovra"), arguments); }
  /// Runs the installed Kovra and expects the status; returns its standard output.
  std::string Expect(int status, const QStringList& arguments) {
    Result result = Kovra(arguments);
    EXPECT_EQ(result.status, status) << arguments.join(' ').toStdString() << "\n" << result.err;
    return result.out;
  }
  static QJsonValue Field(const QJsonValue& value, const char* key) {
    return value.toObject().value(QString::fromLatin1(key));
  }
  static QJsonObject Json(const std::string& text) {
    // Text that is no JSON object gives an empty object.
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
  }

  /// Every file of the game folder but Kovra's, with its bytes.
  std::map<std::string, std::string> GameFiles() const {
    std::map<std::string, std::string> files;
    const stdfs::path root = Path("game");
    for (auto it = stdfs::recursive_directory_iterator(root); it != stdfs::end(it); ++it) {
      // The KOVRA folder is skipped and not descended into, and only files are kept, so the map
      // covers the game alone.
      if (it->path().filename() == "KOVRA") {
        it.disable_recursion_pending();
      } else if (!it->is_directory()) {
        files[stdfs::relative(it->path(), root).generic_string()] = ReadDiskFile(it->path());
      }
    }
    return files;
  }

  /// Sets up Kovra from the distribution copy into the game folder.
  void InstallKovra() {
    // Runs --setup from the distribution copy, as a player would.
    Result setup = Run(Path("dist/kovra"), {"--setup", QString::fromStdString(Path("game"))});
    ASSERT_EQ(setup.status, 0) << setup.err;
    ASSERT_TRUE(DiskExists(Path("game/KOVRA/kovra")));
  }

  testing::TempDir dir;
};

TEST_F(CommandLineEndToEndTest, ModsGoInAndOutAndLeaveTheGameAsItWas) {
  // From the distribution only --setup runs; the installed Kovra refuses it.
  Result from_distribution = Run(Path("dist/kovra"), {"--list"});
  // The distribution copy runs only --setup and points to it otherwise.
  EXPECT_EQ(from_distribution.status, 1);
  EXPECT_NE(from_distribution.err.find("Install it first with --setup"), std::string::npos);
  // The home folder is no game folder, so setup is refused.
  Result wrong_folder = Run(Path("dist/kovra"), {"--setup", QString::fromStdString(Path("home"))});
  EXPECT_EQ(wrong_folder.status, 1);
  EXPECT_NE(wrong_folder.err.find("Given system shock 2 path doesn't exist !"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(InstallKovra());
  EXPECT_TRUE(DiskExists(Path("game/RES/obj.crf")));  // the game is prepared
  EXPECT_TRUE(DiskExists(Path("game/KOVRA/files.dta")));
  EXPECT_NE(ReadDiskFile(Path("game/KOVRA/kovra.ini")).find("[KOVRAInstalled]"), std::string::npos);
  // The installed copy refuses --setup.
  EXPECT_EQ(Kovra({"--setup", QString::fromStdString(Path("game"))}).status, 1);
  // Taken after setup, so the final comparison covers only what importing and activating changed.
  const std::map<std::string, std::string> before = GameFiles();

  // A relative path is taken from where Kovra was started.
  EXPECT_EQ(Expect(0, {"--import", "archives/better-hud.ss2mod"}), "better-hud\n");
  EXPECT_EQ(Expect(0, {"--import", QString::fromStdString(Path("archives/plain-levels.zip"))}),
            "plain-levels\n");
  EXPECT_EQ(Kovra({"--import", "archives/better-hud.ss2mod"}).status, 1);  // there already
  // An unpacked mod folder is copied in under its own name.
  WriteDiskFile(Path("unpacked/Loose Mod/mesh/loose.bin"), "loose\n");
  // The folder keeps its blank, and its files are placed under the mod's MOD folder.
  EXPECT_EQ(Expect(0, {"--import", "unpacked/Loose Mod"}), "Loose Mod\n");
  EXPECT_EQ(ReadDiskFile(Path("game/KOVRA/MODS/Loose Mod/MOD/mesh/loose.bin")), "loose\n");
  EXPECT_EQ(Kovra({"--import", "unpacked/Loose Mod"}).status, 1);  // there already
  // Names match in any letter case; --yes answers the delete question.
  Expect(0, {"--delete", "loose mod", "--yes"});
  // Two mods remain and none is active yet.
  QJsonArray mods = Json(Expect(0, {"--list", "--json"}))["mods"].toArray();
  ASSERT_EQ(mods.size(), 2);
  for (const QJsonValue& mod : mods) EXPECT_FALSE(Field(mod, "active").toBool());

  Expect(0, {"--activate", "BETTER-HUD"});
  Expect(0, {"--activate", "plain-levels"});
  // The mod's MOD/iface file and the plain archive's Mesh file both land in the game folder.
  EXPECT_EQ(ReadDiskFile(Path("game/iface/hud.bin")), "new hud\n");
  EXPECT_EQ(ReadDiskFile(Path("game/mesh/newmesh.bin")), "mesh\n");
  EXPECT_EQ(Expect(0, {"--verify", "--json"}), "{\"ok\":true,\"problems\":[]}\n");
  std::string listed = Expect(0, {"--list"});
  // The plain list gives name, state and caption in padded columns.
  EXPECT_NE(listed.find("better-hud    active    Better HUD\n"), std::string::npos) << listed;

  Expect(0, {"--deactivate", "better-hud"});
  Expect(0, {"--deactivate", "Plain-Levels"});
  Expect(0, {"--verify"});
  // After deactivation the game files, without the copy mod.ini made, are back exactly as before.
  EXPECT_EQ(GameFiles(), before);
}

TEST_F(CommandLineEndToEndTest, VerifyListsEachProblemAndConflictsNeedForce) {
  ASSERT_NO_FATAL_FAILURE(InstallKovra());
  Expect(0, {"--import", "archives/better-hud.ss2mod"});
  Expect(0, {"--activate", "better-hud"});
  // Rival is made directly in MODS, not imported, and places the same iface/hud.bin as the active
  // better-hud.
  fixture::MakeMod(Path("game/KOVRA"), "Rival", {{"iface/hud.bin", "rival hud\n"}});

  Result refused = Kovra({"--activate", "rival"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("This mod is conflicting with some of the activated mods."),
            std::string::npos);
  EXPECT_NE(refused.err.find("give --force"), std::string::npos);
  // The refused activation leaves better-hud's file in place.
  EXPECT_EQ(ReadDiskFile(Path("game/iface/hud.bin")), "new hud\n");
  QJsonArray mods = Json(Expect(0, {"--list", "--json"}))["mods"].toArray();
  ASSERT_EQ(mods.size(), 2);
  // Only active mods are conflicts: rival would clash with better-hud, not the other way.
  EXPECT_EQ(Field(mods[0], "name"), "better-hud");
  EXPECT_EQ(Field(mods[0], "conflicts").toArray(), QJsonArray{});
  EXPECT_EQ(Field(mods[1], "name"), "rival");
  EXPECT_EQ(Field(mods[1], "conflicts").toArray(), QJsonArray{"better-hud"});
  // With --force rival's file replaces better-hud's.
  Expect(0, {"--activate", "rival", "--force"});
  EXPECT_EQ(ReadDiskFile(Path("game/iface/hud.bin")), "rival hud\n");
  Expect(0, {"--verify"});

  // The question is answered Yes only with --yes.
  Result kept = Kovra({"--delete", "rival"});
  // Without --yes the question counts as No: status 1 and the mod stays.
  EXPECT_EQ(kept.status, 1);
  EXPECT_NE(kept.err.find("This will completly delete this ACTIVE mod. Are you sure?"),
            std::string::npos);
  EXPECT_TRUE(DiskExists(Path("game/KOVRA/MODS/Rival")));
  Expect(0, {"--delete", "rival", "--yes"});
  EXPECT_FALSE(DiskExists(Path("game/KOVRA/MODS/Rival")));
  // Deleting the active rival puts better-hud's hud.bin back.
  EXPECT_EQ(ReadDiskFile(Path("game/iface/hud.bin")), "new hud\n");
  Expect(0, {"--verify"});

  // Makes three problems: a missing original, a hand edit of the file mod.ini copied, and a backup
  // that no active mod explains.
  stdfs::remove(Path("game/book/book0.bin"));
  WriteDiskFile(Path("game/iface/hud_copy.bin"), "edited by hand\n");
  WriteDiskFile(Path("game/snd/snd0.bin.kovrabak"), "left behind\n");
  Result found = Kovra({"--verify"});
  EXPECT_EQ(found.status, 1);
  // Standard output holds one line per problem, kind then path then reason; the count goes to
  // standard error.
  EXPECT_EQ(found.out,
            "changed_mod_file iface/hud_copy.bin: differs from the copy of the active mod "
            "better-hud\n"
            "missing_original book/book0.bin: an original game file is missing\n"
            "stray_backup snd/snd0.bin.kovrabak: a backup of snd/snd0.bin, but no active mod "
            "places that file\n");
  EXPECT_NE(found.err.find("3 problems found"), std::string::npos);
  // The same three problems in JSON, with the same status.
  Result json = Kovra({"--verify", "--json"});
  EXPECT_EQ(json.status, 1);
  QJsonObject report = Json(json.out);
  EXPECT_FALSE(report["ok"].toBool());
  QJsonArray problems = report["problems"].toArray();
  ASSERT_EQ(problems.size(), 3);
  EXPECT_EQ(Field(problems[0], "kind"), "changed_mod_file");
  EXPECT_EQ(Field(problems[1], "kind"), "missing_original");
  EXPECT_EQ(Field(problems[1], "path"), "book/book0.bin");
  EXPECT_EQ(Field(problems[2], "kind"), "stray_backup");
  EXPECT_EQ(Field(problems[2], "path"), "snd/snd0.bin.kovrabak");
}

TEST_F(CommandLineEndToEndTest, ExitStatusesForUsageSetsAndARunningKovra) {
  ASSERT_NO_FATAL_FAILURE(InstallKovra());
  // Status 2 for a command without its value, an unknown option and a modifier with the wrong
  // command.
  EXPECT_EQ(Kovra({"--activate"}).status, 2);
  EXPECT_EQ(Kovra({"--bogus"}).status, 2);
  EXPECT_EQ(Kovra({"--list", "--yes"}).status, 2);
  Result help = Kovra({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--use-set <NAME>"), std::string::npos);
  // An unknown mod is a failure, 1, not a usage error.
  EXPECT_EQ(Kovra({"--activate", "no such mod"}).status, 1);

  EXPECT_EQ(Expect(0, {"--sets", "--json"}),
            "{\"in_use\":\"Default savegameset\",\"sets\":[\"Default savegameset\"]}\n");
  stdfs::create_directories(Path("game/KOVRA/SAVES/Speedrun"));
  // The set name matches in any case and set.dta records it as spelled on disk, with CRLF.
  Expect(0, {"--use-set", "speedrun"});
  EXPECT_EQ(ReadDiskFile(Path("game/KOVRA/set.dta")), "Speedrun\r\n");
  EXPECT_EQ(Kovra({"--use-set", "Nope"}).status, 1);
  std::string sets = Expect(0, {"--sets"});
  EXPECT_NE(sets.find("* Speedrun\n"), std::string::npos) << sets;

  // A failure the engine reports on screen fails the command: here activemod.dta cannot be
  // written, so the mod is not activated.
  Expect(0, {"--import", "archives/plain-levels.zip"});
  stdfs::remove(Path("game/KOVRA/activemod.dta"));
  // A folder in place of activemod.dta makes writing it fail.
  stdfs::create_directory(Path("game/KOVRA/activemod.dta"));
  Result unrecorded = Kovra({"--activate", "plain-levels"});
  EXPECT_EQ(unrecorded.status, 1);
  EXPECT_NE(unrecorded.err.find("Unexpected: problems with activemod.dta"), std::string::npos);
  EXPECT_FALSE(DiskExists(Path("game/mesh/newmesh.bin")));
  stdfs::remove(Path("game/KOVRA/activemod.dta"));
  // Restores an empty record for the steps below.
  WriteDiskFile(Path("game/KOVRA/activemod.dta"), "");

  // Another Kovra holds the lock: what changes files is refused, what only reads runs.
  SingleInstance running(Path("run/kovra-" + std::to_string(getuid()) + ".lock"));
  ASSERT_TRUE(running.Acquire());
  Result busy = Kovra({"--activate", "plain-levels"});
  EXPECT_EQ(busy.status, 3);
  EXPECT_EQ(busy.err, "Sorry, only one instance of kovra allowed.\n");
  // Import and use-set change files too and are refused alike.
  EXPECT_EQ(Kovra({"--import", "archives/better-hud.ss2mod"}).status, 3);
  EXPECT_EQ(Kovra({"--use-set", "Default savegameset"}).status, 3);
  // What the running Kovra has in progress (an import, a record being rewritten, a savegame
  // switch) is not taken for what a crash left.
  const char* in_progress[] = {"game/KOVRA/MODS/.kovra-import-busy/mod.ini",
                               "game/KOVRA/.set.dta.kovra-a1B2c3", "game/KOVRA/setswitch.dta"};
  // A staging folder of an import, a temporary file of a record rewrite and a switch marker,
  // written while the lock is held.
  WriteDiskFile(Path(in_progress[2]), "Default savegameset\r\nOther\r\n");
  for (const char* path : {in_progress[0], in_progress[1]}) WriteDiskFile(Path(path), "busy");
  Expect(0, {"--list"});
  Expect(0, {"--sets"});
  Expect(0, {"--verify"});
  // None of the reading commands removed them.
  for (const char* path : in_progress) EXPECT_TRUE(DiskExists(Path(path))) << path;
}

TEST_F(CommandLineEndToEndTest, OnlyCommandsThatChangeFilesPrepareANewGame) {
  fixture::InstallKovra(Path("game"), Path("dist"));  // copied in by hand, never started
  const std::map<std::string, std::string> untouched = GameFiles();
  // Before any file-changing command there is no inventory, and verify names that as its first
  // problem.
  Result verify = Kovra({"--verify", "--json"});
  EXPECT_EQ(verify.status, 1);
  EXPECT_EQ(Field(Field(Json(verify.out), "problems").toArray()[0], "kind"), "no_inventory");
  Expect(0, {"--list"});
  // --list leaves the game untouched and makes no RES folder.
  EXPECT_EQ(GameFiles(), untouched);
  EXPECT_FALSE(DiskExists(Path("game/RES")));

  // The first import prepares the game: RES/obj.crf appears and kovra.ini records the install.
  Expect(0, {"--import", "archives/plain-levels.zip"});
  EXPECT_TRUE(DiskExists(Path("game/RES/obj.crf")));
  EXPECT_NE(ReadDiskFile(Path("game/KOVRA/kovra.ini")).find("[KOVRAInstalled]"), std::string::npos);
  Expect(0, {"--verify"});
}

}  // namespace
}  // namespace kovra
