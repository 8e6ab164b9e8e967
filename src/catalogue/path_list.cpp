/*
 * A PathList keeps every path in one shared byte block, with a span and a hash for each.
 */
#include "catalogue/path_list.h"

#include <algorithm>

namespace kovra {

PathList::PathList(const std::vector<std::string>& paths) {
  spans_.reserve(paths.size());
  hashes_.reserve(paths.size());
  for (const std::string& path : paths) {
    spans_.emplace_back(block_.size(), path.size());
    block_ += path;
    // The hash is taken of the view into the block, whose span cuts the path at 65,535 bytes, so
    // the hash and the stored path always agree.
    hashes_.push_back(PathHash((*this)[spans_.size() - 1]));  // of the path as kept
  }
}

std::vector<std::string> PathList::Strings() const {
  return std::vector<std::string>(begin(), end());
}

void PathList::Reverse() {
  // The block itself stays as it is; only the spans and hashes turn round, together.
  std::reverse(spans_.begin(), spans_.end());
  std::reverse(hashes_.begin(), hashes_.end());
}

bool operator==(const PathList& list, const std::vector<std::string>& paths) {
  return std::equal(list.begin(), list.end(), paths.begin(), paths.end());
}

}  // namespace kovra
