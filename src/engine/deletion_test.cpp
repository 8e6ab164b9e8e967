/*
 * Tests deleting mods, the guarded tree delete and the all-deactivated question against a test
 * world whose program folder is real on disk. Delete is driven by queued box answers and checked
 * through the catalogue, the disk and what the fake boxes, screen and view record. DeleteAll gets
 * paths spelled many ways, links and a missing folder, and must either remove the named tree or
 * log the safety exit and touch nothing. ConfirmAllDeactivated is checked against what
 * activemod.dta records.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/engine_test_world.h"

namespace kovra {
namespace {

namespace stdfs = std::filesystem;
using fixture::MakeMod;
using testing::DiskExists;
using testing::EngineTest;
using testing::ReadDiskFile;
using testing::WriteDiskFile;

// The parameter is the one answer queued for the question; nullopt queues none, the case the suite
// names BoxClosed.
class DeleteQuestionTest : public EngineTest,
                           public ::testing::WithParamInterface<std::optional<Answer>> {};

TEST_P(DeleteQuestionTest, OnlyYesDeletes) {
  MakeMod(InProgram(""), "m", {{"obj/new.bin", "n"}}, "[modName]\r\nNice\r\n");
  catalogue.LoadMods();
  if (GetParam()) boxes.answers.push_back(*GetParam());
  // Delete returns false for every answer but kYes before touching the list or the disk, so the
  // list size and the folder follow this flag.
  bool deleted = GetParam() == Answer::kYes;
  EXPECT_EQ(engine.Delete(&Mod("m")), deleted);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, "yes-no-cancel");
  EXPECT_EQ(boxes.shown[0].caption, "Deleting mod : Nice");
  // The mod is not active, so the wording without ACTIVE is shown.
  EXPECT_EQ(boxes.shown[0].text, "This will completly delete selected mod. Are you sure?");
  EXPECT_EQ(catalogue.items().size(), deleted ? 0u : 1u);
  EXPECT_EQ(DiskExists(InProgram("MODS/m")), !deleted);
  EXPECT_TRUE(Logged("##Call: DeleteClick"));
}

INSTANTIATE_TEST_SUITE_P(Answers, DeleteQuestionTest,
                         ::testing::Values(std::nullopt, Answer::kNo, Answer::kCancel,
                                           Answer::kYes),
                         [](const auto& info) -> std::string {
                           // Gives the four instances the names BoxClosed, Yes, No and Cancel.
                           if (!info.param) return "BoxClosed";
                           if (*info.param == Answer::kYes) return "Yes";
                           return *info.param == Answer::kNo ? "No" : "Cancel";
                         });

TEST_F(EngineTest, DeletingAnActiveModRestoresTheGameFirst) {
  MakeMod(InProgram(""), "A Mod", {{"obj/obj0.bin", "m"}, {"obj/new.bin", "n"}},
          "[modName]\r\nShown\r\n");
  MakeMod(InProgram(""), "keep", {});
  catalogue.LoadMods();
  engine.Activate(&Mod("a mod"));
  // Drops the activation's lines so the checks below see only what Delete logged.
  screen.lines.clear();
  boxes.answers.push_back(Answer::kYes);
  EXPECT_TRUE(engine.Delete(&Mod("a mod")));

  EXPECT_EQ(boxes.shown[0].text, "This will completly delete this ACTIVE mod. Are you sure?");
  // The deactivation ran before the delete: obj0.bin is back from its backup, new.bin is gone, no
  // backup is left and activemod.dta is empty.
  EXPECT_EQ(Game("obj/obj0.bin"), "original obj 0\n");
  EXPECT_FALSE(GameHas("obj/new.bin"));
  EXPECT_TRUE(Backups().empty());
  EXPECT_EQ(ActiveMods(), "");
  EXPECT_FALSE(DiskExists(InProgram("MODS/A Mod")));
  EXPECT_TRUE(DiskExists(InProgram("MODS/keep")));
  ASSERT_EQ(catalogue.items().size(), 1u);
  EXPECT_EQ(catalogue.items()[0].record->name, "keep");
  // One mod is left, so Delete selects the top item once instead of clearing the selection.
  EXPECT_EQ(view.top_selections, 1);
  // Said before the deactivation's own lines.
  EXPECT_EQ(screen.lines.back(), "Deleting mod: Shown");
  // Delete changes back to the program folder after DeleteAll.
  EXPECT_EQ(disk.CurrentDir(), folders.program);
}

TEST_F(EngineTest, DeletingTheLastModClearsTheDetails) {
  MakeMod(InProgram(""), "only", {});
  catalogue.LoadMods();
  boxes.answers.push_back(Answer::kYes);
  engine.Delete(&Mod("only"));
  EXPECT_TRUE(catalogue.items().empty());
  // With the list empty, MainSelect(nullptr) is called instead of SelectTopItem.
  EXPECT_EQ(view.top_selections, 0);
  EXPECT_EQ(view.selected.back(), nullptr);
}

TEST_F(EngineTest, UndeletableFileKeepsTheModFolderAndSaysSo) {
  MakeMod(InProgram(""), "m", {{"obj/a.bin", "a"}});
  catalogue.LoadMods();
  boxes.answers.push_back(Answer::kYes);
  // The first file delete fails, so MODS/m is left: the item still leaves the list, but Delete
  // returns false and a second box, an error, says what stays.
  fs.FailCall(FsOp::kDeleteFile, 1);
  EXPECT_FALSE(engine.Delete(&Mod("m")));
  EXPECT_TRUE(catalogue.items().empty());
  EXPECT_TRUE(DiskExists(InProgram("MODS/m")));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].kind, "error");
  EXPECT_EQ(boxes.shown[1].text,
            "Could not delete all of the mod \"m\":\rwhat is left stays in MODS/m, and the mod is "
            "listed again when Kovra starts next.");
}

TEST_F(EngineTest, DeleteAllRemovesAWholeTreeWithDotFiles) {
  // Dot files and nested folders go with the tree; the sibling MODS folder stays.
  WriteDiskFile(InProgram("SAVES/set/current/.hidden"), "h");
  WriteDiskFile(InProgram("SAVES/set/save_0/campaign"), "c");
  WriteDiskFile(InProgram("SAVES/other.txt"), "o");
  engine.DeleteAll("..\\KOVRA\\SAVES\\");
  EXPECT_FALSE(DiskExists(InProgram("SAVES")));
  EXPECT_TRUE(DiskExists(InProgram("MODS")));
}

class DeleteAllSafetyTest : public EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeleteAllSafetyTest, PathsOutsideTheProgramFolderAreRefused) {
  WriteDiskFile(InProgram("MODS/m/MOD/a.bin"), "a");
  engine.DeleteAll(GetParam());
  EXPECT_EQ(screen.lines.front(), "DeleteAll - safety exit.");
  // Nothing was deleted: the game executable, the mod file and kovra.ini are all still there.
  EXPECT_EQ(Game("shock2.exe"), "MZ made-up game executable\n");
  EXPECT_EQ(ReadDiskFile(InProgram("MODS/m/MOD/a.bin")), "a");
  EXPECT_TRUE(DiskExists(InProgram("kovra.ini")));
}

// Paths without "..\KOVRA\" are refused before anything is resolved; the others resolve to the
// program folder itself, which is not strictly below it, or to somewhere beyond it.
INSTANTIATE_TEST_SUITE_P(Paths, DeleteAllSafetyTest,
                         ::testing::Values("MODS\\m\\", "..\\", "..\\obj\\", "..\\KOVRA\\..\\obj\\",
                                           "..\\KOVRA\\..\\", "..\\KOVRA\\",
                                           "..\\KOVRA\\MODS\\..\\..\\", "/..\\KOVRA\\..\\..\\"));

TEST_F(EngineTest, DeleteAllNeverFollowsALinkOutOfTheProgramFolder) {
  WriteDiskFile(dir / "outside/precious.bin", "p");
  WriteDiskFile(InProgram("MODS/m/MOD/a.bin"), "a");
  // Three links to the same outside folder: inside a mod folder, as a folder under MODS, and at
  // the top of the program folder.
  stdfs::create_directory_symlink(dir / "outside", InProgram("MODS/m/link"));
  stdfs::create_directory_symlink(dir / "outside", InProgram("MODS/linked"));
  stdfs::create_directory_symlink(dir / "outside", InProgram("LINKED"));

  engine.DeleteAll("..\\KOVRA\\MODS\\linked\\");  // the folder named is itself a link
  engine.DeleteAll("..\\KOVRA\\LINKED\\MODS\\");  // a link on the way to it
  // PlaceOf finds a part of each path that is not a real folder and answers kOutside, so both
  // calls log the exit.
  EXPECT_EQ(screen.lines[0], "DeleteAll - safety exit.");
  EXPECT_EQ(screen.lines[1], "DeleteAll - safety exit.");
  engine.DeleteAll("..\\KOVRA\\MODS\\m\\");  // holds a link: the link goes, not its target
  EXPECT_FALSE(DiskExists(InProgram("MODS/m")));
  // DeleteTree removed the link itself, so the file it pointed at survives.
  EXPECT_EQ(ReadDiskFile(dir / "outside/precious.bin"), "p");
}

TEST_F(EngineTest, DeleteAllOfAMissingFolderDoesNothing) {
  engine.DeleteAll("..\\KOVRA\\MODS\\nothing\\");
  // PlaceOf meets a missing part and answers kMissing, which neither logs nor deletes.
  EXPECT_TRUE(screen.lines.empty());
  EXPECT_TRUE(DiskExists(InProgram("MODS")));
}

TEST_F(EngineTest, ConfirmAllDeactivatedAsksOnlyWhileSomethingIsRecordedActive) {
  MakeMod(InProgram(""), "m", {});
  catalogue.LoadMods();
  EXPECT_TRUE(engine.ConfirmAllDeactivated("cleanup?"));
  EXPECT_TRUE(boxes.shown.empty());

  // A line left over from a mod whose folder is gone still counts.
  WriteDiskFile(InProgram("activemod.dta"), "gone\r\n");
  // Rereading activemod.dta makes a mod count as recorded active even though no folder named
  // "gone" exists.
  catalogue.RecomputeActive();
  EXPECT_FALSE(engine.ConfirmAllDeactivated("cleanup?"));  // No is the default
  boxes.answers.push_back(Answer::kYes);
  EXPECT_TRUE(engine.ConfirmAllDeactivated("cleanup?"));
  // Only the two later calls asked; the first, with nothing recorded, showed no box.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].kind, "yes-no");
  EXPECT_EQ(boxes.shown[0].caption, "Not all mods are deactivated!");
  EXPECT_EQ(boxes.shown[0].text,
            "Not all of the mods are deactivated - you should\rdeactivate (if possible) them "
            "all first.\r\rContinue with cleanup?");
}

}  // namespace
}  // namespace kovra
