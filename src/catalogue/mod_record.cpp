#include "catalogue/mod_record.h"

#include <utility>

namespace kovra {

ModRecord& ModRecord::operator=(const ModRecord& other) {
  if (this == &other) return *this;
  name = other.name;
  active = other.active;
  userCfgCount = other.userCfgCount;
  conflicts = other.conflicts;
  userCfgLines = other.userCfgLines;
  files = other.files;
  fileCount = other.fileCount;
  file_set_.clear();
  file_set_built_ = false;
  return *this;
}

void ModRecord::SetFiles(PathList in_file_order) {
  in_file_order.Reverse();
  files = std::move(in_file_order);
  fileCount = static_cast<uint32_t>(files.size());
  file_set_.clear();
  file_set_built_ = false;
}

bool ModRecord::HasFile(std::string_view path) const {
  if (!file_set_built_) {
    file_set_.reserve(files.size());
    for (std::string_view file : files) file_set_.insert(file);
    file_set_built_ = true;
  }
  return file_set_.count(path) > 0;
}

}  // namespace kovra
