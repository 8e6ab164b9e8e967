/*
 * Tests EntryWriter by packing tar archives with the shared test helpers, extracting them entry by
 * entry onto the real disk, and then checking each entry's outcome and the exact tree left behind.
 * The WriterRun helper follows the order the writer needs: MakeRoot (skipped in test mode), then
 * Extract for each header, then FinishLinks once the reader is freed. Each test checks both the
 * refused entries and that nothing appeared outside the target folder, or in place of a kept file.
 */
#include "import/entry_writer.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "import/entry_name.h"
#include "import/import_test_util.h"
#include "platform/faulty_file_system.h"

namespace kovra {
namespace {

using testing::DiskExists;
using testing::MakeTestArchive;
using testing::ReadDiskFile;
using testing::TempDir;
using testing::TestEntry;
using testing::TreeOf;
using testing::WriteDiskFile;

// Extracts a tar archive entry by entry through an EntryWriter; the outcome of each entry by
// name (links made at the end replace their deferred outcome).
class WriterRun {
 public:
  explicit WriterRun(FileSystem& fs, std::string root) : writer(fs, std::move(root)) {}

  // The map is keyed by the report's name, so a link reported kLinkDeferred during the read is
  // overwritten by its FinishLinks report. For example, "early" ends as kLinkCopied.
  std::map<std::string, EntryOutcome> Run(const std::string& archive_path,
                                          const WriteOptions& options = {}) {
    std::map<std::string, EntryOutcome> outcomes;
    // In test mode the target folder is never made, which lets the test-mode case check that the
    // folder does not exist afterwards.
    if (!options.test_only) {
      EXPECT_TRUE(writer.MakeRoot());
    }
    archive* reader = archive_read_new();
    archive_read_support_format_tar(reader);
    EXPECT_EQ(archive_read_open_filename(reader, archive_path.c_str(), 10240), ARCHIVE_OK);
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
      EntryReport report =
          writer.Extract(reader, entry, DecodeEntryName(archive_entry_pathname(entry)), options);
      outcomes[report.name] = report.outcome;
      // A fatal report means libarchive cannot go on, so asking for another header would be
      // pointless.
      if (report.fatal) break;
    }
    archive_read_free(reader);
    // FinishLinks needs no reader; it works from the links the writer queued, so it runs after the
    // archive is freed.
    for (const EntryReport& report : writer.FinishLinks(options)) {
      outcomes[report.name] = report.outcome;
    }
    return outcomes;
  }

  EntryWriter writer;
};

class EntryWriterTest : public ::testing::Test {
 protected:
  std::string Archive() { return temp / "test.tar"; }
  std::string Root() { return temp / "root"; }

  TempDir temp;
  PosixFileSystem fs{temp.path()};
};

// The first four entries leave the target by "..", an absolute path or a drive letter. "./" names
// the target folder itself and counts as a folder, while "." stored as a file would replace that
// folder and is refused.
TEST_F(EntryWriterTest, PathsThatLeaveTheTargetAreRefusedAndTheRestWritten) {
  MakeTestArchive(Archive(),
                  {{"../up.txt", "x"},
                   {"deep/../../up2.txt", "x"},
                   {"/tmp/kovra-writer-absolute.txt", "x"},
                   {"C:\\windows\\evil.txt", "x"},
                   {"Textures/a.txt", "first"},
                   {"textures/b.txt", "second"},  // the same folder, as on Windows
                   {"empty/", "", TestEntry::kFolder},
                   {"./", "", TestEntry::kFolder},  // the packed folder itself
                   {".", "", TestEntry::kFile}},
                  "tar");
  WriterRun run(fs, Root());
  auto outcomes = run.Run(Archive());
  EXPECT_EQ(outcomes["./"], EntryOutcome::kFolderMade);
  EXPECT_EQ(outcomes["."], EntryOutcome::kUnsafePath);
  EXPECT_EQ(outcomes["../up.txt"], EntryOutcome::kUnsafePath);
  EXPECT_EQ(outcomes["deep/../../up2.txt"], EntryOutcome::kUnsafePath);
  EXPECT_EQ(outcomes["/tmp/kovra-writer-absolute.txt"], EntryOutcome::kUnsafePath);
  EXPECT_EQ(outcomes["C:\\windows\\evil.txt"], EntryOutcome::kUnsafePath);
  // "textures/b.txt" lands in the folder made for "Textures/a.txt", and the first spelling is the
  // one kept on disk.
  EXPECT_EQ(TreeOf(Root()),
            (std::vector<std::string>{"Textures/", "Textures/a.txt", "Textures/b.txt", "empty/"}));
  EXPECT_EQ(TreeOf(temp.path()).size(), 6u);  // test.tar, root/ and its four
  // The absolute entry must not have been written at its own path either.
  EXPECT_FALSE(DiskExists("/tmp/kovra-writer-absolute.txt"));
}

// A real file outside the target gives the outward links something to point at, so a refusal is
// not just a missing file.
TEST_F(EntryWriterTest, LinksBecomeCopiesOnlyOfFilesInsideTheTarget) {
  std::filesystem::create_directories(temp / "outside");
  WriteDiskFile(temp / "outside/secret.txt", "secret");
  MakeTestArchive(Archive(),
                  {{"early", "sub/data.txt", TestEntry::kSymlink},  // its file comes later
                   {"sub/data.txt", "payload"},
                   {"sub/same", "data.txt", TestEntry::kSymlink},
                   {"sub/chain", "same", TestEntry::kSymlink},
                   {"hard", "sub/data.txt", TestEntry::kHardlink},
                   {"up", "../outside/secret.txt", TestEntry::kSymlink},
                   {"absolute", "/etc/passwd", TestEntry::kSymlink},
                   {"hard-up", "../outside/secret.txt", TestEntry::kHardlink},
                   {"to-folder", "sub", TestEntry::kSymlink},
                   {"dangling", "nothing.txt", TestEntry::kSymlink},
                   {"pipe", "", TestEntry::kFifo}},
                  "tar");
  WriterRun run(fs, Root());
  auto outcomes = run.Run(Archive());
  // "early" points to a file that comes later, so it is queued and made by FinishLinks.
  EXPECT_EQ(outcomes["early"], EntryOutcome::kLinkCopied);
  // "data.txt" is read from the link's own folder "sub", not from the root.
  EXPECT_EQ(outcomes["sub/same"], EntryOutcome::kLinkCopied);
  EXPECT_EQ(outcomes["hard"], EntryOutcome::kLinkCopied);
  EXPECT_EQ(outcomes["up"], EntryOutcome::kUnsafeLink);
  EXPECT_EQ(outcomes["absolute"], EntryOutcome::kUnsafeLink);
  EXPECT_EQ(outcomes["hard-up"], EntryOutcome::kUnsafeLink);
  EXPECT_EQ(outcomes["to-folder"], EntryOutcome::kUnsupported);
  // "dangling" is only judged missing at FinishLinks, when no later entry can supply its file
  // anymore.
  EXPECT_EQ(outcomes["dangling"], EntryOutcome::kLinkTargetMissing);
  EXPECT_EQ(outcomes["pipe"], EntryOutcome::kUnsupported);
  // "sub/chain" points to "same", which is by then a copy and not a link, so it copies the payload
  // too. None of the four may stay a symlink.
  for (const char* copy : {"early", "sub/same", "sub/chain", "hard"}) {
    EXPECT_EQ(ReadDiskFile(Root() + "/" + copy), "payload") << copy;
    EXPECT_FALSE(std::filesystem::is_symlink(Root() + "/" + copy)) << copy;
  }
  EXPECT_EQ(TreeOf(Root()), (std::vector<std::string>{"early", "hard", "sub/", "sub/chain",
                                                      "sub/data.txt", "sub/same"}));
}

TEST_F(EntryWriterTest, NothingIsWrittenThroughALinkAlreadyOnDisk) {
  std::filesystem::create_directories(temp / "outside");
  std::filesystem::create_directories(Root());
  // Two links already on disk: a folder link and a file link, both pointing into "outside".
  ASSERT_EQ(symlink((temp / "outside").c_str(), (Root() + "/maps").c_str()), 0);
  ASSERT_EQ(symlink((temp / "outside/target.txt").c_str(), (Root() + "/note.txt").c_str()), 0);
  WriteDiskFile(temp / "outside/target.txt", "untouched");
  MakeTestArchive(Archive(),
                  {{"maps/level.mis", "x"},
                   {"MAPS/other.mis", "x"},
                   {"note.txt", "replaces the link itself"},
                   {"copy", "maps/../note.txt", TestEntry::kSymlink}},
                  "tar");
  WriterRun run(fs, Root());
  auto outcomes = run.Run(Archive());
  EXPECT_EQ(outcomes["maps/level.mis"], EntryOutcome::kUnsafePath);
  // "MAPS" differs from the linked "maps" only in case and is refused too, so folder names are
  // compared folded.
  EXPECT_EQ(outcomes["MAPS/other.mis"], EntryOutcome::kUnsafePath);
  EXPECT_EQ(outcomes["note.txt"], EntryOutcome::kWritten);
  EXPECT_EQ(TreeOf(temp / "outside"), std::vector<std::string>{"target.txt"});
  EXPECT_EQ(ReadDiskFile(temp / "outside/target.txt"), "untouched");
  // The file entry replaced the link itself rather than writing through it into
  // "outside/target.txt".
  EXPECT_FALSE(std::filesystem::is_symlink(Root() + "/note.txt"));
  EXPECT_EQ(ReadDiskFile(Root() + "/note.txt"), "replaces the link itself");
}

TEST_F(EntryWriterTest, ReplaceQuestionAndFailedDataKeepTheExistingFile) {
  std::string data(100000, 'n');
  MakeTestArchive(Archive(), {{"keep.txt", "new"}, {"swap.txt", "new"}, {"big.bin", data}}, "tar");
  // Cut the archive inside big.bin's data: libarchive reports it truncated.
  std::string bytes = ReadDiskFile(Archive());
  // The cut drops the end of the archive, so the last entry, big.bin, cannot be read whole.
  WriteDiskFile(Archive(), bytes.substr(0, bytes.size() - 60000));
  for (const char* name : {"keep.txt", "swap.txt", "big.bin"}) {
    WriteDiskFile(Root() + "/" + name, "old");
  }
  WriteOptions options;
  // Only "keep.txt" is refused replacement, so "swap.txt" shows that a yes still replaces.
  options.may_replace = [](const std::string& name) { return name != "keep.txt"; };
  WriterRun run(fs, Root());
  auto outcomes = run.Run(Archive(), options);
  EXPECT_EQ(outcomes["keep.txt"], EntryOutcome::kKept);
  EXPECT_EQ(outcomes["swap.txt"], EntryOutcome::kWritten);
  EXPECT_EQ(outcomes["big.bin"], EntryOutcome::kDamaged);
  EXPECT_EQ(ReadDiskFile(Root() + "/keep.txt"), "old");
  EXPECT_EQ(ReadDiskFile(Root() + "/swap.txt"), "new");
  EXPECT_EQ(ReadDiskFile(Root() + "/big.bin"), "old");
  // No temporary or partial file is left beside the three names.
  EXPECT_EQ(TreeOf(Root()), (std::vector<std::string>{"big.bin", "keep.txt", "swap.txt"}));
}

TEST_F(EntryWriterTest, NewFileWhoseDataFailsLeavesNothing) {
  MakeTestArchive(Archive(), {{"whole.txt", "fine"}, {"cut.bin", std::string(100000, 'c')}}, "tar");
  std::string bytes = ReadDiskFile(Archive());
  WriteDiskFile(Archive(), bytes.substr(0, bytes.size() - 60000));
  WriterRun run(fs, Root());
  auto outcomes = run.Run(Archive());
  EXPECT_EQ(outcomes["cut.bin"], EntryOutcome::kDamaged);
  // Neither a partial "cut.bin" nor any leftover of it remains.
  EXPECT_EQ(TreeOf(Root()), std::vector<std::string>{"whole.txt"});
}

TEST_F(EntryWriterTest, FailingDiskAndModesAreReported) {
  MakeTestArchive(Archive(), {{"a/one.txt", "1"}, {"a/b/two.txt", "22"}}, "tar");
  {
    FaultyFileSystem faulty(fs);
    // Only opening output files fails, so folders are still made. That is why "a/" and "a/b/"
    // remain while neither file does.
    faulty.FailAlways(FsOp::kOpenOutput);
    WriterRun run(faulty, Root());
    auto outcomes = run.Run(Archive());
    EXPECT_EQ(outcomes["a/one.txt"], EntryOutcome::kCannotWrite);
    EXPECT_EQ(TreeOf(Root()), (std::vector<std::string>{"a/", "a/b/"}));
  }
  {
    WriteOptions options;
    options.test_only = true;
    WriterRun run(fs, temp / "tested");
    auto outcomes = run.Run(Archive(), options);
    EXPECT_EQ(outcomes["a/b/two.txt"], EntryOutcome::kTested);
    EXPECT_FALSE(DiskExists(temp / "tested"));
  }
  {
    WriteOptions options;
    options.keep_folders = false;
    WriterRun run(fs, temp / "flat");
    run.Run(Archive(), options);
    // Without keep_folders both files land directly in the target, and no "a/" is made.
    EXPECT_EQ(TreeOf(temp / "flat"), (std::vector<std::string>{"one.txt", "two.txt"}));
  }
}

}  // namespace
}  // namespace kovra
