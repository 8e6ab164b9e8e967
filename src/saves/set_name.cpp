/*
 * Validates and resolves savegame set names: what may be created, what may be joined below the
 * store, and how a name matches a listed set with A-Z folded.
 */
#include "saves/set_name.h"

#include "platform/path.h"
#include "platform/text_file.h"
#include "saves/save_sets.h"

namespace kovra {

bool IsPlainSetName(std::string_view name) {
  if (name.find_first_not_of('.') == std::string_view::npos) return false;  // "", ".", "..", ...
  return name.find_first_of("/\\") == std::string_view::npos;
}

bool CheckSetName(std::string_view name) {
  // A name of blanks only trims to empty and is refused; leading and trailing blanks around other
  // text are kept.
  if (TrimRight(name).empty()) return false;
  for (unsigned char c : name) {
    if (c < 32) return false;
    if (std::string_view("<>\"\\|?*:").find(static_cast<char>(c)) != std::string_view::npos) {
      return false;
    }
  }
  // '/' is not in the list above; it is refused here, as are the names made only of dots.
  return IsPlainSetName(name);
}

std::optional<size_t> FindSet(const std::vector<std::string>& sets, std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (size_t i = 0; i < sets.size(); ++i) {
    // The exact pass comes first: with "BETA" and "beta" listed, "beta" gives 2, and other
    // spellings fall to the folded pass.
    if (sets[i] == name) return i;
  }
  std::string folded = FoldCase(name);
  for (size_t i = 0; i < sets.size(); ++i) {
    if (FoldCase(sets[i]) == folded) return i;
  }
  return std::nullopt;
}

bool IsDefaultSetName(std::string_view name) {
  return FoldCase(name) == FoldCase(kDefaultSet);
}

}  // namespace kovra
