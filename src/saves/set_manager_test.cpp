/*
 * Tests SetManager against a FakeDialog that, like a combo box, reports each list and selection
 * change back to the manager. The world is a Store: the default set in use in the game folder,
 * with sets A and B parked. Each test opens the dialog and drives it by typing, Enter or the
 * delete button. It then checks the shown lines, counters, message boxes and the folders left on
 * disk.
 */
#include "saves/set_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/faulty_file_system.h"
#include "saves/saves_test_support.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::SavesWorld;
using testing::WorldContext;
using Names = std::vector<std::string>;
namespace stdfs = std::filesystem;

// The tail of the refusal text after the typed name; the full message is prefix, typed name, then
// this.
constexpr char kIllegal[] = "\"!\rIllegal chars in set name: '<','>','\"','\\','|','?','*',':'.";

// The dialog as the core sees it. Like the real combo box, it reports the program's own
// changes of the list back as changes of the text.
class FakeDialog : public SetManagerView {
 public:
  void SetSetNames(const std::vector<std::string>& names_) override {
    names = names_;
    Changed();
  }
  void SelectSet(std::optional<size_t> index) override {
    selected = index;
    // Picking an item puts the item's spelling into the text, so after a folded match the text
    // shows the listed spelling.
    if (index) text = names[*index];
    Changed();
  }
  std::string SetNameText() override { return text; }
  void ShowTotals(const std::string& sets, const std::string& size,
                  const std::string& savegames) override {
    totals = {sets, size, savegames};
  }
  void ShowSet(const std::vector<std::string>& lines_, const std::string& size,
               const std::string& savegames) override {
    lines = lines_;
    set = {size, savegames};
  }
  void EnableDelSet(bool enabled) override { del_set = enabled; }

  /// The user types a whole name, as one change.
  void Type(const std::string& typed) {
    text = typed;
    Changed();
  }
  void Changed() {
    if (manager) manager->SaveListChange();
  }

  // Set after the manager is built; until then Changed reaches nothing.
  SetManager* manager = nullptr;
  Names names;
  std::optional<size_t> selected;
  std::string text;
  Names totals, set, lines;
  bool del_set = false;
};

// "Default savegameset" in use (its slots in the game folder), sets A and B parked.
struct Store : SavesWorld {
  Store() {
    // Each Save writes a campaign file beside a 400 KiB game file.
    Save("current", "Game current", 400 << 10);
    Save("save_0", "Game zero", 400 << 10);
    Save("KOVRA/SAVES/A/current", "A current", 400 << 10);
    Save("KOVRA/SAVES/A/save_0", "A zero", 400 << 10);
    Save("KOVRA/SAVES/B/save_5", "B five", 400 << 10);
    // No campaign file beside these 3 MiB: ListSlotSave still adds them to B's size while
    // CountSlotSave skips the slot.
    fixture::WriteFile(kovra + "/SAVES/B/save_6/junk.bin", std::string(3 << 20, 'j'));
    fixture::WriteFile(kovra + "/SAVES/readme.txt", "a file among the sets");
  }
  Names Sets() const { return Listing("KOVRA/SAVES"); }
};

struct Dialog {
  explicit Dialog(SavesWorld& world, FileSystem* fs = nullptr)
      : env(world, fs ? *fs : world.disk), manager(env.ctx, view) {
    // Members are built in declared order, so env's Context exists before manager is constructed
    // with it.
    view.manager = &manager;
  }
  Names Selected() const { return view.selected ? Names{view.names[*view.selected]} : Names{}; }
  WorldContext env;
  FakeDialog view;
  SetManager manager;
};

std::vector<std::string> GameLines() {
  Names lines(16, "--");
  lines[0] = "0 Game current";
  lines[1] = "1 Game zero";
  return lines;
}

TEST(FillWithData, CountsEverySetAndShowsTheSetInUseFromTheGameFolder) {
  Store world;
  Dialog dialog(world);
  dialog.manager.Open("Default savegameset");

  EXPECT_EQ(dialog.view.names.size(), 3u);  // folders only
  EXPECT_EQ(dialog.Selected(), Names{"Default savegameset"});
  // 5 savegames of 401 KiB; B's save_6 has no campaign and is left out of the totals.
  EXPECT_EQ(dialog.view.totals, (Names{"3", "1 MB", "5"}));
  EXPECT_EQ(dialog.view.lines, GameLines());
  EXPECT_EQ(dialog.view.set, (Names{"0 MB", "2"}));
  EXPECT_FALSE(dialog.view.del_set);
  EXPECT_TRUE(world.boxes.shown.empty());  // the program's own changes are not handled

  // Another set shown, then the dialog opened again: the same figures.
  dialog.view.Type("b");
  EXPECT_EQ(dialog.view.set, (Names{"3 MB", "1"}));  // save_6 counts for the set's own size
  EXPECT_EQ(dialog.view.lines[6], "6 B five");
  EXPECT_EQ(dialog.view.lines[7], "--");
  dialog.manager.Open("Default savegameset");
  EXPECT_EQ(dialog.view.totals, (Names{"3", "1 MB", "5"}));
  EXPECT_EQ(dialog.view.lines, GameLines());
}

TEST(FillWithData, OffersDeletionWhileAnotherSetThanTheDefaultIsInUse) {
  Store world;
  Dialog dialog(world);
  dialog.manager.Open("A");
  // A is not the default set, so FillWithData enables deletion although A is in use; DelSetClick
  // still refuses it.
  EXPECT_TRUE(dialog.view.del_set);
  EXPECT_EQ(dialog.Selected(), Names{"A"});
  EXPECT_EQ(dialog.view.lines, GameLines());  // A is in use: its slots are the game's
}

TEST(UseOrCreateSet, RefusesInvalidNamesWithoutCreatingAnything) {
  // Each input breaks one rule: blank after trimming, a forbidden character, a slash or dots only
  // (caught by IsPlainSetName), or a control character.
  for (const char* typed : {"", "   ", "a:b", "a<b", "x\\y", "a/b", ".", "..", "tab\there"}) {
    SCOPED_TRACE(typed);
    Store world;
    Dialog dialog(world);
    dialog.manager.Open("Default savegameset");
    Names before = world.Listing("KOVRA");

    dialog.view.Type(typed);
    // Enter repeats the check on the same text with create on; the refusal returns before any
    // folder is made.
    dialog.manager.SaveListKeyPress();

    ASSERT_EQ(world.boxes.shown.size(), 2u);  // at the change and at Enter
    EXPECT_EQ(world.boxes.shown[0].kind, "info-box");
    EXPECT_EQ(world.boxes.shown[0].caption, "Creating new savegameset.");
    EXPECT_EQ(world.boxes.shown[0].text,
              "Can not create savegameset \"" + std::string(typed) + kIllegal);
    EXPECT_FALSE(dialog.view.del_set);
    EXPECT_EQ(world.Listing("KOVRA"), before);
    EXPECT_EQ(world.Sets(), (Names{"A", "B", "Default savegameset", "readme.txt"}));
  }
}

TEST(UseOrCreateSet, SelectsAnExistingSetTypedInAnyCase) {
  Store world;
  Dialog dialog(world);
  dialog.manager.Open("Default savegameset");

  // No exact "a" exists, so FindSet falls back to the folded match A, and the fake puts "A" into
  // the text.
  dialog.view.Type("a");
  EXPECT_EQ(dialog.Selected(), Names{"A"});
  EXPECT_TRUE(dialog.view.del_set);
  EXPECT_EQ(dialog.view.lines[0], "0 A current");

  dialog.manager.SaveListKeyPress();  // Enter on an existing set creates nothing
  EXPECT_EQ(world.Sets(), (Names{"A", "B", "Default savegameset", "readme.txt"}));
  EXPECT_TRUE(world.boxes.shown.empty());

  // Resolved to the listed default set: deletion goes off and the set is read from the game
  // folder.
  dialog.view.Type("DEFAULT SAVEGAMESET");  // the set in use, in another case
  EXPECT_FALSE(dialog.view.del_set);
  EXPECT_EQ(dialog.view.lines, GameLines());
}

TEST(UseOrCreateSet, CreatesANewSetOnlyOnEnter) {
  Store world;
  Dialog dialog(world);
  dialog.manager.Open("Default savegameset");

  dialog.view.Type("New run");
  EXPECT_FALSE(DiskExists(world.kovra + "/SAVES/New run"));
  EXPECT_EQ(dialog.view.lines, Names(16, "--"));
  EXPECT_FALSE(dialog.view.del_set);

  dialog.manager.SaveListKeyPress();
  EXPECT_TRUE(stdfs::is_directory(world.kovra + "/SAVES/New run"));
  // The created set is appended after the listed ones.
  EXPECT_EQ(dialog.view.names.back(), "New run");
  // SetSetNames reports a change back while handling is off, so only the creation box appears.
  ASSERT_EQ(world.boxes.shown.size(), 1u);
  EXPECT_EQ(world.boxes.shown[0].caption, "Creating new savegameset.");
  EXPECT_EQ(world.boxes.shown[0].text, "A new savegameset has been created: \"New run\".");
  EXPECT_EQ(dialog.view.lines, Names(16, "--"));
  EXPECT_EQ(dialog.view.set, (Names{"0 MB", "0"}));
  // UseOrCreateSet turned deletion off before creating, and nothing turns it on for a new set.
  EXPECT_FALSE(dialog.view.del_set);
}

TEST(UseOrCreateSet, ReportsASetFolderThatCannotBeMade) {
  Store world;
  // A file already holds the set's name, so MakeDirs fails on the real disk for "taken".
  fixture::WriteFile(world.kovra + "/SAVES/taken", "a file with the set's name");
  FaultyFileSystem faulty(world.disk);
  Dialog dialog(world, &faulty);
  dialog.manager.Open("Default savegameset");

  for (const char* name : {"taken", "Broken disk"}) {
    SCOPED_TRACE(name);
    world.boxes.shown.clear();
    // From here every directory creation fails, covering a name with no obstacle on disk.
    if (std::string(name) == "Broken disk") faulty.FailAlways(FsOp::kMakeDir);
    dialog.view.Type(name);
    dialog.manager.SaveListKeyPress();

    ASSERT_EQ(world.boxes.shown.size(), 1u);
    EXPECT_EQ(world.boxes.shown[0].kind, "error");
    EXPECT_EQ(dialog.view.names.size(), 3u);
    EXPECT_FALSE(stdfs::is_directory(world.kovra + "/SAVES/" + name));
  }
}

TEST(DelSetClick, DeletesAConfirmedSetAndShowsTheSetInUseAgain) {
  Store world;
  Dialog dialog(world);
  dialog.manager.Open("Default savegameset");
  dialog.view.Type("B");

  // The first click is answered No, so B's files must survive it.
  world.boxes.answers = {Answer::kNo};
  dialog.manager.DelSetClick();
  EXPECT_TRUE(DiskExists(world.kovra + "/SAVES/B/save_5/campaign"));

  world.boxes.answers = {Answer::kYes};
  dialog.manager.DelSetClick();
  ASSERT_EQ(world.boxes.shown.size(), 2u);
  EXPECT_EQ(world.boxes.shown[1].kind, "yes-no");
  EXPECT_EQ(world.boxes.shown[1].caption, "Delete savegameset...");
  EXPECT_EQ(world.boxes.shown[1].text, "Sure you want to delete selected savegameset?");
  EXPECT_EQ(world.Sets(), (Names{"A", "Default savegameset", "readme.txt"}));
  EXPECT_EQ(dialog.Selected(), Names{"Default savegameset"});
  EXPECT_EQ(dialog.view.lines, GameLines());
  // One set fewer gives 2; four savegames of 401 KiB make 1604 KiB, which still rounds down to 1
  // MB.
  EXPECT_EQ(dialog.view.totals, (Names{"2", "1 MB", "4"}));
}

TEST(DelSetClick, NeverDeletesTheSetInUseOrTheDefaultSet) {
  Store world;
  Dialog dialog(world);
  dialog.manager.Open("A");

  for (const char* typed : {"A", "a"}) {
    SCOPED_TRACE(typed);
    world.boxes.shown.clear();
    world.boxes.answers = {Answer::kYes};
    // The text is set directly, without Changed, so only DelSetClick reacts.
    dialog.view.text = typed;
    dialog.manager.DelSetClick();
    ASSERT_EQ(world.boxes.shown.size(), 1u);
    EXPECT_EQ(world.boxes.shown[0].caption, "Can't delete...");
    EXPECT_EQ(world.boxes.shown[0].text, "Can not delete selected savegameset - it's in use!");
  }
  world.boxes.shown.clear();
  world.boxes.answers = {Answer::kYes, Answer::kYes};
  // The default set in another case, an unlisted name and ".." all return before the question, so
  // the queued Yes answers go unused.
  for (const char* typed : {"default SAVEGAMESET", "Gone", ".."}) {
    dialog.view.text = typed;
    dialog.manager.DelSetClick();
  }
  EXPECT_TRUE(world.boxes.shown.empty());
  EXPECT_EQ(world.Sets(), (Names{"A", "B", "Default savegameset", "readme.txt"}));
  // ".." would name the program folder that holds set.dta.
  EXPECT_TRUE(DiskExists(world.kovra + "/set.dta"));
}

}  // namespace
}  // namespace kovra
