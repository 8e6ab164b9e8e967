#include "import/killing_file_system.h"

#include <signal.h>

namespace kovra::testing {
namespace {

// An output file whose flush and close count as changing operations: a kill between the
// writes and the close leaves a file cut short.
class KillingOutput : public OutputFile {
 public:
  KillingOutput(std::unique_ptr<OutputFile> inner, KillingFileSystem& fs)
      : inner_(std::move(inner)), fs_(fs) {}
  bool Write(std::string_view bytes) override { return inner_->Write(bytes); }
  bool Flush() override {
    fs_.Step();
    return inner_->Flush();
  }
  bool Close() override {
    // What was buffered reaches the disk, then the kill may come before the close.
    inner_->Flush();
    fs_.Step();
    return inner_->Close();
  }

 private:
  std::unique_ptr<OutputFile> inner_;
  KillingFileSystem& fs_;
};

}  // namespace

void KillingFileSystem::Step() {
  if (++operations_ == kill_at_) ::raise(SIGKILL);
}

bool KillingFileSystem::CopyFile(std::string_view from, std::string_view to, bool replace) {
  Step();
  return Pass(inner_.CopyFile(from, to, replace));
}

bool KillingFileSystem::MoveFile(std::string_view from, std::string_view to) {
  Step();
  return Pass(inner_.MoveFile(from, to));
}

bool KillingFileSystem::DeleteFile(std::string_view path) {
  Step();
  return Pass(inner_.DeleteFile(path));
}

bool KillingFileSystem::MakeDir(std::string_view path) {
  Step();
  return Pass(inner_.MakeDir(path));
}

bool KillingFileSystem::RemoveDir(std::string_view path) {
  Step();
  return Pass(inner_.RemoveDir(path));
}

bool KillingFileSystem::WriteFile(std::string_view path, std::string_view bytes, bool atomic) {
  Step();
  return Pass(inner_.WriteFile(path, bytes, atomic));
}

bool KillingFileSystem::AppendFile(std::string_view path, std::string_view bytes) {
  Step();
  return Pass(inner_.AppendFile(path, bytes));
}

std::unique_ptr<OutputFile> KillingFileSystem::OpenOutput(std::string_view path, bool append) {
  Step();
  std::unique_ptr<OutputFile> out = Pass(inner_.OpenOutput(path, append));
  if (!out) return nullptr;
  return std::make_unique<KillingOutput>(std::move(out), *this);
}

}  // namespace kovra::testing
