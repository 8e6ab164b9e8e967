/*
 * Stores files.dta's lines reversed, the order activation walks.
 */
#include "catalogue/mod_record.h"

#include <utility>

namespace kovra {

void ModRecord::SetFiles(PathList in_file_order) {
  in_file_order.Reverse();
  files = std::move(in_file_order);
  fileCount = static_cast<uint32_t>(files.size());
}

}  // namespace kovra
