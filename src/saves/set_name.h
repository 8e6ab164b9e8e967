// Savegame set names: which names Kovra accepts for a new set, which it can address as a
// folder of the set store, and how a name is looked up among the listed sets.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {

/// True when the name can be created as a new set: not empty after trailing blanks are
/// removed, no control character (code below 32), none of < > " \ | ? * :, and a plain folder
/// name (see IsPlainSetName).
bool CheckSetName(std::string_view name);

/// True when the name addresses exactly one sub-folder of the set store: not empty, not made
/// only of dots, and without "/" or "\" (either would be read as a path separator).
bool IsPlainSetName(std::string_view name);

/// The index of the set that a name stands for: the item spelled exactly so, else the first
/// item equal to it without regard to the case of A-Z. Nothing for an empty name.
std::optional<size_t> FindSet(const std::vector<std::string>& sets, std::string_view name);

/// True when the name is that of the default set (A-Z folded).
bool IsDefaultSetName(std::string_view name);

}  // namespace kovra
