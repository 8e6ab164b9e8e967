/*
 * Provides helpers for the import tests. ImportProgram builds a temporary game/KOVRA layout with
 * an empty MODS folder, a log file and a Context wired to a real file system. MakeTestArchive
 * writes archives in tar, 7z or zip form, with optional encryption, through libarchive.
 * SharedFixtures finds an optional folder of fixtures. TreeOf lists a folder tree for comparisons.
 */
#include "import/import_test_util.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/text_file.h"

namespace kovra::testing {

namespace stdfs = std::filesystem;

// The first two folders are both game/KOVRA and the third is game, all under a temporary
// directory.
ImportProgram::ImportProgram()
    : fs(temp.path()),
      log(fs, &screen, &boxes),
      folders{temp / "game/KOVRA", temp / "game/KOVRA", temp / "game"},
      context{fs, log, folders, pump, boxes} {
  stdfs::create_directories(temp / "game/KOVRA/MODS");
  log.Open(temp / "kovra.log");
  // Changing into the program folder makes relative paths resolve there, as they would in the
  // program.
  fs.ChangeDir(folders.program);
}

ImportProgram::~ImportProgram() {
  // Closes the log file before the fixture goes away.
  log.Close();
}

std::vector<std::string> ImportProgram::LogLines() {
  // Flushes first, so that buffered lines are in the file before it is read.
  log.Flush();
  return SplitLines(ReadDiskFile(temp / "kovra.log"));
}

// "tar" gives restricted pax, "7z" gives 7-Zip, and any other format gives zip. The password is
// used only for zip, with ZipCrypto.
void MakeTestArchive(const std::string& path, const std::vector<TestEntry>& entries,
                     const std::string& format, const std::string& password) {
  archive* out = archive_write_new();
  if (format == "tar") {
    archive_write_set_format_pax_restricted(out);
  } else if (format == "7z") {
    archive_write_set_format_7zip(out);
  } else {
    archive_write_set_format_zip(out);
    if (!password.empty()) {
      archive_write_set_options(out, "zip:encryption=zipcrypt");
      archive_write_set_passphrase(out, password.c_str());
    }
  }
  // On an open failure the writer is freed before the throw.
  if (archive_write_open_filename(out, path.c_str()) != ARCHIVE_OK) {
    archive_write_free(out);
    throw std::runtime_error("cannot write " + path);
  }
  for (const TestEntry& item : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, item.name.c_str());
    // A fixed modification time gives the same archive bytes on every run.
    archive_entry_set_mtime(entry, 1'000'000'000, 0);
    switch (item.kind) {
      case TestEntry::kFile:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(item.data.size()));
        break;
      case TestEntry::kFolder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        archive_entry_set_perm(entry, 0755);
        break;
      case TestEntry::kSymlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_perm(entry, 0777);
        archive_entry_set_symlink(entry, item.data.c_str());
        break;
      // A hard link is written as a regular entry that names its target, and carries no data.
      case TestEntry::kHardlink:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_hardlink(entry, item.data.c_str());
        break;
      case TestEntry::kFifo:
        archive_entry_set_filetype(entry, AE_IFIFO);
        archive_entry_set_perm(entry, 0644);
        break;
    }
    archive_write_header(out, entry);
    // Only plain files carry data, matching the size set in their header.
    if (item.kind == TestEntry::kFile) archive_write_data(out, item.data.data(), item.data.size());
    archive_entry_free(entry);
  }
  archive_write_close(out);
  archive_write_free(out);
}

std::string SharedFixtures() {
  std::string folder = KOVRA_SHARED_FIXTURES;
  std::error_code ignored;
  // Returns an empty string when the folder is missing, so the caller can tell it is not there.
  return stdfs::is_directory(folder, ignored) ? folder : "";
}

std::vector<std::string> TreeOf(const std::string& root) {
  std::vector<std::string> paths;
  std::error_code error;
  // A missing root gives an empty list instead of an error.
  if (!stdfs::is_directory(root, error)) return paths;
  for (auto it = stdfs::recursive_directory_iterator(root, error);
       it != stdfs::recursive_directory_iterator(); it.increment(error)) {
    std::string relative = stdfs::relative(it->path(), root).string();
    // A trailing "/" marks real folders, so an empty folder and a file of the same name differ. A
    // link to a folder gets no mark.
    if (it->is_directory() && !it->is_symlink()) relative += "/";
    paths.push_back(relative);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace kovra::testing
