#include "kernel/shell_target.h"

#include "platform/path.h"

namespace kovra {
namespace {

// The prefix must be given in the form FoldCase produces.
bool StartsWithFolded(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && FoldCase(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

std::string ShellTarget(FileSystem& fs, const std::string& target) {
  if (target.empty()) return target;
  if (target.find("://") != std::string::npos || StartsWithFolded(target, "mailto:")) {
    return target;
  }
  if (StartsWithFolded(target, "www.")) return "http://" + target;
  return fs.Resolve(target);
}

}  // namespace kovra
