#include "support/fakes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kovra::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "kovra-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place; if it fails, path_ keeps the unreplaced pattern.
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing if removal fails.
  fs::remove_all(path_, ignored);
}

std::string TempDir::operator/(const std::string& relative) const {
  std::string out = path_ + "/" + relative;
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // The old value is copied into old_ before setenv can replace it.
  if (const char* old = std::getenv(name)) {
    had_ = true;
    old_ = old;
  }
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (had_) {
    setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

void WriteDiskFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadDiskFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Returning "<missing>" lets the tests compare a missing file as a string.
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool DiskExists(const std::string& path) {
  std::error_code ignored;
  // symlink_status counts a dangling symbolic link as existing.
  return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

void FakeMessageBoxes::ShowMessage(NotifyKind kind, const std::string& text) {
  // Indexed by the enum's numeric value, which assumes the order error, warning, information.
  static const char* const kNames[] = {"error", "warning", "information"};
  shown.push_back({kNames[static_cast<unsigned>(kind)], "", text});
}

void FakeMessageBoxes::ShowStop(const std::string& caption, const std::string& text) {
  shown.push_back({"stop", caption, text});
}

void FakeMessageBoxes::ShowInformation(const std::string& caption, const std::string& text) {
  shown.push_back({"info-box", caption, text});
}

bool FakeMessageBoxes::AskYesNo(const std::string& caption, const std::string& text) {
  shown.push_back({"yes-no", caption, text});
  // An empty queue answers No.
  if (answers.empty()) return false;
  Answer answer = answers.front();
  answers.pop_front();
  return answer == Answer::kYes;
}

Answer FakeMessageBoxes::AskYesNoCancel(const std::string& caption, const std::string& text) {
  shown.push_back({"yes-no-cancel", caption, text});
  // An empty queue answers Cancel.
  if (answers.empty()) return Answer::kCancel;
  Answer answer = answers.front();
  answers.pop_front();
  return answer;
}

void FakeProgress::Begin(const std::string& caption_, const std::string& label_) {
  caption = caption_;
  label = label_;
  // Each Begin starts a fresh list of positions and counts one more showing.
  positions.clear();
  visible = true;
  ++shows;
}

}  // namespace kovra::testing
