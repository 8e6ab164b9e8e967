#include "catalogue/mod_record.h"

#include <algorithm>

namespace kovra {

void ModRecord::SetFiles(std::vector<std::string> in_file_order) {
  std::reverse(in_file_order.begin(), in_file_order.end());
  files = std::move(in_file_order);
  fileCount = static_cast<uint32_t>(files.size());
  file_set_ = std::unordered_set<std::string>(files.begin(), files.end());
}

}  // namespace kovra
