/*
 * Tests Wiz_SingleEntryUnzip against a real temporary folder. The fixture writes a three-entry zip
 * (a folder, a 4-byte file and a 2-byte file in nested folders), and a Recorder captures what each
 * handler receives. The tests cover listing, extraction with and without stored folders, the
 * replace rules, passwords, and the refusal and stop paths. Several tests run the driver more than
 * once on the same fixture, changing options or recorder settings between runs.
 */
#include "import/zip_driver.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fixture/game_fixture.h"
#include "import/import_test_util.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::MakeTestArchive;
using testing::ReadDiskFile;
using testing::TempDir;
using testing::TreeOf;
using testing::WriteDiskFile;

// Records what the driver tells its handlers.
struct Recorder {
  // Every lambda captures `this`, so the handlers work only while the Recorder lives, and they
  // write into its vectors.
  ZipHandlers Handlers() {
    ZipHandlers h;
    h.print = [this](const char* text, unsigned long length) {
      printed.emplace_back(text, length);
      return static_cast<int>(length);
    };
    h.sound = [this] { ++sounds; };
    h.replace = [this](const char* name) {
      asked.push_back(name);
      return replace_answer;
    };
    h.password = [this](char* buffer, int size, const char*, const char*) {
      // Copies at most size - 1 bytes; the driver's buffer starts zeroed, so the text stays ended
      // even when strncpy adds no terminator.
      std::strncpy(buffer, password.c_str(), static_cast<size_t>(size) - 1);
      return 1;
    };
    h.listing = [this](const ZipListing& entry) {
      listed.push_back(entry.name + "=" + std::to_string(entry.uncompressed_size));
    };
    h.member_finished = [this](const char* name, uint64_t size) {
      finished.push_back(std::string(name) + "=" + std::to_string(size));
      // Answers 1 once `stop_after` entries have finished; e.g. 2 stops the pass after obj/a.bin,
      // and 0 never stops it.
      return stop_after > 0 && static_cast<int>(finished.size()) >= stop_after ? 1 : 0;
    };
    return h;
  }

  std::vector<std::string> printed, asked, listed, finished;
  int sounds = 0;
  // 1 replaces existing files unless a test changes it.
  int replace_answer = 1;
  int stop_after = 0;
  std::string password;
};

class ZipDriverTest : public ::testing::Test {
 protected:
  ZipDriverTest() {
    fixture::MakeZip(archive, {{"obj/", ""}, {"obj/a.bin", "aaaa"}, {"snd/deep/b.wav", "bb"}});
    options.archive = archive;
    options.target = target;
    // Option 15 is accepted by the driver, so setting it keeps every test on the supported path.
    options.restore_rights = 1;
  }

  TempDir temp;
  PosixFileSystem fs{temp.path()};
  std::string archive = temp / "mod.zip";
  std::string target = temp / "out";
  ZipOptions options;
  Recorder recorder;
};

TEST_F(ZipDriverTest, ListingPassOnlyReportsEntries) {
  options.verbose_listing = 1;
  ZipOutcome outcome = Wiz_SingleEntryUnzip(fs, options, recorder.Handlers());
  EXPECT_EQ(outcome.status, ZipStatus::kOk);
  // Sizes are the declared uncompressed sizes, and the folder lists as 0.
  EXPECT_EQ(recorder.listed,
            (std::vector<std::string>{"obj/=0", "obj/a.bin=4", "snd/deep/b.wav=2"}));
  // Listing never calls member_finished, print or sound, and never makes the target.
  EXPECT_TRUE(recorder.finished.empty());
  EXPECT_TRUE(recorder.printed.empty());
  EXPECT_EQ(recorder.sounds, 0);
  EXPECT_FALSE(DiskExists(target));
}

TEST_F(ZipDriverTest, ExtractionPassWritesAndReportsEachMember) {
  options.recreate_folders = 1;
  ZipOutcome outcome = Wiz_SingleEntryUnzip(fs, options, recorder.Handlers());
  EXPECT_EQ(outcome.status, ZipStatus::kOk);
  // snd/ and snd/deep/ appear because the writer makes them for b.wav, though the archive stores
  // only obj/.
  EXPECT_EQ(TreeOf(target),
            (std::vector<std::string>{"obj/", "obj/a.bin", "snd/", "snd/deep/", "snd/deep/b.wav"}));
  EXPECT_EQ(recorder.printed,
            (std::vector<std::string>{"   creating: obj/", "  inflating: obj/a.bin",
                                      "  inflating: snd/deep/b.wav"}));
  EXPECT_EQ(recorder.finished,
            (std::vector<std::string>{"obj/=0", "obj/a.bin=4", "snd/deep/b.wav=2"}));
  EXPECT_EQ(recorder.sounds, 1);

  // Without option 10 every file lands directly in the target, and quiet 1 suppresses all
  // printing.
  options.recreate_folders = 0;  // stored folders dropped
  options.target = temp / "flat";
  options.quiet = 1;
  recorder.printed.clear();
  Wiz_SingleEntryUnzip(fs, options, recorder.Handlers());
  EXPECT_EQ(TreeOf(temp / "flat"), (std::vector<std::string>{"a.bin", "b.wav"}));
  EXPECT_TRUE(recorder.printed.empty());
}

TEST_F(ZipDriverTest, ExistingFilesFollowTheReplaceHandlerUnlessAlwaysOverwriting) {
  options.recreate_folders = 1;
  WriteDiskFile(target + "/obj/a.bin", "old");
  recorder.replace_answer = 0;
  Wiz_SingleEntryUnzip(fs, options, recorder.Handlers());
  EXPECT_EQ(ReadDiskFile(target + "/obj/a.bin"), "old");
  // Only the file that already exists is asked about, and answer 0 keeps it.
  EXPECT_EQ(recorder.asked, std::vector<std::string>{"obj/a.bin"});

  ZipHandlers no_replace_handler = recorder.Handlers();
  no_replace_handler.replace = nullptr;
  // With no replace handler at all, the existing file is also kept.
  Wiz_SingleEntryUnzip(fs, options, no_replace_handler);
  EXPECT_EQ(ReadDiskFile(target + "/obj/a.bin"), "old");

  recorder.replace_answer = 1;
  Wiz_SingleEntryUnzip(fs, options, recorder.Handlers());
  EXPECT_EQ(ReadDiskFile(target + "/obj/a.bin"), "aaaa");

  WriteDiskFile(target + "/obj/a.bin", "old");
  recorder.asked.clear();
  recorder.replace_answer = 0;
  // Option 11 replaces without asking, although the handler would answer no.
  options.overwrite_all = 1;
  Wiz_SingleEntryUnzip(fs, options, recorder.Handlers());
  EXPECT_EQ(ReadDiskFile(target + "/obj/a.bin"), "aaaa");
  EXPECT_TRUE(recorder.asked.empty());
}

TEST_F(ZipDriverTest, PasswordFromTheHandlerDecryptsAndAWrongOneLeavesNothing) {
  MakeTestArchive(archive, {{"locked.txt", "hidden words"}}, "zip", "right");
  options.recreate_folders = 1;
  recorder.password = "wrong";
  ZipOutcome outcome = Wiz_SingleEntryUnzip(fs, options, recorder.Handlers());
  // The wrong password makes the entry a kEncrypted problem, so the pass reports kSomeFailed and
  // writes nothing.
  EXPECT_EQ(outcome.status, ZipStatus::kSomeFailed);
  ASSERT_EQ(outcome.problems.size(), 1u);
  EXPECT_EQ(outcome.problems[0].outcome, EntryOutcome::kEncrypted);
  EXPECT_FALSE(DiskExists(target + "/locked.txt"));
  recorder.password = "right";
  outcome = Wiz_SingleEntryUnzip(fs, options, recorder.Handlers());
  EXPECT_EQ(outcome.status, ZipStatus::kOk);
  EXPECT_EQ(ReadDiskFile(target + "/locked.txt"), "hidden words");
}

TEST_F(ZipDriverTest, RefusesWhatItCannotDo) {
  options.recreate_folders = 1;
  options.translate_line_ends = 1;
  // Option 12 is unsupported, so the call refuses before making the target.
  EXPECT_EQ(Wiz_SingleEntryUnzip(fs, options, recorder.Handlers()).status, ZipStatus::kBadOptions);
  EXPECT_FALSE(DiskExists(target));

  options.translate_line_ends = 0;
  recorder.stop_after = 2;
  // Stopping after the second entry, obj/a.bin, means b.wav is never reached, so snd is never
  // made.
  EXPECT_EQ(Wiz_SingleEntryUnzip(fs, options, recorder.Handlers()).status, ZipStatus::kStopped);
  EXPECT_FALSE(DiskExists(target + "/snd"));

  WriteDiskFile(archive, "not an archive at all");
  options.target = temp / "none";
  // A non-archive fails at open, before the lazily made target exists.
  EXPECT_EQ(Wiz_SingleEntryUnzip(fs, options, recorder.Handlers()).status, ZipStatus::kCannotOpen);
  EXPECT_FALSE(DiskExists(temp / "none"));
}

}  // namespace
}  // namespace kovra
